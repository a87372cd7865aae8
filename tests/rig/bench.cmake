# The closing table of make bench, read from saved outputs of real runs: one of this program alone, one
# of it beside another commit's (TQ_BENCH_BEFORE), one with the fast mouse, and a report of the
# measurement kit.
add_test(NAME rig_bench_summary
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/rig/BenchSummaryTest.sh ${CMAKE_SOURCE_DIR}/bench/summary.sh
          ${CMAKE_SOURCE_DIR}/tests/rig/bench-sample ${CMAKE_SOURCE_DIR}/tests/rig/bench-sample-before
          ${CMAKE_SOURCE_DIR}/tests/rig/bench-sample-fast ${CMAKE_SOURCE_DIR}/tests/rig/measure-report-sample.txt)
set_tests_properties(rig_bench_summary PROPERTIES LABELS rig TIMEOUT 120)
# The steps of make bench: a failing step names itself and its log.
add_test(NAME rig_bench_steps
  COMMAND bash ${CMAKE_SOURCE_DIR}/tests/rig/BenchStepsTest.sh ${CMAKE_SOURCE_DIR}/bench/steps.sh)
set_tests_properties(rig_bench_steps PROPERTIES LABELS rig TIMEOUT 120)
