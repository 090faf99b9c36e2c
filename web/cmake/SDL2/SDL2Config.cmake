# SDL2 compiled to WebAssembly from Debian's source (web/build-deps.sh).
get_filename_component(_mf_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET SDL2::SDL2)
  add_library(SDL2::SDL2 STATIC IMPORTED)
  set_target_properties(SDL2::SDL2 PROPERTIES
    IMPORTED_LOCATION "${_mf_prefix}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "${_mf_prefix}/include;${_mf_prefix}/include/SDL2"
    # The JavaScript helpers SDL calls (see sdl2_helpers.js).
    INTERFACE_LINK_OPTIONS "SHELL:--js-library ${CMAKE_CURRENT_LIST_DIR}/sdl2_helpers.js;-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=mf_sdl2_helpers")
endif()
set(SDL2_FOUND TRUE)
