/*
 * Turns the words after the program name into one call of a registered command and hands its exit
 * status back. The usage list and the dispatch both read CommandRegistry at run time, so they
 * agree on what is linked in. The window size parser stands apart from that path.
 */
#include "app/CommandLine.h"

#include <cstdio>
#include <cstdlib>

#include "app/CommandRegistry.h"

namespace {

// Exit status for a command line we cannot act on.
constexpr int EXIT_BAD_ARGUMENTS = 2;

void printUsage(std::FILE* out) {
    std::fprintf(out, "usage: pellimore [OPTIONS]          start the game\n");
    std::fprintf(out, "       pellimore COMMAND [ARGS...]  run a command\n");
    std::fprintf(out, "commands:\n");
    std::fprintf(out, "  %-12s %s\n", "help", "show this list");
    for (const Command* c : CommandRegistry::all()) {
        if (c->name == CommandRegistry::GAME_COMMAND) continue;
        std::fprintf(out, "  %-12s %s\n", c->name.c_str(), c->summary.c_str());
    }
}

bool isHelp(const std::string& word) { return word == "help" || word == "--help" || word == "-h"; }

int startGame(const std::vector<std::string>& args) {
    const Command* game = CommandRegistry::find(CommandRegistry::GAME_COMMAND);
    if (!game) {
        std::fprintf(stderr,
                     "pellimore: this build has no game front end (no window support was linked in);\n"
                     "the headless commands below still work.\n");
        printUsage(stderr);
        return EXIT_BAD_ARGUMENTS;
    }
    return game->run(args);
}

}  // namespace

int runCommandLine(const std::vector<std::string>& words) {
    if (!words.empty() && isHelp(words[0])) {
        printUsage(stdout);
        return 0;
    }
    // Help has to be tested before this, since -h and --help also begin with a dash and would
    // start the game.
    if (words.empty() || words[0].starts_with("-")) return startGame(words);
    const Command* command = CommandRegistry::find(words[0]);
    if (!command) {
        std::fprintf(stderr, "pellimore: unknown command \"%s\"\n", words[0].c_str());
        printUsage(stderr);
        return EXIT_BAD_ARGUMENTS;
    }
    return command->run(std::vector<std::string>(words.begin() + 1, words.end()));
}

// Writes width and height only after every check has passed, so a caller's defaults survive a bad
// text.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    // Smaller than this cannot hold the interface; larger than this no renderer takes.
    constexpr long MIN_SIDE = 64, MAX_SIDE = 16384;
    const auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
    char* end = nullptr;
    const long w = std::strtol(text.c_str(), &end, 10);
    // The first number must end exactly at the x: "1280x720" stops at index 4, where the x is, but
    // "12a0x720" stops at index 2 and is refused.
    if (end != text.c_str() + x) return false;
    const long h = std::strtol(text.c_str() + x + 1, &end, 10);
    // strtol clamps a number too large for long, so an overflow still fails the upper limit.
    if (*end != '\0' || w < MIN_SIDE || h < MIN_SIDE || w > MAX_SIDE || h > MAX_SIDE) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}
