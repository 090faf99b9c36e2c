# Registers the test binary's cases with CTest (NO_PRETTY_VALUES: parameterised names end in
# their index, never in the parameter's bytes, so they are the same from build to build), each with a time limit that fits it. Most
# cases take well under a second; the ones that start the real binary, open a window or
# pile up hundreds of physics balls take seconds (the windowed drag about 12 s). A
# sanitizer build runs everything several times slower, so its limits are scaled.
if(MF_SANITIZE)
  set(MF_TIMEOUT_SCALE 10)
  # The GL driver is unloaded before the leak check runs, so what it keeps for the process
  # shows as leaks of an unknown module: leak checks stay on for every other test.
  set(MF_WINDOW_ENV ENVIRONMENT "LSAN_OPTIONS=detect_leaks=0")
else()
  set(MF_TIMEOUT_SCALE 1)
  set(MF_WINDOW_ENV)
endif()
math(EXPR MF_QUICK_TIMEOUT "30 * ${MF_TIMEOUT_SCALE}")
math(EXPR MF_SLOW_TIMEOUT "120 * ${MF_TIMEOUT_SCALE}")
# The end-to-end tests drive the real binary with the display's one pointer: one at a time.
set(MF_E2E_TESTS "Windowed*")
math(EXPR MF_E2E_TIMEOUT "600 * ${MF_TIMEOUT_SCALE}")
set(MF_WINDOW_TESTS "GlRender.*:CommandLineTest.PicturesThatDoNotFitOnTheDiskFailTheRunAndKeepTheOldOnes:HintHandRender.*:EndScreenRender.*:SdlWindow.*:UiRender.*:AdOverlayRender.*:AppPause.*:CommandLineTest.ToolsLeaveNothingInTheTempFolder:CommandLineTest.AScreenshotWithoutPullsPressesItsThenButtons:SkinPictures.*:HostileFontFileTest.*")
set(MF_SLOW_TESTS "ChildProcessTest.*:StoreFaults.*:MazeTest.*:PhysicsMotion.*:*LevelPlayTest.*:AutoplayTest.*:CommandLineTest.*:*BadFlagTest.*:Hostile*")
gtest_discover_tests(marblefall_tests NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 TEST_FILTER "${MF_E2E_TESTS}"
  PROPERTIES TIMEOUT ${MF_E2E_TIMEOUT} RESOURCE_LOCK x11_pointer ${MF_WINDOW_ENV})
gtest_discover_tests(marblefall_tests NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 TEST_FILTER "${MF_WINDOW_TESTS}"
  PROPERTIES TIMEOUT ${MF_SLOW_TIMEOUT} ${MF_WINDOW_ENV})
gtest_discover_tests(marblefall_tests NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 TEST_FILTER "${MF_SLOW_TESTS}-${MF_E2E_TESTS}:${MF_WINDOW_TESTS}"
  PROPERTIES TIMEOUT ${MF_SLOW_TIMEOUT})
gtest_discover_tests(marblefall_tests NO_PRETTY_VALUES DISCOVERY_TIMEOUT 60 TEST_FILTER "-${MF_E2E_TESTS}:${MF_WINDOW_TESTS}:${MF_SLOW_TESTS}"
  PROPERTIES TIMEOUT ${MF_QUICK_TIMEOUT})

# The level check's quick form (one seed; waiting for rest and releases 0.5 s apart), one case
# per level template ("LevelCheck.Level7"): the levels spread over the cores beside the rest
# of the suite, and a level that fails is named. Each plays every pull order of its level in
# one worker process: seconds for most, a few minutes for a four-pin level on a loaded core.
file(GLOB MF_LEVEL_TEMPLATES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/Resources/Prefabs/Level/Level *.json")
math(EXPR MF_LEVEL_TIMEOUT "600 * ${MF_TIMEOUT_SCALE}")
foreach(template IN LISTS MF_LEVEL_TEMPLATES)
  get_filename_component(name "${template}" NAME_WE)
  string(REGEX REPLACE "^Level " "" number "${name}")
  add_test(NAME LevelCheck.Level${number} COMMAND marblefall check-levels --level ${number} --quick --jobs 1)
  set_tests_properties(LevelCheck.Level${number} PROPERTIES TIMEOUT ${MF_LEVEL_TIMEOUT})
endforeach()
