/*
 * Keeps the latest frame measurement in one function-local static and, while a log is open, writes
 * each measurement to it as a text line. The first failed write is logged and ends further
 * writing, and closeLog then returns false for that log.
 */
#include "platform/core/FrameTimes.h"

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"

namespace {
struct State {
    FrameTime last;
    std::FILE* log = nullptr;
    std::string path;
    bool failed = false;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

const FrameTime& FrameTimes::last() { return state().last; }

void FrameTimes::record(const FrameTime& t) {
    State& s = state();
    s.last = t;
    if (!s.log || s.failed) return;
    // Buffered by stdio: a line costs a few hundred nanoseconds, no system call.
    if (std::fprintf(s.log, "%lld %.3f %.3f\n", t.frame, t.periodMs, t.workMs) < 0) {
        s.failed = true;
        Log::errorf("Frame times: cannot write {}: {}", s.path, std::strerror(errno));
    }
}

bool FrameTimes::openLog(const std::string& path) {
    closeLog();
    State& s = state();
    s.log = std::fopen(path.c_str(), "w");
    if (!s.log) {
        Log::errorf("Frame times: cannot open {}: {}", path, std::strerror(errno));
        return false;
    }
    s.path = path;
    s.failed = false;
    return true;
}

bool FrameTimes::closeLog() {
    State& s = state();
    if (!s.log) return true;
    // Lines still buffered are written here, so a full disk may first show up in the flush or the
    // close. A failure that record already logged isn't logged twice.
    bool ok = !s.failed && std::fflush(s.log) == 0;
    if (std::fclose(s.log) != 0) ok = false;
    if (!ok && !s.failed) Log::errorf("Frame times: cannot write {}: {}", s.path, std::strerror(errno));
    s.log = nullptr;
    return ok;
}
