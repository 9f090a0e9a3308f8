#pragma once
#include <string>
#include <vector>

/// `pellimore levels solve ...`: args are the words after "solve".
int runLevelsSolveCommand(const std::vector<std::string>& args);
