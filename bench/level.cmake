# Level play: one minute of headless play on the test level with a busy input pattern.
pellimore_require_targets(bench/level.cmake pellimore_level pellimore_shell pellimore_camera pellimore_app)
list(APPEND PELLIMORE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/LevelBench.cpp)
list(APPEND PELLIMORE_BENCH_LIBS pellimore_level pellimore_shell pellimore_core pellimore_camera pellimore_app)
