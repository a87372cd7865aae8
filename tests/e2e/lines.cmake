# The line windows on two monitors and at 144 dpi, each in a session of the rig made for it.
tq_add_wine_test(NAME e2e_lines_dual PREFIX dual LABELS e2e
  COMMAND e2e_tests --gtest_filter=LinesDualE2E.*)
tq_add_wine_test(NAME e2e_lines_dpi144 PREFIX dpi144 LABELS e2e
  COMMAND e2e_tests --gtest_filter=LinesDpiE2E.*)
