# Widgets: a canvas of text labels and buttons laid out and drawn offscreen.
pellimore_require_targets(bench/widgets.cmake pellimore_widgets pellimore_sdl)
list(APPEND PELLIMORE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/WidgetsBench.cpp)
list(APPEND PELLIMORE_BENCH_LIBS pellimore_widgets pellimore_sdl)
