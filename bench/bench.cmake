# The benchmark (run by scripts/bench.sh, never by ctest): it drives the
# programs through the tests' harness. Built with the 64-bit Windows build;
# the programs it compares Vornik with are in bench/programs.cmake.
add_executable(bench_idle WIN32 bench/programs/idle.cpp)

add_executable(vornik_bench
  bench/main.cpp
  bench/options.cpp
  bench/subjects.cpp
  bench/timing.cpp
  bench/force_stop.cpp
  bench/startup.cpp
  bench/breakdown.cpp
  bench/idle.cpp
  bench/footprint.cpp
  bench/report.cpp
  tests/support/process_figures.cpp
)
target_link_libraries(vornik_bench PRIVATE test_driver)
add_dependencies(vornik_bench Vornik fg_target bench_floor bench_empty bench_idle)
