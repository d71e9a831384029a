# What the benchmark measures Vornik against: the design's floor and an empty
# program. The 64-bit build makes them with the benchmark; the product's tree
# makes its 32-bit copies only when asked by name (scripts/bench.sh does), so
# the product build itself stays as it is.
if(VORNIK_TESTS)
  set(bench_programs_in_all "")
else()
  set(bench_programs_in_all EXCLUDE_FROM_ALL)
endif()
add_executable(bench_floor WIN32 ${bench_programs_in_all} bench/programs/floor.cpp)
target_link_libraries(bench_floor PRIVATE vornik_portable user32 ole32 shell32 winmm)
add_executable(bench_empty WIN32 ${bench_programs_in_all} bench/programs/empty.cpp)
target_link_libraries(bench_empty PRIVATE user32)
