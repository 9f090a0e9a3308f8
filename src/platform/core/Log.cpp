/*
 * Sends log lines of three kinds through one process-wide sink, which writes to stderr until it is
 * replaced. The public functions go through emit, which looks the sink up at the time of the call.
 * LogCapture swaps in a sink that appends to its own list and puts the previous one back when
 * destroyed, so nested captures must end in reverse order of creation.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace {

// Everything goes to stderr: stdout belongs to the headless commands' output
// (one JSON object per run), which log lines must never corrupt.
void defaultSink(LogKind kind, const std::string& line) {
    switch (kind) {
        case LogKind::Message: std::fprintf(stderr, "%s\n", line.c_str()); break;
        case LogKind::Warning: std::fprintf(stderr, "warning: %s\n", line.c_str()); break;
        case LogKind::Error: std::fprintf(stderr, "error: %s\n", line.c_str()); break;
    }
}

Log::Sink& currentSink() {
    // Built on first use, so a log call from another file's static initialiser finds a ready sink.
    static Log::Sink sink = defaultSink;
    return sink;
}

void emit(LogKind kind, const std::string& line) {
    Log::Sink& sink = currentSink();
    if (sink) sink(kind, line);
}

}  // namespace

void Log::message(const std::string& line) { emit(LogKind::Message, line); }
void Log::warning(const std::string& line) { emit(LogKind::Warning, line); }
void Log::error(const std::string& line) { emit(LogKind::Error, line); }

Log::Sink Log::setSink(Sink sink) {
    Sink previous = std::move(currentSink());
    currentSink() = sink ? std::move(sink) : Sink(defaultSink);
    return previous;
}

LogCapture::LogCapture() {
    // The sink keeps a pointer to this object, so the capture must stay at its address until the
    // destructor swaps the sink out.
    previous_ = Log::setSink([this](LogKind kind, const std::string& line) { entries_.push_back({kind, line}); });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(const std::string& fragment) const {
    for (const Entry& e : entries_)
        if (e.line.find(fragment) != std::string::npos) return true;
    return false;
}

std::size_t LogCapture::count(const std::string& fragment) const {
    std::size_t n = 0;
    // Counts lines, not occurrences: a line holding the fragment twice adds 1.
    for (const Entry& e : entries_)
        if (e.line.find(fragment) != std::string::npos) ++n;
    return n;
}

bool LogCapture::contains(LogKind kind, const std::string& fragment) const {
    for (const Entry& e : entries_)
        if (e.kind == kind && e.line.find(fragment) != std::string::npos) return true;
    return false;
}
