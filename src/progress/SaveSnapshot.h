#pragma once
// The save snapshot: the whole preference store as one little-endian byte
// record, written with the bit codec (every field is a whole number of bytes):
//   format byte 0 (not checked when read)
//   u16 N1, N1 × (string key, u64 record time in ticks)
//   u16 N2, N2 × (string key, string value)
//   u16 N3, N3 × (string key, i32 value)
//   u16 N4, N4 × (string key, 16-byte decimal: lo, mid, hi, flags)
// and nothing after. A string is a 7-bit encoded count of UTF-16 code units,
// then each unit as UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "progress/Decimal.h"
#include "progress/SaveFileBitWriter.h"

/// A decoded snapshot, entries in file order (save tool, tests).
struct SaveSnapshot {
    std::vector<std::pair<std::string, std::int64_t>> times;
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::pair<std::string, std::int32_t>> ints;
    std::vector<std::pair<std::string, Decimal>> floats;

    /// Throws std::length_error when a section holds more than 65,535 entries.
    std::vector<std::uint8_t> encode() const;
};

/// Builds a snapshot section by section, in the order above.
class SaveSnapshotWriter {
public:
    static constexpr std::size_t MAX_SECTION_ENTRIES = 65535;

    SaveSnapshotWriter();
    /// The count of the next section. Throws std::length_error above
    /// MAX_SECTION_ENTRIES, so a count never disagrees with its entries.
    void beginSection(std::size_t count, const char* sectionName);
    void time(const std::string& key, std::int64_t ticks);
    void string(const std::string& key, const std::string& value);
    void integer(const std::string& key, std::int32_t value);
    void decimal(const std::string& key, const Decimal& value);
    /// The bytes written (aligned); the writer is done afterwards.
    std::vector<std::uint8_t> finish();

private:
    std::shared_ptr<MemoryStream> stream_;
    SaveFileBitWriter writer_;
};

/// Receives entries as they are read.
class SaveSnapshotVisitor {
public:
    virtual ~SaveSnapshotVisitor() = default;
    virtual void onTime(const std::string& key, std::int64_t ticks) {}
    virtual void onString(const std::string& key, const std::string& value) {}
    virtual void onInt(const std::string& key, std::int32_t value) {}
    virtual void onFloat(const std::string& key, const Decimal& value) {}
};

struct SaveSnapshotReadResult {
    bool complete = true;
    std::string error;        ///< the error's message when not complete
    std::string where;        ///< where it happened: section, entry, byte
    std::uint64_t byteOffset = 0;  ///< bytes consumed when it happened
};

class SaveSnapshotReader {
public:
    /// Reads the snapshot, calling the visitor for each entry as soon as it has
    /// been read. Any error (truncated data, bad UTF-8, an invalid decimal, an
    /// exception from the visitor) ends the read; it is returned, never thrown.
    static SaveSnapshotReadResult Read(const std::uint8_t* data, std::size_t size, SaveSnapshotVisitor& visitor);
    /// Reads into a SaveSnapshot (what was read before an error stays in it).
    static SaveSnapshotReadResult Read(const std::vector<std::uint8_t>& data, SaveSnapshot& out);
};
