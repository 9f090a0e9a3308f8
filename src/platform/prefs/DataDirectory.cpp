/*
 * Decides which directory the application keeps its data in. A single override string, empty when
 * unset, takes precedence; otherwise the path is worked out from the environment on each call, so
 * nothing is cached. FromArguments and CheckArgument only parse and judge the command line value,
 * and passing it to Set is left to the caller.
 */
#include "platform/prefs/DataDirectory.h"

#include <cstdlib>
#include <filesystem>

#include <pwd.h>
#include <unistd.h>

namespace {
std::string& overrideDir() {
    static std::string dir;
    return dir;
}

std::string homeDirectory() {
    // An empty HOME counts as unset and falls through to the password database.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}
}  // namespace

std::string DataDirectory::Get() {
    return overrideDir().empty() ? Default() : overrideDir();
}

void DataDirectory::Set(const std::string& directory) { overrideDir() = directory; }

bool DataDirectory::IsOverridden() { return !overrideDir().empty(); }

std::string DataDirectory::Default() {
    namespace fs = std::filesystem;
    // Relative values of XDG_DATA_HOME are invalid and ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return (fs::path(xdg) / "pellimore").string();
    return (fs::path(homeDirectory()) / ".local" / "share" / "pellimore").string();
}

std::optional<std::string> DataDirectory::FromArguments(const std::vector<std::string>& args) {
    static const std::string flag = "--data-dir";
    std::optional<std::string> found;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == flag) {
            // The next argument is taken as the value even if it looks like an option, and ++i
            // then skips it. A later occurrence of the flag replaces an earlier one.
            found = i + 1 < args.size() ? args[i + 1] : std::string();
            ++i;
        } else if (args[i].rfind(flag + "=", 0) == 0) {
            // The flag has 10 characters, so the value of "--data-dir=/x" starts at index 11.
            found = args[i].substr(flag.size() + 1);
        }
    }
    return found;
}

bool DataDirectory::CheckArgument(const std::string& value, std::string& problem) {
    // An empty string also gives npos here, so it is refused like a blank one.
    if (value.find_first_not_of(" \t\r\n") == std::string::npos) {
        problem = "--data-dir needs a directory, got \"" + value + "\"";
        return false;
    }
    return true;
}
