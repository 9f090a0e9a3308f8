# Yardsticks for start-up times (scripts/time-startup.sh): a C program that does
# nothing, and a bare SDL program that opens the game's window and presents once.
pellimore_require_targets(bench/startup.cmake pellimore_sdl)
find_package(SDL2 REQUIRED)
add_executable(pellimore_bare_start ${CMAKE_CURRENT_LIST_DIR}/startup/BareStart.c)
add_executable(pellimore_bare_window ${CMAKE_CURRENT_LIST_DIR}/startup/BareWindow.c)
target_link_libraries(pellimore_bare_window PRIVATE SDL2::SDL2)
# Times whole programs in turns (run i of every command, then run i+1).
add_executable(pellimore_interleaved_starts ${CMAKE_CURRENT_LIST_DIR}/startup/InterleavedStarts.c)
