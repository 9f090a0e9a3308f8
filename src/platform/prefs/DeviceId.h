#pragma once
// A stable identifier of this computer's installation, kept in the data
// directory as the file "device-id" (32 lower-case hexadecimal digits and a
// line break). Made from the system's random source the first time it is
// asked for; a file that does not hold such an id is replaced (with a warning)
// by a new one. Services that share a folder between computers name their own
// files with it.
#include <string>

class DeviceId {
public:
    static constexpr const char* FILE_NAME = "device-id";
    /// Hexadecimal digits of an id: 128 random bits.
    static constexpr std::size_t LENGTH = 32;

    /// The id kept in directory (created when missing). An id that cannot be
    /// stored is still returned for this run, with a warning naming the file.
    static std::string Get(const std::string& directory);
    /// True for LENGTH lower-case hexadecimal digits.
    static bool IsValid(const std::string& id);
};
