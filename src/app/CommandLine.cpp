#include "app/CommandLine.h"

#include <cstdio>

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
    if (words.empty() || words[0].starts_with("-")) return startGame(words);
    const Command* command = CommandRegistry::find(words[0]);
    if (!command) {
        std::fprintf(stderr, "pellimore: unknown command \"%s\"\n", words[0].c_str());
        printUsage(stderr);
        return EXIT_BAD_ARGUMENTS;
    }
    return command->run(std::vector<std::string>(words.begin() + 1, words.end()));
}
