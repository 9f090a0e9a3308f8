#include "progress/StandaloneDataHelper.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataDirectory.h"
#include "progress/ConsoleHelper.h"
#include "progress/PlayerPrefsWrapper.h"

void StandaloneDataHelper::Initialize() {
    directory = DataDirectory::Get();
    PlayerPrefsWrapper::OnSave = &StandaloneDataHelper::WriteData;
}

void StandaloneDataHelper::WriteData() { writeAsSoonAsPossible = true; }

void StandaloneDataHelper::Update() {
    if (readAsSoonAsPossible) {
        LoadLocalData();
        ConsoleHelper::Raise(ConsoleHelper::OnGameLoaded);
        readAsSoonAsPossible = false;
    } else if (writeAsSoonAsPossible) {
        writeAsSoonAsPossible = false;
        SaveLocalData();
    }
}

std::string StandaloneDataHelper::SaveFilePath() {
    return (std::filesystem::path(directory) / fmt::format("{0}.{1}", SaveFileName, LocalExtension)).string();
}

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
    return AtomicFile::Read(saveFile);
}

void StandaloneDataHelper::SaveToFile(const std::string& saveFile) {
    const std::vector<std::uint8_t> bytes = PlayerPrefsWrapper::GetBinary();  // before touching the file
    AtomicFile::Write(saveFile, bytes);
}

void StandaloneDataHelper::LoadLocalData() {
    if (!EnsureDirectory(directory)) return;
    const std::string path = SaveFilePath();
    try {
        auto bytes = LoadFromFile(path);
        if (!bytes) {
            Log::message("LoadLocalData: No local data found.");
            return;
        }
        Log::message(fmt::format("LoadLocalData: Read data of size {}", bytes->size()));
        if (!PlayerPrefsWrapper::SetBinary(*bytes, false)) {
            // The next write replaces the file with what could be merged; keep
            // the original so nothing beyond the damage is lost for good.
            const std::string keep = path + UnreadableSuffix;
            try {
                AtomicFile::Write(keep, *bytes);
                Log::message("LoadLocalData: The unreadable save was kept as " + keep);
            } catch (const std::exception& e) {
                Log::error(std::string("LoadLocalData: Could not keep the unreadable save: ") + e.what());
            }
        }
    } catch (const std::exception& e) {
        Log::error(std::string("LoadLocalData: Exception! ") + e.what());
    }
}

void StandaloneDataHelper::SaveLocalData() {
    if (!EnsureDirectory(directory)) return;
    try {
        SaveToFile(SaveFilePath());
        Log::message("SaveLocalData: Succeeded");
    } catch (const std::exception& e) {
        Log::error(std::string("SaveLocalData: Exception! ") + e.what());
    }
}

void StandaloneDataHelper::FlushPendingWrite() {
    if (!writeAsSoonAsPossible) return;
    if (readAsSoonAsPossible) {
        // Never loaded: merge the file first, or the write would drop its content.
        LoadLocalData();
        readAsSoonAsPossible = false;
    }
    writeAsSoonAsPossible = false;
    SaveLocalData();
}

void StandaloneDataHelper::ResetForTests() {
    directory.clear();
    readAsSoonAsPossible = true;
    writeAsSoonAsPossible = false;
    PlayerPrefsWrapper::OnSave = nullptr;
}

void StandaloneHelper::OnGameStart() { StandaloneDataHelper::Initialize(); }
void StandaloneHelper::Update() { StandaloneDataHelper::Update(); }
void StandaloneHelper::OnGameEnd() { StandaloneDataHelper::FlushPendingWrite(); }
