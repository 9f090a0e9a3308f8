// `pellimore console set-admission [--data-dir DIR]`: reads the developer
// console's admission secret from standard input (one line) and keeps its
// salted hash in the data directory; the secret itself is stored nowhere.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandRegistry.h"
#include "devconsole/ConsoleAdmission.h"
#include "platform/prefs/DataDirectory.h"

namespace {

constexpr int EXIT_BAD_ARGUMENTS = 2;

// Returns the exit code so that a caller can report and leave in one statement; a failed write
// exits with 1 instead.
int usage(const std::string& problem) {
    std::fprintf(stderr, "pellimore console: %s\n", problem.c_str());
    std::fprintf(stderr, "usage: pellimore console set-admission [--data-dir DIR] < secret\n");
    return EXIT_BAD_ARGUMENTS;
}

int runConsoleCommand(const std::vector<std::string>& args) {
    if (args.empty() || args[0] != "set-admission") return usage("give set-admission");
    std::string dataDir = DataDirectory::Get();
    for (std::size_t i = 1; i < args.size(); ++i) {
        // A --data-dir in last place has no value, fails this test and is refused as unknown.
        // Given twice, the last one counts.
        if (args[i] == "--data-dir" && i + 1 < args.size()) dataDir = args[++i];
        else return usage("unknown argument \"" + args[i] + "\"");
    }
    // Only the first line counts. Spaces at both ends and the carriage return of a Windows line
    // ending are dropped, while inner spaces stay: "  my key \r" becomes "my key".
    std::string secret;
    std::getline(std::cin, secret);
    while (!secret.empty() && (secret.back() == '\r' || secret.back() == ' ')) secret.pop_back();
    while (!secret.empty() && secret.front() == ' ') secret.erase(secret.begin());
    // Tested after the trimming, so a line of nothing but spaces is refused like empty input and
    // is not hashed.
    if (secret.empty()) return usage("no secret on standard input");
    std::string error;
    if (!ConsoleAdmission::WriteSetting(dataDir, ConsoleAdmission::MakeSetting(secret), error)) {
        std::fprintf(stderr, "pellimore console: %s\n", error.c_str());
        return 1;
    }
    // The path goes to standard output and errors to stderr, so a script can capture it.
    std::printf("%s/%s\n", dataDir.c_str(), ConsoleAdmission::FILE_NAME);
    return 0;
}

}  // namespace

static CommandRegistrar reg("console", "keep the developer console's admission secret as a hash (console set-admission < secret)",
                            &runConsoleCommand);
