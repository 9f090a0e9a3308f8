# Save snapshot export and import on the game's real key set.
pellimore_require_targets(bench/progress.cmake pellimore_progress)
list(APPEND PELLIMORE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/ProgressBench.cpp)
list(APPEND PELLIMORE_BENCH_LIBS pellimore_progress)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/ProgressBench.cpp PROPERTIES
  COMPILE_DEFINITIONS "PELLIMORE_ASSETS_DIR=\"${PELLIMORE_ASSETS_DIR}\"")
