# The browser end-to-end test (tests/browser/browser_test.mjs) on the site `make web` builds;
# `make test` builds the site first. The sanitizer suite (MF_SANITIZE) checks the native
# program only, so it leaves this one out.
if(MF_SANITIZE)
  return()
endif()
set(MF_WEB_SITE "${CMAKE_SOURCE_DIR}/build-web/site" CACHE PATH "The browser build's site, for the browser test")
add_test(NAME BrowserEndToEnd COMMAND bash "${CMAKE_SOURCE_DIR}/tests/browser/run.sh" "${MF_WEB_SITE}")
set_tests_properties(BrowserEndToEnd PROPERTIES TIMEOUT 600 COST 1000)  # long: start it first
