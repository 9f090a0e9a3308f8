/*
 * Appends analytics events as JSON lines to one file. The path doubles as the on/off switch: while
 * it is empty, events are dropped silently. The public event methods build a JSON object and pass
 * it to write, which also counts the lines.
 */
#include "shell/AnalyticsLog.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"

namespace {
std::string g_path;
int g_lines = 0;
bool g_tracking = false;

void write(const nlohmann::json& line) {
    if (g_path.empty()) return;
    // Opened anew for each line and closed on return, so no buffered line waits for a later call.
    std::ofstream out(g_path, std::ios::app);
    if (!out) {
        Log::warningf("AnalyticsLog: cannot append to {}; analytics are off for this run", g_path);
        // Clearing the path means one failed open turns logging off until Open is called again.
        g_path.clear();
        return;
    }
    out << line.dump() << '\n';
    ++g_lines;
}
}  // namespace

void AnalyticsLog::Open(const std::string& directory) {
    g_lines = 0;
    g_path = directory.empty() ? std::string() : (std::filesystem::path(directory) / FILE_NAME).string();
}

void AnalyticsLog::Close() {
    g_path.clear();
    g_lines = 0;
    g_tracking = false;
}

void AnalyticsLog::StartTracking() {
    // A call before Open does not set the flag, so the session line can still be written later.
    if (g_tracking || g_path.empty()) return;
    g_tracking = true;
    write({{"tracking", "start"}});
}

bool AnalyticsLog::IsTracking() { return g_tracking; }

bool AnalyticsLog::IsOpen() { return !g_path.empty(); }

void AnalyticsLog::CustomEvent(const std::string& name, const std::map<std::string, Value>& parameters) {
    if (g_path.empty()) return;
    nlohmann::json params = nlohmann::json::object();
    // visit stores each value with its own type, so an int stays a JSON number and a string stays
    // a string.
    for (const auto& [key, value] : parameters)
        std::visit([&params, &k = key](const auto& v) { params[k] = v; }, value);
    write({{"event", name}, {"parameters", params}});
}

void AnalyticsLog::WebHit(const std::string& category, const std::string& action, const std::string& label,
                          int value) {
    write({{"hit", category}, {"action", action}, {"label", label}, {"value", value}});
}

int AnalyticsLog::LinesWritten() { return g_lines; }

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration analyticsLogStatics("AnalyticsLog", &AnalyticsLog::Close);
}  // namespace
