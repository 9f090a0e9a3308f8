// In `pellimore` (the headless executable): the window commands, handed over to
// pellimore-window in the same directory with the same words, by exec, so the
// game keeps this process (its id, signals and exit status).
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandRegistry.h"
#include "app/WindowCommands.h"

namespace {
constexpr int EXIT_NOT_STARTED = 2;

/// The window executable beside this one; "" when this one cannot be found.
std::string windowExecutable() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return (self.parent_path() / WindowCommands::WINDOW_EXECUTABLE).string();
}

int handOver(const std::string& command, const std::vector<std::string>& args) {
    const std::string exe = windowExecutable();
    std::vector<std::string> words{WindowCommands::WINDOW_EXECUTABLE, command};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::fflush(nullptr);
    if (!exe.empty()) execv(exe.c_str(), argv.data());
    std::fprintf(stderr, "pellimore: cannot start the window program %s: %s\n",
                 exe.empty() ? WindowCommands::WINDOW_EXECUTABLE : exe.c_str(),
                 exe.empty() ? "this program's own location is unknown" : std::strerror(errno));
    return EXIT_NOT_STARTED;
}

int runGame(const std::vector<std::string>& args) { return handOver(CommandRegistry::GAME_COMMAND, args); }
int runGallery(const std::vector<std::string>& args) { return handOver(WindowCommands::GALLERY, args); }

CommandRegistrar game(CommandRegistry::GAME_COMMAND, WindowCommands::GAME_SUMMARY, &runGame);
CommandRegistrar gallery(WindowCommands::GALLERY, WindowCommands::GALLERY_SUMMARY, &runGallery);
}  // namespace
