# The rig itself: its sessions stop every X server they start.
add_test(NAME rig_session
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/rig/SessionTest.sh ${CMAKE_SOURCE_DIR}/tools/rig/session.sh
          ${CMAKE_BINARY_DIR}/rig)
set_tests_properties(rig_session PROPERTIES LABELS rig TIMEOUT 600 ENVIRONMENT "TQ_RIG_ACTIVE=")
