#pragma once
// What `pellimore WORDS...` does, apart from main() so tests can drive it:
//  - no words, or options first (`--data-dir DIR`): the game (GAME_COMMAND) with all words;
//  - `help`, `--help`, `-h`: the command list on stdout, status 0;
//  - a registered command: that command with the remaining words;
//  - anything else: a message naming the word and the list on stderr, status 2.
#include <string>
#include <vector>

/// Returns the process exit status.
int runCommandLine(const std::vector<std::string>& words);

/// "WIDTHxHEIGHT" (64 to 16384 pixels a side) for --window and --size; false when it is not.
bool parseWindowSize(const std::string& text, int& width, int& height);
