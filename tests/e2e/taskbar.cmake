# The magnifier above a taskbar of the scale's height at 144 dpi, in a session of the rig made for it
# (the default session runs the 96-dpi rows with the other end-to-end tests).
tq_add_wine_test(NAME e2e_taskbar_dpi144 PREFIX dpi144 LABELS e2e
  COMMAND e2e_tests --gtest_filter=Cases/TaskbarE2E.*)
