# glm (header only), copied from the Debian package for the WebAssembly build.
get_filename_component(_mf_prefix "${CMAKE_CURRENT_LIST_DIR}/../../.." ABSOLUTE)
if(NOT TARGET glm::glm)
  add_library(glm::glm INTERFACE IMPORTED)
  set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_mf_prefix}/include")
endif()
set(glm_FOUND TRUE)
