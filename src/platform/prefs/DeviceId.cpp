/*
 * Loads a stored identifier or makes and stores a fresh one. Get treats a missing, unreadable or
 * malformed file alike, by falling through to newId, and a failure to write is logged rather than
 * thrown. Without a stored file, each call to Get therefore yields a different id.
 */
#include "platform/prefs/DeviceId.h"

#include <filesystem>
#include <random>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"

namespace {

std::string newId() {
    std::random_device source;
    static constexpr char HEX[] = "0123456789abcdef";
    std::string id;
    id.reserve(DeviceId::LENGTH);
    while (id.size() < DeviceId::LENGTH) {
        unsigned bits = source();
        // Each draw supplies up to 8 digits, lowest four bits first, so four draws fill the 32.
        // Bits of 0x1A2B append "b2a10000".
        for (int nibble = 0; nibble < 8 && id.size() < DeviceId::LENGTH; ++nibble, bits >>= 4) id += HEX[bits & 0xFu];
    }
    return id;
}

}  // namespace

bool DeviceId::IsValid(const std::string& id) {
    if (id.size() != LENGTH) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string DeviceId::Get(const std::string& directory) {
    namespace fs = std::filesystem;
    const std::string path = (fs::path(directory) / FILE_NAME).string();
    try {
        // The id and a line break; anything longer is not ours.
        if (auto bytes = AtomicFile::Read(path, LENGTH + 2)) {
            // The read limit of 34 bytes leaves room for a CR LF ending, which is stripped before
            // the check.
            std::string text(bytes->begin(), bytes->end());
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (IsValid(text)) return text;
            Log::warningf("DeviceId: {} does not hold a device id; making a new one", path);
        }
    } catch (const std::exception& e) {
        Log::warningf("DeviceId: {} cannot be read ({}); making a new one", path, e.what());
    }
    std::string id = newId();
    try {
        std::error_code ec;
        // The error code is not looked at: if the directory is still missing, the Write below
        // throws and the warning there reports it.
        fs::create_directories(directory, ec);
        const std::string line = id + "\n";
        AtomicFile::Write(path, std::vector<std::uint8_t>(line.begin(), line.end()));
    } catch (const std::exception& e) {
        Log::warningf("DeviceId: cannot store the device id in {} ({}); it holds for this run only", path, e.what());
    }
    return id;
}
