# -DMF_SANITIZE=address,undefined builds every target with those sanitizers (make sanitize
# uses its own build folder for it). Any finding stops the program, so a test that trips a
# sanitizer fails instead of printing a report and passing.
set(MF_SANITIZE "" CACHE STRING "Sanitizers to build with, comma-separated (address,undefined)")
if(MF_SANITIZE)
  add_compile_options(-fsanitize=${MF_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${MF_SANITIZE})
endif()

# libFuzzer targets (clang only): make fuzz configures a build folder of its own with this
# on. Every object then carries the fuzzer's coverage counters; the GCC-only warning flags
# of the project are let pass.
option(MF_FUZZ "Build the fuzz targets in fuzz/ (needs clang)" OFF)
if(MF_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MF_FUZZ needs clang (libFuzzer): configure with CXX=clang++ CC=clang")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link -Wno-unknown-warning-option)
  # clang 14 cannot assemble the coroutine frames of the ball's cloning routine with both the
  # fuzzer's coverage and UndefinedBehaviorSanitizer on ("Cannot represent a difference across
  # sections"); that one file keeps AddressSanitizer only. No fuzz target reaches it.
  set_source_files_properties(${CMAKE_SOURCE_DIR}/pieces/ball.cpp PROPERTIES COMPILE_OPTIONS -fno-sanitize=undefined)
endif()
