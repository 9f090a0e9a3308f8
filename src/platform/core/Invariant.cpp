/*
 * Reports a condition that did not hold: the first report from a given file and line is logged,
 * then the build setting decides between aborting and returning false.
 */
#include "platform/core/Invariant.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace Invariant {

bool broken(const char* what, const char* file, int line) {
    static std::mutex mutex;
    static std::set<std::pair<std::string, int>> reported;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // emplace's second is true just for a new pair, so a check that fails sixty times a second
        // logs one line.
        if (reported.emplace(file, line).second)
            Log::errorf("internal error: {} does not hold ({}:{}); carrying on safely", what, file, line);
    }
    if (PELLIMORE_INVARIANTS_STOP) {
        std::fprintf(stderr, "internal error: %s does not hold (%s:%d)\n", what, file, line);
        std::abort();
    }
    return false;
}

}  // namespace Invariant
