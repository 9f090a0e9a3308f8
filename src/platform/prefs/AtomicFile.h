#pragma once
// Crash-safe file replacement: the new content goes to a temporary file in the
// same directory, is flushed and synced, then renamed over the target, and the
// directory entry is synced. A crash or power loss at any moment leaves either
// the old or the new complete file, never a mixture. The temporary file has a
// name of its own for every write, created exclusively (a file or symbolic link
// already there is never opened), so two writers never share one.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class AtomicFile {
public:
    /// Replaces path with bytes. Throws std::system_error (message names the
    /// file and the failing step) and leaves the old file untouched on failure.
    static void Write(const std::string& path, const std::vector<std::uint8_t>& bytes);

    /// The whole file, or nullopt when it does not exist. Throws
    /// std::runtime_error (message names the file and the reason) when it
    /// exists but cannot be read or is not a regular file, or std::length_error
    /// when it is larger than maxBytes.
    static std::optional<std::vector<std::uint8_t>> Read(const std::string& path,
                                                         std::uintmax_t maxBytes = 64u << 20);

    /// Temporary files of path are named this prefix and six random characters.
    static std::string TemporaryPrefixFor(const std::string& path) { return path + ".tmp."; }
    /// Removes temporary files of path left by a writer that was killed (call
    /// only while no other writer of path can be running). Returns how many.
    static int RemoveStaleTemporaries(const std::string& path);
};
