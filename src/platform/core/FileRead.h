#pragma once
// Reading a file that came from outside the program (maps, replays, bindings,
// settings, catalogues, saves) with a size limit. Only regular files are read:
// a FIFO, a device, a socket or a directory is refused at once, without waiting
// on it, and a file larger than the limit is refused before it is read.
#include <cstdint>
#include <string>

namespace FileRead {

enum class Status {
    Read,     ///< text holds the whole file
    Missing,  ///< there is no such file (normal for optional files)
    Refused,  ///< problem says why: not a regular file, too large, no permission, …
};

struct Result {
    Status status = Status::Missing;
    std::string text;     ///< the file's bytes when Read
    std::string problem;  ///< "is a directory, not a regular file", "is 70000000 bytes; the limit is 16777216 bytes", …
    bool tooLarge = false;  ///< refused for its size
    bool ok() const { return status == Status::Read; }
};

/// Reads path whole when it is a regular file of at most maxBytes.
Result read(const std::string& path, std::uintmax_t maxBytes);

/// "path: problem" for a Missing or Refused result ("does not exist" when missing).
std::string describe(const std::string& path, const Result& result);

/// Size limits of the files the game reads, in bytes. Each is far above what a
/// hand-made file holds, and small enough that reading one costs little memory.
inline constexpr std::uintmax_t MAX_MAP_BYTES = 16u << 20;     ///< shipped maps are under 100 KiB
inline constexpr std::uintmax_t MAX_REPLAY_BYTES = 8u << 20;   ///< an hour of per-frame changes is ~2 MiB
inline constexpr std::uintmax_t MAX_SETTINGS_BYTES = 1u << 20;  ///< bindings, physics settings, world files
inline constexpr std::uintmax_t MAX_RESOURCE_BYTES = 1u << 20;  ///< text resources such as the catalogue

}  // namespace FileRead
