# The browser build's font check (bake_font --check-cut): a cut font the game's font check
# turns down is replaced by the whole font, and a sound cut is kept as it is.
#   cmake -DBAKE_FONT=... -DFONT=whole.ttf -DSCRATCH=dir -P cut_font_fallback.cmake
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
# Its first 4 kB: the table directory points far past the end.
file(COPY_FILE ${FONT} ${SCRATCH}/broken.ttf)
execute_process(COMMAND truncate -s 4096 ${SCRATCH}/broken.ttf RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot cut the test font")
endif()
execute_process(COMMAND ${BAKE_FONT} --check-cut ${SCRATCH}/broken.ttf ${FONT} RESULT_VARIABLE rc ERROR_VARIABLE err)
file(SHA256 ${SCRATCH}/broken.ttf got)
file(SHA256 ${FONT} want)
if(NOT rc EQUAL 0 OR NOT got STREQUAL want OR NOT err MATCHES "the browser gets the whole font")
  message(FATAL_ERROR "a broken cut font was not replaced by the whole font (exit ${rc}): ${err}")
endif()
# A sound font passes and stays.
file(COPY_FILE ${FONT} ${SCRATCH}/sound.ttf)
execute_process(COMMAND ${BAKE_FONT} --check-cut ${SCRATCH}/sound.ttf ${SCRATCH}/broken-whole.ttf RESULT_VARIABLE rc ERROR_VARIABLE err)
file(SHA256 ${SCRATCH}/sound.ttf got)
if(NOT rc EQUAL 0 OR NOT got STREQUAL want OR NOT err STREQUAL "")
  message(FATAL_ERROR "a sound font was not kept (exit ${rc}): ${err}")
endif()
file(REMOVE_RECURSE ${SCRATCH})
