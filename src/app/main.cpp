// Entry point: `pellimore COMMAND ARGS...` runs a registered command;
// `pellimore [OPTIONS]` starts the game in a window (see CommandLine.h).
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) { return runCommandLine(std::vector<std::string>(argv + 1, argv + argc)); }
