# Engine core: the frame loop's own cost per component callback.
list(APPEND PELLIMORE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/FrameLoopBench.cpp)
list(APPEND PELLIMORE_BENCH_LIBS pellimore_core)
