# The closing table of make bench, read from saved outputs of a real run.
add_test(NAME rig_bench_summary
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/rig/BenchSummaryTest.sh ${CMAKE_SOURCE_DIR}/bench/summary.sh
          ${CMAKE_SOURCE_DIR}/tests/rig/bench-sample)
set_tests_properties(rig_bench_summary PROPERTIES LABELS rig TIMEOUT 120)
