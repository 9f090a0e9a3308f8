/*
 * Shares values between devices through a common folder in which each device writes one JSON file
 * of its own and only reads the others. SetLong and RemoveKey change own_ in memory and mark it
 * dirty; Update or Flush then writes the file. Initialize loads this device's earlier file and
 * scans the folder, and Poll, driven by Update, rescans it and reports differences. GetLong merges
 * own_ with the values held in others_, so it can answer without touching the disk.
 */
#include "progress/FolderCloudStore.h"

#include <algorithm>
#include <limits>
#include <set>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/DeviceId.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"

namespace fs = std::filesystem;

namespace {

// Only differences between two readings matter; a steady clock keeps polling regular when the
// system time is changed.
double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool isStoreFileName(const std::string& name) {
    // Hidden files and sync tools' partial downloads are not store files.
    return !name.empty() && name.front() != '.' && name.size() > std::string(FolderCloudStore::EXTENSION).size() &&
           name.ends_with(FolderCloudStore::EXTENSION);
}

}  // namespace

FolderCloudStore::FolderCloudStore(std::string folder, std::string deviceId, Clock clock)
    : folder_(std::move(folder)), deviceId_(std::move(deviceId)), clock_(clock ? std::move(clock) : Clock(&steadySeconds)) {}

// scan builds the same name to leave this file out. Under a different device id, the old file
// would be read as another device's.
std::string FolderCloudStore::ownFilePath() const { return (fs::path(folder_) / (deviceId_ + EXTENSION)).string(); }

// Merges two devices' values for one key; the order of the arguments does not matter. For the
// first-opened date, 700 and 500 give 500, and 0 and 500 give 500. For other keys, 3 and 7 give 7.
std::int64_t FolderCloudStore::combine(const std::string& key, std::int64_t a, std::int64_t b) {
    if (key == SceneController::FIRST_OPENED_AT) {
        // The earliest date wins; 0 (or less) means "not set".
        if (a > 0 && b > 0) return std::min(a, b);
        if (a > 0) return a;
        if (b > 0) return b;
    }
    return std::max(a, b);
}

// ---- the store ------------------------------------------------------------------

void FolderCloudStore::SetLong(const std::string& key, std::int64_t value) {
    auto it = own_.find(key);
    // Setting the same value again causes no file write.
    if (it != own_.end() && it->second == value) return;
    own_[key] = value;
    dirty_ = true;
}

std::int64_t FolderCloudStore::GetLong(const std::string& key) {
    // Starts empty instead of at 0, so that a lone negative value is returned as it is and not
    // merged with a 0 nobody stored.
    std::optional<std::int64_t> best;
    auto take = [&](std::int64_t v) { best = best ? combine(key, *best, v) : v; };
    if (auto it = own_.find(key); it != own_.end()) take(it->second);
    for (const auto& [name, file] : others_)
        if (auto it = file.values.find(key); it != file.values.end()) take(it->second);
    // The result can be higher than what this device last set: own 4 and another file's 9 give 9.
    return best.value_or(0);
}

void FolderCloudStore::RemoveKey(const std::string& key) {
    // Only this computer's file: the others' files are theirs to change.
    if (own_.erase(key) != 0) dirty_ = true;
}

void FolderCloudStore::Initialize() {
    initialized_ = true;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (ec) Log::warningf("FolderCloudStore: cannot create the cloud folder {}: {}", folder_, ec.message());
    // What this computer wrote in an earlier run (its own file is read only here).
    const fs::path own = ownFilePath();
    if (fs::exists(own, ec)) {
        // emplace leaves existing keys alone, which is what keeps the newer values. Loading does
        // not set dirty_, as these values are already on disk.
        if (auto values = readFile(own)) {
            // Values set before the start (the first-run reset) stay on top of the old file's.
            for (auto& [k, v] : *values) own_.emplace(k, v);
        }
    }
    const bool listed = scan();
    lastPoll_ = clock_();
    Log::messagef("FolderCloudStore: {} as device {}; {} other file(s)", folder_, deviceId_, others_.size());
    // Success means that the folder could be listed; a single file that was skipped does not make
    // it false.
    if (Synchronized) Synchronized(listed);
}

void FolderCloudStore::Update() {
    // A write replaces the whole file with own_, so writing before Initialize has loaded the
    // earlier run's values would lose them.
    if (!initialized_) return;
    // Several SetLong calls within a frame end up in one write.
    if (dirty_) writeOwn();
    if (clock_() - lastPoll_ >= POLL_INTERVAL) Poll();
}

void FolderCloudStore::Flush() {
    if (dirty_) writeOwn();
}

void FolderCloudStore::Poll() {
    // Set first, so that a failed listing also waits a full interval before the next try.
    lastPoll_ = clock_();
    // A sync tool or the player removed this computer's file: write it again.
    std::error_code ec;
    // Only marks the file; the write follows in the next Update or Flush. With nothing stored, a
    // missing file is normal.
    if (!own_.empty() && !fs::exists(ownFilePath(), ec)) dirty_ = true;
    // Taken before scan, which changes others_ in place.
    const Values before = othersCombined();
    // A failed listing leaves others_ as it was, so there is nothing to compare.
    if (!scan()) return;
    const Values after = othersCombined();
    std::vector<std::string> changed;
    std::set<std::string> keys;
    for (const auto& [k, v] : before) keys.insert(k);
    for (const auto& [k, v] : after) keys.insert(k);
    // Compares merged values, not single files: with 5 and 9 in two files, 5 becoming 7 still
    // merges to 9 and is not reported, while 9 becoming 12 is. Keys that appear or vanish count as
    // changed. This device's own value plays no part.
    for (const std::string& k : keys) {
        auto b = before.find(k), a = after.find(k);
        const bool same = b != before.end() && a != after.end() && b->second == a->second;
        if (!same) changed.push_back(k);
    }
    if (!changed.empty() && ChangedExternally) ChangedExternally(ChangeReason::ServerChange, changed);
}

// ---- files ----------------------------------------------------------------------

bool FolderCloudStore::scan() {
    std::error_code ec;
    fs::directory_iterator it(folder_, ec);
    if (ec) {
        Log::warningf("FolderCloudStore: cannot list the cloud folder {}: {}", folder_, ec.message());
        return false;
    }
    const std::string ownName = deviceId_ + EXTENSION;
    std::set<std::string> present;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        // own_ in memory is the current state of this device, so its file is not read back here.
        if (name == ownName || !isStoreFileName(name) || !entry.is_regular_file(ec)) continue;
        // Recorded before the attribute checks, so a file whose time or size cannot be read for
        // the moment keeps its old entry in the cleanup below.
        present.insert(name);
        const auto modified = entry.last_write_time(ec);
        if (ec) continue;
        const auto size = entry.file_size(ec);
        if (ec) continue;
        auto seen = others_.find(name);
        // Same time and size as at the last look: the file is not read again, which keeps regular
        // polling cheap.
        if (seen != others_.end() && seen->second.modified == modified && seen->second.size == size) continue;
        SeenFile file{modified, size, {}};
        if (auto values = readFile(entry.path())) file.values = std::move(*values);
        else if (seen != others_.end()) file.values = seen->second.values;  // keep what it held until it reads again
        // The new time and size are stored even when reading failed, so a broken file is not
        // parsed and warned about at each poll, only after it changes.
        others_[name] = std::move(file);
    }
    // A file that went away no longer counts.
    for (auto i = others_.begin(); i != others_.end();) i = present.count(i->first) ? std::next(i) : others_.erase(i);
    return true;
}

FolderCloudStore::Values FolderCloudStore::othersCombined() const {
    Values out;
    for (const auto& [name, file] : others_)
        for (const auto& [k, v] : file.values) {
            // The first file holding a key supplies the value; later ones are merged into it.
            auto [it, inserted] = out.emplace(k, v);
            if (!inserted) it->second = combine(k, it->second, v);
        }
    return out;
}

// Errors in the file's structure reject it whole and fill problem; a value that is not a whole
// number costs only its own key, which goes to skipped when the caller passes a list.
std::optional<FolderCloudStore::Values> FolderCloudStore::Parse(const std::string& text, std::string& problem,
                                                                std::vector<std::string>* skipped) {
    // The false turns exceptions off: bad input comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        problem = "it is not JSON";
        return std::nullopt;
    }
    const auto format = doc.is_object() ? doc.find("format") : doc.end();
    if (!doc.is_object() || format == doc.end() || !format->is_string() || format->get<std::string>() != FORMAT) {
        problem = std::string("it is not a store file (no \"format\": \"") + FORMAT + "\")";
        return std::nullopt;
    }
    // The device entry may be absent, but if present it must be a string.
    if (const auto device = doc.find("device"); device != doc.end() && !device->is_string()) {
        problem = "\"device\" is not a text";
        return std::nullopt;
    }
    const auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) {
        problem = "\"values\" is not an object";
        return std::nullopt;
    }
    if (values->size() > MAX_VALUES) {
        problem = "it holds " + std::to_string(values->size()) + " values; the limit is " + std::to_string(MAX_VALUES);
        return std::nullopt;
    }
    Values out;
    for (const auto& [k, v] : values->items()) {
        // An unsigned number above the 64-bit signed range would wrap to a negative one.
        const bool whole =
            v.is_number_integer() &&
            (!v.is_number_unsigned() ||
             v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()));
        // 9223372036854775807 is kept and 9223372036854775808 skipped; 3.0 is skipped as well,
        // because JSON parsing makes it a floating-point number.
        if (whole) out[k] = v.get<std::int64_t>();
        else if (skipped) skipped->push_back(k);
    }
    return out;
}

// Returns nullopt for a file that is gone, unreadable or malformed; scan then falls back on the
// values it already had. Only the last two are logged, since a file may vanish between listing and
// reading.
std::optional<FolderCloudStore::Values> FolderCloudStore::readFile(const fs::path& path) {
    const FileRead::Result file = FileRead::read(path.string(), MAX_FILE_BYTES);
    if (file.status == FileRead::Status::Missing) return std::nullopt;  // gone meanwhile
    if (!file.ok()) {
        Log::warningf("FolderCloudStore: skipping {}", FileRead::describe(path.string(), file));
        return std::nullopt;
    }
    std::string problem;
    std::vector<std::string> skipped;
    auto values = Parse(file.text, problem, &skipped);
    if (!values) {
        Log::warningf("FolderCloudStore: skipping {}: {}", path.string(), problem);
        return std::nullopt;
    }
    if (!skipped.empty())
        Log::warningf("FolderCloudStore: {}: {} value(s) are not whole numbers and were skipped (the first: \"{}\")",
                      path.string(), skipped.size(), skipped.front());
    return values;
}

void FolderCloudStore::writeOwn() {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [k, v] : own_) values[k] = v;
    const nlohmann::json doc = {{"format", FORMAT}, {"device", deviceId_}, {"values", values}};
    const std::string text = doc.dump(1) + "\n";
    try {
        AtomicFile::Write(ownFilePath(), std::vector<std::uint8_t>(text.begin(), text.end()));
        // Reached only when Write did not throw, so a failed write stays dirty.
        dirty_ = false;
    } catch (const std::exception& e) {
        // Kept pending: the next frame tries again (warned once until a write succeeds).
        if (!writeFailed_) Log::warningf("FolderCloudStore: cannot write {}: {}", ownFilePath(), e.what());
        writeFailed_ = true;
        return;
    }
    // Arms the warning again for the next failure after a success.
    writeFailed_ = false;
}

// ---- setting --------------------------------------------------------------------

std::optional<std::string> FolderCloudStore::ChosenFolder(const std::optional<std::string>& commandLine) {
    // A folder given on the command line replaces the stored setting and is saved for later runs;
    // without one the stored setting applies.
    if (commandLine) {
        // Remembered as an absolute path: later runs may start in another working directory.
        std::error_code ec;
        // An empty argument is stored as empty, which clears the setting and makes this return
        // nullopt. If the absolute path cannot be worked out, the argument is stored as given.
        const std::string absolute = commandLine->empty() ? "" : fs::absolute(*commandLine, ec).string();
        PlayerPrefsWrapper::SetString(SETTINGS_CLOUD_DIR, ec ? *commandLine : absolute);
        PlayerPrefsWrapper::Save();
    }
    const std::string dir = PlayerPrefsWrapper::GetString(SETTINGS_CLOUD_DIR, "");
    if (dir.empty()) return std::nullopt;
    return dir;
}

// Registers the store but does not start it: Initialize still has to be called before Update does
// anything. The caller shares ownership with the registry.
std::shared_ptr<FolderCloudStore> FolderCloudStore::Install(const std::string& folder) {
    auto store = std::make_shared<FolderCloudStore>(folder, DeviceId::Get(DataDirectory::Get()));
    CloudKeyValueStore::SetInstance(store);
    return store;
}
