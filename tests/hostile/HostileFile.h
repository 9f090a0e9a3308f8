#pragma once
// Puts a hostile thing where a reader expects its file: text of the test's
// choosing, a directory, a FIFO that nobody writes (a reader that opens it
// blindly waits for ever), or a file one byte over the reader's size limit.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace HostileFile {

enum class Kind { Text, Directory, Fifo, Oversize };

struct Case {
    const char* name;
    Kind kind;
    std::string text;  ///< for Text
};

/// Replaces whatever is at path by c; oversize files are limitBytes + 1 long.
inline void make(const std::string& path, const Case& c, std::uintmax_t limitBytes) {
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    switch (c.kind) {
        case Kind::Text: std::ofstream(path, std::ios::binary) << c.text; break;
        case Kind::Directory: std::filesystem::create_directory(path); break;
        case Kind::Fifo: ::mkfifo(path.c_str(), 0600); break;
        case Kind::Oversize: {
            std::ofstream out(path, std::ios::binary);
            out << std::string(static_cast<std::size_t>(limitBytes) + 1, ' ');
            break;
        }
    }
}

}  // namespace HostileFile
