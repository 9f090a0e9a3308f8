#include "progress/StandaloneDataHelper.h"

#include <chrono>
#include <ctime>
#include <filesystem>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/FileLock.h"
#include "platform/prefs/WriteBehindFile.h"
#include "progress/ConsoleHelper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SaveStatus.h"

namespace {

struct SaveState {
    FileLock lock;
    std::string disabledReason;  ///< non-empty: this run never writes the save
    bool lastWriteFailed = false;  ///< the player has been told; tell again only after a success
    /// The frames' saves: written, synced and renamed off the main thread.
    WriteBehindFile writer{[](const std::string& path, const std::vector<std::uint8_t>& bytes) {
        StandaloneDataHelper::writeFile(path, bytes);
    }};
};

SaveState& saveState() {
    static SaveState s;
    return s;
}

bool reportFinishedWrites();

/// Saving is off for the rest of the run; the player is told why.
void disableSaving(const std::string& reason) {
    SaveState& s = saveState();
    if (!s.disabledReason.empty()) return;
    s.disabledReason = reason;
    Log::warning("LoadLocalData: " + reason + "; progress will not be saved this run");
    SaveStatus::Report(reason + ". Progress will not be saved until this is fixed.", SaveStatus::Kind::SavingOff);
}

/// "<save>.damaged-20261225-061503", or with "-2", "-3", … when that name is taken.
std::string damagedCopyPath(const std::string& savePath) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    ::gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
    const std::string base = savePath + StandaloneDataHelper::DamagedSuffix + stamp;
    std::string path = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found; ++n)
        path = fmt::format("{}-{}", base, n);
    return path;
}

}  // namespace

void StandaloneDataHelper::Initialize() {
    directory = DataDirectory::Get();
    PlayerPrefsWrapper::OnSave = &StandaloneDataHelper::WriteData;
}

void StandaloneDataHelper::WriteData() { writeAsSoonAsPossible = true; }

void StandaloneDataHelper::Update() {
    reportFinishedWrites();
    if (readAsSoonAsPossible) {
        LoadLocalData();
        ConsoleHelper::Raise(ConsoleHelper::OnGameLoaded);
        readAsSoonAsPossible = false;
    } else if (writeAsSoonAsPossible) {
        writeAsSoonAsPossible = false;
        StartSave();
    }
}

std::string StandaloneDataHelper::SaveFilePath() {
    return (std::filesystem::path(directory) / fmt::format("{0}.{1}", SaveFileName, LocalExtension)).string();
}

const std::string& StandaloneDataHelper::SavingDisabledReason() { return saveState().disabledReason; }

bool StandaloneDataHelper::EnsureDirectory(const std::string& dir) {
    try {
        if (dir.empty()) throw std::runtime_error("no data directory");
        std::filesystem::create_directories(dir);
        if (!std::filesystem::is_directory(dir)) throw std::runtime_error(dir + " is not a directory");
        return true;
    } catch (const std::exception& e) {
        Log::error(std::string("Ensure directory failed! ") + e.what());
        return false;
    }
}

std::optional<std::vector<std::uint8_t>> StandaloneDataHelper::LoadFromFile(const std::string& saveFile) {
    return AtomicFile::Read(saveFile, MAX_SAVE_BYTES);
}

void StandaloneDataHelper::SaveToFile(const std::string& saveFile) {
    const std::vector<std::uint8_t> bytes = PlayerPrefsWrapper::GetBinary();  // before touching the file
    writeFile(saveFile, bytes);
}

void StandaloneDataHelper::LoadLocalData() {
    SaveState& s = saveState();
    if (!EnsureDirectory(directory)) {
        disableSaving("The data directory " + directory + " cannot be used");
        return;
    }
    const std::string path = SaveFilePath();
    std::string problem;
    if (!s.lock.held() && !s.lock.acquire(path + LockSuffix, problem)) {
        // Still read the save: the player sees their progress, only this game cannot write it.
        disableSaving(problem);
    } else {
        // Only the lock holder writes, so temporary files still there were left by a killed writer.
        AtomicFile::RemoveStaleTemporaries(path);
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    try {
        bytes = LoadFromFile(path);
    } catch (const std::exception& e) {
        Log::error(std::string("LoadLocalData: Exception! ") + e.what());
        disableSaving(std::string("Your save cannot be read: ") + e.what());  // the message names the file
        return;
    }
    if (!bytes) {
        Log::message("LoadLocalData: No local data found.");
        return;
    }
    Log::message(fmt::format("LoadLocalData: Read data of size {}", bytes->size()));
    if (PlayerPrefsWrapper::SetBinary(*bytes, false)) return;
    // The next write replaces the file with what could be merged; keep the
    // original under a name of its own so nothing beyond the damage is lost.
    const std::string keep = damagedCopyPath(path);
    try {
        AtomicFile::Write(keep, *bytes);
        Log::warning("LoadLocalData: The damaged save was kept as " + keep);
        SaveStatus::Report("Your save was damaged: what could be read is kept, and the original was copied to " + keep,
                           SaveStatus::Kind::Notice);
    } catch (const std::exception& e) {
        Log::error(std::string("LoadLocalData: Could not keep the damaged save: ") + e.what());
        disableSaving("Your save " + path + " is damaged and no copy of it could be made (" + e.what() + ")");
    }
}

namespace {

/// The checks and the snapshot of a save, on the main thread: the bytes to
/// write, or nullopt with the problem (or with saving off, problem empty).
std::optional<std::vector<std::uint8_t>> prepareSave(std::string& problem) {
    SaveState& s = saveState();
    if (!s.disabledReason.empty()) {
        Log::warning("SaveLocalData: Skipped: " + s.disabledReason);
        return std::nullopt;
    }
    if (!StandaloneDataHelper::EnsureDirectory(StandaloneDataHelper::directory)) {
        problem = "the data directory " + StandaloneDataHelper::directory + " cannot be used";
        return std::nullopt;
    }
    if (!s.lock.held() && !s.lock.acquire(StandaloneDataHelper::SaveFilePath() + StandaloneDataHelper::LockSuffix, problem)) {
        return std::nullopt;  // saved before any load (a headless run): the lock is taken here
    }
    try {
        return PlayerPrefsWrapper::GetBinary();
    } catch (const std::exception& e) {
        Log::error(std::string("SaveLocalData: Exception! ") + e.what());
        problem = e.what();
        return std::nullopt;
    }
}

/// A write's outcome, logged and told to the player (a failure once, until one succeeds).
void reportSave(bool written, const std::string& problem) {
    SaveState& s = saveState();
    if (written) {
        Log::message("SaveLocalData: Succeeded");
        s.lastWriteFailed = false;
        SaveStatus::SaveSucceeded();
        return;
    }
    if (!s.lastWriteFailed) {
        s.lastWriteFailed = true;
        SaveStatus::Report("Progress could not be saved (" + problem + "). It will be tried again at the next save.",
                           SaveStatus::Kind::WriteFailed);
    }
}

/// Reports the writer's finished writes; false when the last of them failed.
bool reportFinishedWrites() {
    bool lastOk = true;
    for (const WriteBehindFile::Outcome& o : saveState().writer.takeOutcomes()) {
        if (!o.ok) Log::error("SaveLocalData: Exception! " + o.error);
        reportSave(o.ok, o.error);
        lastOk = o.ok;
    }
    return lastOk;
}

}  // namespace

bool StandaloneDataHelper::StartSave() {
    std::string problem;
    std::optional<std::vector<std::uint8_t>> bytes = prepareSave(problem);
    if (!bytes) {
        if (saveState().disabledReason.empty()) reportSave(false, problem);
        return false;
    }
    saveState().writer.submit(SaveFilePath(), std::move(*bytes));
    return true;
}

bool StandaloneDataHelper::SaveLocalData() {
    WaitForWrites();  // an older write never lands over this one
    std::string problem;
    std::optional<std::vector<std::uint8_t>> bytes = prepareSave(problem);
    if (!bytes) {
        if (saveState().disabledReason.empty()) reportSave(false, problem);
        return false;
    }
    try {
        writeFile(SaveFilePath(), *bytes);
    } catch (const std::exception& e) {
        Log::error(std::string("SaveLocalData: Exception! ") + e.what());
        reportSave(false, e.what());
        return false;
    }
    reportSave(true, "");
    return true;
}

bool StandaloneDataHelper::WaitForWrites() {
    saveState().writer.wait();
    return reportFinishedWrites();
}

bool StandaloneDataHelper::FlushPendingWrite() {
    if (!writeAsSoonAsPossible) return WaitForWrites();
    if (readAsSoonAsPossible) {
        // Never loaded: merge the file first, or the write would drop its content.
        LoadLocalData();
        readAsSoonAsPossible = false;
    }
    writeAsSoonAsPossible = false;
    return SaveLocalData();
}

void StandaloneDataHelper::ResetForTests() {
    saveState().writer.wait();
    saveState().writer.takeOutcomes();
    writeFile = &AtomicFile::Write;
    directory.clear();
    readAsSoonAsPossible = true;
    writeAsSoonAsPossible = false;
    PlayerPrefsWrapper::OnSave = nullptr;
    saveState().lock.release();
    saveState().disabledReason.clear();
    saveState().lastWriteFailed = false;
    SaveStatus::ResetForTests();
}

void StandaloneHelper::OnGameStart() { StandaloneDataHelper::Initialize(); }
void StandaloneHelper::Update() { StandaloneDataHelper::Update(); }
void StandaloneHelper::OnGameEnd() { StandaloneDataHelper::FlushPendingWrite(); }

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration standaloneDataHelperStatics("StandaloneDataHelper", &StandaloneDataHelper::ResetForTests);
}  // namespace
