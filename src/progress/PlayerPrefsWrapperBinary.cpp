// Snapshot export and import of the preference store.
#include "platform/core/Log.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SaveSnapshot.h"

// The section order (times, strings, ints, floats) is the format itself: nothing in the bytes
// marks a section's type, so the reader tells them apart by position. Times go first so that an
// import knows them before it merges a value.
std::vector<std::uint8_t> PlayerPrefsWrapper::GetBinary() {
    SaveSnapshotWriter w;
    w.beginSection(AllRecordTimes().size(), "record time");
    for (const auto& [key, t] : AllRecordTimes()) w.time(key, t);
    w.beginSection(AllStrings().size(), "string");
    for (const auto& [key, v] : AllStrings()) w.string(key, v);
    w.beginSection(AllInts().size(), "int");
    for (const auto& [key, v] : AllInts()) w.integer(key, v);
    w.beginSection(AllFloats().size(), "float");
    // Floats travel as 128-bit decimals. One outside the decimal range throws here and no bytes
    // are returned.
    for (const auto& [key, v] : AllFloats()) w.decimal(key, Decimal::FromFloat(v));
    return w.finish();
}

namespace {

/// Merges each value entry as soon as it is read; every record time is known
/// before the first value arrives.
class MergingVisitor final : public SaveSnapshotVisitor {
public:
    explicit MergingVisitor(bool importingFromNetwork) : network_(importingFromNetwork) {}
    void onTime(const std::string& key, std::int64_t ticks) override { importedTimes_.set(key, ticks); }
    void onString(const std::string& key, const std::string& value) override {
        PlayerPrefsWrapper::MergeString(key, value, importedTimes_, network_);
    }
    void onInt(const std::string& key, std::int32_t value) override {
        PlayerPrefsWrapper::MergeInt(key, value, importedTimes_, network_);
    }
    void onFloat(const std::string& key, const Decimal& value) override {
        PlayerPrefsWrapper::MergeFloat(key, value.toFloat(), importedTimes_, network_);
    }

private:
    // Starts empty for each import and only collects. A time reaches the store's merge rules as an
    // argument of the Merge calls, not when onTime runs.
    PlayerPrefsWrapper::RecordTimes importedTimes_;
    bool network_;
};

}  // namespace

bool PlayerPrefsWrapper::SetBinary(const std::vector<std::uint8_t>& data, bool importingFromNetwork) {
    return SetBinary(data.data(), data.size(), importingFromNetwork);
}

bool PlayerPrefsWrapper::SetBinary(const std::uint8_t* data, std::size_t size, bool importingFromNetwork) {
    MergingVisitor visitor(importingFromNetwork);
    // Values are merged during this call, so if the third int is damaged, the strings and the
    // first two ints have already been merged.
    SaveSnapshotReadResult r = SaveSnapshotReader::Read(data, size, visitor);
    if (!r.complete) Log::error("Exception while loading binary: " + r.error + "  " + r.where);
    return r.complete;
}
