#pragma once
// Where the windows' analytics events go on this build: one JSON object per
// line in "analytics.jsonl" in the data directory, nowhere else. Nothing is
// written until a directory is opened (the window game opens its data
// directory; headless runs only with --data-dir).
#include <map>
#include <string>
#include <variant>

class AnalyticsLog {
public:
    using Value = std::variant<int, float, std::string>;
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    /// Starts writing to FILE_NAME in directory (appending).
    static void Open(const std::string& directory);
    static void Close();
    static bool IsOpen();

    /// An engine-analytics custom event with its parameters.
    static void CustomEvent(const std::string& name, const std::map<std::string, Value>& parameters);
    /// Starts the web-analytics tracking: one session line, the first time in a run
    /// that a directory is open (the always-there canvas calls it when it is made).
    static void StartTracking();
    static bool IsTracking();
    /// A web-analytics event hit.
    static void WebHit(const std::string& category, const std::string& action, const std::string& label, int value);

    /// Lines written since Open (tests read them back).
    static int LinesWritten();
};
