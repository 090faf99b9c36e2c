# -DMF_SANITIZE=address,undefined builds every target with those sanitizers (make sanitize
# uses its own build folder for it). Any finding stops the program, so a test that trips a
# sanitizer fails instead of printing a report and passing.
set(MF_SANITIZE "" CACHE STRING "Sanitizers to build with, comma-separated (address,undefined)")
if(MF_SANITIZE)
  add_compile_options(-fsanitize=${MF_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${MF_SANITIZE})
endif()
