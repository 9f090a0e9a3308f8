#pragma once
// The save tool for players and testers:
//   pellimore save dump FILE        prints the snapshot in FILE as one JSON line
//       {"times":{…},"strings":{…},"ints":{…},"floats":{…}}
//       (keys in file order; floats as the decimal's exact digits, e.g. 12.34568)
//   pellimore save build JSON OUT   writes the snapshot of such an object to OUT
//       (entries in JSON order; floats taken digit for digit)
// Exit status: 0 success; 1 a corrupt or truncated save (what was read is
// printed, then the error) or a failed write; 2 bad arguments, a missing or
// unreadable file, bad JSON, or JSON that makes a save larger than the game
// reads (StandaloneDataHelper::MAX_SAVE_BYTES), with a message naming it.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "progress/SaveSnapshot.h"
#include "progress/StandaloneDataHelper.h"

class SaveTool {
public:
    /// args: what follows "save" on the command line.
    static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
    static int Dump(const std::string& file, std::ostream& out, std::ostream& err);
    /// Refuses (status 2, nothing written) a save larger than maxSaveBytes: the
    /// game would not read it.
    static int Build(const std::string& jsonFile, const std::string& outFile, std::ostream& out, std::ostream& err,
                     std::uintmax_t maxSaveBytes = StandaloneDataHelper::MAX_SAVE_BYTES);

    /// The one-line JSON form of a snapshot.
    static std::string ToJson(const SaveSnapshot& snapshot);
    /// Reads the JSON form; on failure returns false with a message in error.
    static bool FromJson(const std::string& text, SaveSnapshot& snapshot, std::string& error);

    static constexpr const char* USAGE =
        "usage: pellimore save dump FILE\n"
        "       pellimore save build JSON OUT\n";
};
