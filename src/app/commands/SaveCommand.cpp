// `pellimore save dump FILE` and `pellimore save build JSON OUT`: read and
// write save files for players and testers.
#include <iostream>

#include "app/CommandRegistry.h"
#include "progress/SaveTool.h"

namespace {

int runSaveCommand(const std::vector<std::string>& args) { return SaveTool::Run(args, std::cout, std::cerr); }

CommandRegistrar reg("save", "dump or build a save file (save dump FILE | save build JSON OUT)", &runSaveCommand);

}  // namespace
