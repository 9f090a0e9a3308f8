#pragma once
// Subcommands of the pellimore executable. Each lives in its own file under
// src/app/commands/ and registers itself at start-up:
//
//   int runSaveCommand(const std::vector<std::string>& args);
//   static CommandRegistrar reg("save", "dump or build a save file", &runSaveCommand);
//
// args are the words after the command name. The function returns the process
// exit status: 0 success, 2 bad arguments or an unreadable file (say which on
// stderr), 1 any other failure.
//
// The windowed game is the command named GAME_COMMAND ("play"), registered by
// the desktop front end. `pellimore` with no words, or with options only
// (`pellimore --data-dir DIR`), runs it with all the words as its args.
#include <string>
#include <vector>

using CommandFunction = int (*)(const std::vector<std::string>& args);

struct Command {
    std::string name;
    std::string summary;  ///< one line for `pellimore help`
    CommandFunction run = nullptr;
};

class CommandRegistry {
public:
    /// Name of the command that starts the game in a window.
    static constexpr const char* GAME_COMMAND = "play";

    /// false (and a message on stderr) when the name is empty, taken or fn is null.
    static bool add(const std::string& name, const std::string& summary, CommandFunction fn);
    /// nullptr when no such command is linked in.
    static const Command* find(const std::string& name);
    /// Every command, sorted by name.
    static std::vector<const Command*> all();
};

/// Registers a command from a static object in the command's own file.
class CommandRegistrar {
public:
    CommandRegistrar(const char* name, const char* summary, CommandFunction fn) {
        CommandRegistry::add(name, summary, fn);
    }
};
