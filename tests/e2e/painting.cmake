# The magnifier's flight across two monitors, in a session of the rig made for it.
tq_add_wine_test(NAME e2e_painting_dual PREFIX dual LABELS e2e
  COMMAND e2e_tests --gtest_filter=PaintingDualE2E.*)
