# Rendering: one offscreen frame of 2,000 sprites, 50 lines and 200 text labels.
pellimore_require_targets(bench/render.cmake pellimore_sdl pellimore_widgets pellimore_render)
# SDL itself for BM_RenderFrame_BareSDL, the same frame without the engine.
find_package(SDL2 REQUIRED)
list(APPEND PELLIMORE_BENCH_SOURCES ${CMAKE_CURRENT_LIST_DIR}/RenderBench.cpp)
list(APPEND PELLIMORE_BENCH_LIBS pellimore_sdl pellimore_widgets pellimore_render SDL2::SDL2)
