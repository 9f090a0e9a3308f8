# Physics layer: one fixed step through our layer against bare Box2D doing the same work.
pellimore_require_targets(bench/physics.cmake box2d::box2d)
list(APPEND PELLIMORE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/physics_bench.cpp)
list(APPEND PELLIMORE_BENCH_LIBS pellimore_physics pellimore_core box2d::box2d)
