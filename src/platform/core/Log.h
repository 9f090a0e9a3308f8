#pragma once
// The platform log: plain lines with three kinds. Tests install a capture.
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

enum class LogKind { Message = 0, Warning = 1, Error = 2 };

class Log {
public:
    static void message(const std::string& line);
    static void warning(const std::string& line);
    static void error(const std::string& line);

    template <class... A>
    static void messagef(fmt::format_string<A...> f, A&&... a) { message(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void warningf(fmt::format_string<A...> f, A&&... a) { warning(fmt::format(f, std::forward<A>(a)...)); }
    template <class... A>
    static void errorf(fmt::format_string<A...> f, A&&... a) { error(fmt::format(f, std::forward<A>(a)...)); }

    using Sink = std::function<void(LogKind, const std::string&)>;
    /// Replaces the sink (default: messages to stdout, warnings and errors to stderr).
    /// Returns the previous one. nullptr restores the default.
    static Sink setSink(Sink sink);
};

/// Collects log lines while alive (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    struct Entry { LogKind kind; std::string line; };
    const std::vector<Entry>& entries() const { return entries_; }
    bool contains(const std::string& fragment) const;
    bool contains(LogKind kind, const std::string& fragment) const;
    /// How many lines hold fragment (a message told once, not every frame).
    std::size_t count(const std::string& fragment) const;
    void clear() { entries_.clear(); }

private:
    std::vector<Entry> entries_;
    Log::Sink previous_;
};
