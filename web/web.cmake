# The browser build of `marblefall` (included by the top CMakeLists.txt under emscripten):
# links the same game into build-web/site/ beside our own page, with the assets packaged.
set(MF_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set_target_properties(marblefall PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${MF_SITE_DIR}" SUFFIX ".js")
target_link_options(marblefall PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2  # OpenGL ES 3.0 is WebGL 2
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_mf_web_page_visible,_mf_web_state,_mf_web_pin_drag,_mf_web_buttons
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${MF_UI_ATLAS_BAKED}@${MF_UI_ATLAS_RUNTIME}")  # the baked interface atlas
file(GLOB_RECURSE MF_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET marblefall APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js" ${MF_ASSET_FILES}
  ${MF_UI_ATLAS_BAKED})
add_custom_command(TARGET marblefall POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different "${CMAKE_SOURCE_DIR}/web/index.html" "${MF_SITE_DIR}/index.html")

# Build-time tools run under node (emscripten's emulator for them): they read and write the
# real files of the build.
# Synchronous start: emscripten 3.1.6 would fetch() its wasm file, which newer node has but
# cannot do for a file path.
foreach(tool mf_bake_font mf_bake_ui_atlas)
  target_link_options(${tool} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0)
endforeach()
