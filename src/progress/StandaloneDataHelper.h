#pragma once
// The desktop save file: the whole preference store (wrapper mode) as one
// snapshot in <data directory>/PellimoreSave.local. Loaded on the first frame
// (merged with the registered merge types, then ConsoleHelper.OnGameLoaded is
// raised), rewritten on the frame after each save of the store: at most one
// load or one write per frame, any number of save requests in a frame give one
// write. The file is replaced crash-safely (temporary file, sync, rename). A
// file that cannot be read to its end is merged as far as it goes and kept
// beside the save as PellimoreSave.local.unreadable before the next write
// replaces it. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class StandaloneDataHelper {
public:
    static constexpr const char* LocalExtension = "local";
    static constexpr const char* SaveFileName = "PellimoreSave";
    static constexpr const char* UnreadableSuffix = ".unreadable";

    /// The persistent data directory, set by Initialize.
    static inline std::string directory;
    static inline bool readAsSoonAsPossible = true;
    static inline bool writeAsSoonAsPossible = false;

    /// directory = the data directory; the store's OnSave = WriteData.
    static void Initialize();
    /// Every frame: the pending load, else the pending write.
    static void Update();
    /// Requests a write on the next Update.
    static void WriteData();
    static void LoadLocalData();
    static void SaveLocalData();
    /// Creates the directory when missing; logs "Ensure directory failed!" and returns false on error.
    static bool EnsureDirectory(const std::string& dir);
    /// The file's bytes, or nullopt when it does not exist. Throws on read errors.
    static std::optional<std::vector<std::uint8_t>> LoadFromFile(const std::string& saveFile);
    /// Builds the snapshot first, then replaces the file with it. Throws on errors
    /// (the old file is then untouched).
    static void SaveToFile(const std::string& saveFile);
    /// directory / "PellimoreSave.local".
    static std::string SaveFilePath();
    /// At quit: writes a save requested since the last write (loading the file
    /// first if that has not happened), so the last frame's progress is kept.
    static void FlushPendingWrite();

    /// Back to the state at program start (tests).
    static void ResetForTests();
};

/// The desktop build's entry points of the save file.
class StandaloneHelper {
public:
    /// Once at program start, after ConsoleHelper::SetUpMergeTypes.
    static void OnGameStart();
    /// Every frame.
    static void Update();
    /// When the application quits.
    static void OnGameEnd();
};
