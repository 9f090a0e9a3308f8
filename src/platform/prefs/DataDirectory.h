#pragma once
// The application's persistent data directory: $XDG_DATA_HOME/pellimore, else
// ~/.local/share/pellimore; the command line's --data-dir DIR overrides both.
// It holds the save file and the files of the local services.
#include <optional>
#include <string>
#include <vector>

class DataDirectory {
public:
    /// The directory in use: the one set with Set, else Default(). Not created here.
    static std::string Get();
    /// Overrides the directory for the rest of the run (--data-dir). Empty restores the default.
    static void Set(const std::string& directory);
    static bool IsOverridden();

    /// $XDG_DATA_HOME/pellimore when XDG_DATA_HOME is an absolute path, else
    /// $HOME/.local/share/pellimore (HOME from the password database when unset).
    static std::string Default();

    /// Whether a --data-dir value names a directory: false (problem set) for an
    /// empty or blank value, which would otherwise fall back to the player's
    /// real data directory.
    static bool CheckArgument(const std::string& value, std::string& problem);

    /// The value of "--data-dir DIR" or "--data-dir=DIR" in args, if any.
    /// A "--data-dir" with nothing after it gives an empty string.
    static std::optional<std::string> FromArguments(const std::vector<std::string>& args);
};
