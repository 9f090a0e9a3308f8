/*
 * Encodes and decodes the save snapshot: a format byte, then record times, strings, ints and
 * floats, each section led by a 16-bit count. Values are bit-packed with no marks between them, so
 * writer and reader must agree on every width and on the order. A caller of the writer announces a
 * section's count, writes exactly that many entries, and calls finish once after the last section.
 * The reader hands each entry to a visitor as soon as it is decoded and turns an exception, the
 * visitor's included, into a result with a position.
 */
#include "progress/SaveSnapshot.h"

#include <stdexcept>

#include <fmt/format.h>

#include "progress/SaveFileBitReader.h"

SaveSnapshotWriter::SaveSnapshotWriter() : stream_(std::make_shared<MemoryStream>()), writer_(stream_) {
    writer_.WriteByte(0);  // format
}

void SaveSnapshotWriter::beginSection(std::size_t count, const char* sectionName) {
    // The count field has 16 bits: 65,536 would be written as 0, and the reader would take the
    // entries for the next section.
    if (count > MAX_SECTION_ENTRIES)
        throw std::length_error(fmt::format("The {} section holds {} entries; a save holds at most {}.", sectionName,
                                            count, MAX_SECTION_ENTRIES));
    writer_.WriteUInt(static_cast<std::uint32_t>(count), 16);
}

void SaveSnapshotWriter::time(const std::string& key, std::int64_t ticks) {
    writer_.WriteString(std::string_view(key));
    writer_.WriteULong(static_cast<std::uint64_t>(ticks), 64);
}

void SaveSnapshotWriter::string(const std::string& key, const std::string& value) {
    writer_.WriteString(std::string_view(key));
    writer_.WriteString(std::string_view(value));
}

void SaveSnapshotWriter::integer(const std::string& key, std::int32_t value) {
    writer_.WriteString(std::string_view(key));
    // Must stay paired with ReadLSB; ReadInt expects the sign bit first.
    writer_.WriteLSB(value, 32);
}

void SaveSnapshotWriter::decimal(const std::string& key, const Decimal& value) {
    writer_.WriteString(std::string_view(key));
    writer_.WriteDecimal(value, 128);
}

std::vector<std::uint8_t> SaveSnapshotWriter::finish() {
    // Align must precede the copy, since the last byte is still held by the writer. After Dispose
    // this object accepts no more entries.
    writer_.Align();
    std::vector<std::uint8_t> bytes = stream_->toArray();
    writer_.Dispose();
    return bytes;
}

// Must keep the section order of the reader. Floats stay decimals here, so encoding adds no
// rounding through float.
std::vector<std::uint8_t> SaveSnapshot::encode() const {
    SaveSnapshotWriter w;
    w.beginSection(times.size(), "record time");
    for (const auto& [k, t] : times) w.time(k, t);
    w.beginSection(strings.size(), "string");
    for (const auto& [k, v] : strings) w.string(k, v);
    w.beginSection(ints.size(), "int");
    for (const auto& [k, v] : ints) w.integer(k, v);
    w.beginSection(floats.size(), "float");
    for (const auto& [k, v] : floats) w.decimal(k, v);
    return w.finish();
}

SaveSnapshotReadResult SaveSnapshotReader::Read(const std::uint8_t* data, std::size_t size, SaveSnapshotVisitor& visitor) {
    SaveSnapshotReadResult result;
    const char* section = "format byte";
    // Declared outside the try block, like the reader, so that the handler can tell where reading
    // stopped.
    std::uint32_t entry = 0, count = 0;
    SaveFileBitReader reader(std::make_shared<MemoryStream>(data, size));
    try {
        reader.ReadByte();  // format: not checked
        section = "record time section";
        count = reader.ReadUInt(16);
        for (entry = 0; entry < count; ++entry) {
            std::string key = reader.ReadStringUtf8();
            auto ticks = static_cast<std::int64_t>(reader.ReadULong(64));
            visitor.onTime(key, ticks);
        }
        section = "string section";
        // Cleared before the next count is read: if that read fails, the message names the section
        // alone and not an entry number left from the previous one.
        entry = count = 0;
        count = reader.ReadUInt(16);
        for (entry = 0; entry < count; ++entry) {
            std::string key = reader.ReadStringUtf8();
            std::string value = reader.ReadStringUtf8();
            visitor.onString(key, value);
        }
        section = "int section";
        entry = count = 0;
        count = reader.ReadUInt(16);
        for (entry = 0; entry < count; ++entry) {
            std::string key = reader.ReadStringUtf8();
            std::int32_t value = reader.ReadLSB(32);
            visitor.onInt(key, value);
        }
        section = "float section";
        entry = count = 0;
        count = reader.ReadUInt(16);
        for (entry = 0; entry < count; ++entry) {
            std::string key = reader.ReadStringUtf8();
            // An invalid flags word throws std::invalid_argument rather than SaveFormatError, one
            // reason the handler catches std::exception.
            Decimal value = reader.ReadDecimal(128);
            visitor.onFloat(key, value);
        }
    } catch (const std::exception& e) {
        result.complete = false;
        result.error = e.what();
        // Whole bytes only: a failure after 20 bits reports byte 2.
        result.byteOffset = reader.BytesRead();
        // entry counts from 0, so a failure at entry 2 of 5 reads "entry 3 of 5".
        result.where = count > 0 ? fmt::format("in the {}, entry {} of {}, at byte {} of {}", section, entry + 1, count,
                                               result.byteOffset, size)
                                 : fmt::format("in the {}, at byte {} of {}", section, result.byteOffset, size);
    }
    return result;
}

namespace {
// Appends in file order to a snapshot it does not own. Earlier contents and repeated keys are
// kept, so pass an empty one for an exact copy.
struct Collector final : SaveSnapshotVisitor {
    SaveSnapshot& out;
    explicit Collector(SaveSnapshot& o) : out(o) {}
    void onTime(const std::string& k, std::int64_t t) override { out.times.emplace_back(k, t); }
    void onString(const std::string& k, const std::string& v) override { out.strings.emplace_back(k, v); }
    void onInt(const std::string& k, std::int32_t v) override { out.ints.emplace_back(k, v); }
    void onFloat(const std::string& k, const Decimal& v) override { out.floats.emplace_back(k, v); }
};
}  // namespace

SaveSnapshotReadResult SaveSnapshotReader::Read(const std::vector<std::uint8_t>& data, SaveSnapshot& out) {
    Collector c(out);
    // After a failed read, out still holds the entries decoded before the error; check complete
    // before using it.
    return Read(data.data(), data.size(), c);
}
