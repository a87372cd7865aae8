# The test bundle of make test-bundle, unpacked outside the build tree and run by Wine's cmd as a user
# would on Windows, in a private session; compared with the Windows layers' own results.
add_test(NAME rig_bundle COMMAND bash ${CMAKE_SOURCE_DIR}/tests/rig/BundleTest.sh ${CMAKE_BINARY_DIR})
set_tests_properties(rig_bundle PROPERTIES LABELS rig TIMEOUT 2700 ENVIRONMENT "TQ_RIG_ACTIVE=")
# The measurement kit of the same bundle (measure.cmd), in its short mode under Wine's cmd: the report
# parses and every measurement ran or says why it was skipped.
add_test(NAME rig_measure COMMAND bash ${CMAKE_SOURCE_DIR}/tests/rig/MeasureTest.sh ${CMAKE_BINARY_DIR})
set_tests_properties(rig_measure PROPERTIES LABELS rig TIMEOUT 1200 ENVIRONMENT "TQ_RIG_ACTIVE=")
