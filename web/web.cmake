# The browser build of `marblefall` (included by the top CMakeLists.txt under emscripten):
# links the same game into build-web/site/ beside our own page, with the assets packaged.
set(MF_SITE_DIR "${CMAKE_BINARY_DIR}/site")
set_target_properties(marblefall PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${MF_SITE_DIR}" SUFFIX ".js")
target_link_options(marblefall PRIVATE
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2  # OpenGL ES 3.0 is WebGL 2
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_mf_web_page_visible,_mf_web_state,_mf_web_pin_drag,_mf_web_buttons,_mf_web_safe_area,_mf_web_audio_opened,_mf_web_audio_mix
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/library_marblefall.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  # The font cut for the page in place of the whole one (the top CMakeLists.txt).
  "SHELL:--exclude-file ${MF_FONT_WHOLE}"
  "SHELL:--preload-file ${MF_FONT_TTF}@/assets/Resources/Fonts/DejaVuSans-Bold.ttf"
  "SHELL:--preload-file ${MF_UI_ATLAS_BAKED}@${MF_UI_ATLAS_RUNTIME}")  # the baked interface atlas
file(GLOB_RECURSE MF_ASSET_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET marblefall APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js"
  "${CMAKE_SOURCE_DIR}/web/library_marblefall.js" ${MF_ASSET_FILES} ${MF_UI_ATLAS_BAKED} ${MF_FONT_TTF})
# The site: the page, its manifest, icons and sound worklet beside the game, and the service
# worker with this build's id (web/site.cmake); done again when the game or a page file changes.
file(GLOB MF_PAGE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/icons/*.png")
list(APPEND MF_PAGE_FILES "${CMAKE_SOURCE_DIR}/web/index.html" "${CMAKE_SOURCE_DIR}/web/manifest.webmanifest"
  "${CMAKE_SOURCE_DIR}/web/audio-worklet.js" "${CMAKE_SOURCE_DIR}/web/sw.js" "${CMAKE_SOURCE_DIR}/web/site.cmake")
add_custom_command(OUTPUT "${MF_SITE_DIR}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web -DSITE=${MF_SITE_DIR} -P ${CMAKE_SOURCE_DIR}/web/site.cmake
  DEPENDS marblefall ${MF_PAGE_FILES}
  COMMENT "Finishing the site")
add_custom_target(marblefall_site ALL DEPENDS "${MF_SITE_DIR}/sw.js")

# Build-time tools run under node (emscripten's emulator for them): they read and write the
# real files of the build.
# Synchronous start: emscripten 3.1.6 would fetch() its wasm file, which newer node has but
# cannot do for a file path.
foreach(tool mf_bake_font mf_bake_ui_atlas)
  target_link_options(${tool} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0)
endforeach()
