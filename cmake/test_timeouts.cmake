# Registers the test binary's cases with CTest, each with a time limit that fits it. Most
# cases take well under a second; the ones that start the real binary, open a window or
# pile up hundreds of physics balls take seconds (the windowed drag about 12 s). A
# sanitizer build runs everything several times slower, so its limits are scaled.
if(MF_SANITIZE)
  set(MF_TIMEOUT_SCALE 10)
else()
  set(MF_TIMEOUT_SCALE 1)
endif()
math(EXPR MF_QUICK_TIMEOUT "30 * ${MF_TIMEOUT_SCALE}")
math(EXPR MF_SLOW_TIMEOUT "120 * ${MF_TIMEOUT_SCALE}")
set(MF_SLOW_TESTS "WindowedDragTest.*:ChildProcessTest.*:GlRender.*:SdlWindow.*:MazeTest.*:PhysicsMotion.*:*LevelPlayTest.*:AutoplayTest.*:CommandLineTest.*:*BadFlagTest.*:Hostile*")
gtest_discover_tests(marblefall_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "${MF_SLOW_TESTS}"
  PROPERTIES TIMEOUT ${MF_SLOW_TIMEOUT})
gtest_discover_tests(marblefall_tests DISCOVERY_TIMEOUT 60 TEST_FILTER "-${MF_SLOW_TESTS}"
  PROPERTIES TIMEOUT ${MF_QUICK_TIMEOUT})
