# The release zip of make dist, made from this build, unpacked and run under Wine from a folder of its own.
add_test(NAME rig_dist
  COMMAND bash ${CMAKE_SOURCE_DIR}/tools/rig/dist.sh ${CMAKE_BINARY_DIR} ${CMAKE_BINARY_DIR}/dist-test)
set_tests_properties(rig_dist PROPERTIES LABELS rig TIMEOUT 300 ENVIRONMENT "TQ_RIG_ACTIVE=")
