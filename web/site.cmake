# Finishes the browser build's site after the link (cmake -P, run by web/web.cmake):
# copies the page and its files beside the game, then writes the service worker with the
# build id (a hash of every file it caches) and the list of those files.
#   cmake -DSOURCE=web/ -DSITE=build-web/site -P web/site.cmake
foreach(f index.html manifest.webmanifest audio-worklet.js)
  configure_file("${SOURCE}/${f}" "${SITE}/${f}" COPYONLY)
endforeach()
file(GLOB icons RELATIVE "${SOURCE}" "${SOURCE}/icons/*.png")
foreach(f ${icons})
  configure_file("${SOURCE}/${f}" "${SITE}/${f}" COPYONLY)
endforeach()
set(files index.html manifest.webmanifest audio-worklet.js marblefall.js marblefall.wasm marblefall.data ${icons})
set(hashes "")
set(list "")
foreach(f ${files})
  file(SHA256 "${SITE}/${f}" h)
  string(APPEND hashes "${h} ${f}\n")
  string(APPEND list "'${f}', ")
endforeach()
string(SHA256 MF_BUILD_ID "${hashes}")
string(SUBSTRING "${MF_BUILD_ID}" 0 16 MF_BUILD_ID)
string(REGEX REPLACE ", $" "" MF_SITE_FILES "${list}")
configure_file("${SOURCE}/sw.js" "${SITE}/sw.js" @ONLY)
