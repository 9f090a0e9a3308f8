#pragma once
// Why a level or replay file was refused: the file, the object (or line) and
// the problem, ready to print.
#include <string>

struct LevelFileError {
    std::string file;     ///< path as given
    std::string where;    ///< "object 12 \"Spikes\" (Hazard)", "line 4", "map properties" or ""
    std::string problem;  ///< what is wrong, in a designer's words

    /// "FILE: WHERE: PROBLEM" (WHERE left out when empty).
    std::string text() const {
        return where.empty() ? file + ": " + problem : file + ": " + where + ": " + problem;
    }
};
