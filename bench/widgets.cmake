# Widgets: a canvas of text labels and buttons laid out and drawn offscreen.
if(TARGET pellimore_widgets AND TARGET pellimore_sdl)
  list(APPEND PELLIMORE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/WidgetsBench.cpp)
  list(APPEND PELLIMORE_BENCH_LIBS pellimore_widgets pellimore_sdl)
endif()
