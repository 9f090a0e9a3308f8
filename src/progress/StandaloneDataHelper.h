#pragma once
// The desktop save file: the whole preference store (wrapper mode) as one
// snapshot in <data directory>/PellimoreSave.local. Loaded on the first frame
// (merged with the registered merge types, then ConsoleHelper.OnGameLoaded is
// raised), rewritten on the frame after each save of the store: at most one
// load or one write request per frame, any number of save requests in a frame
// give one write. The frame takes the snapshot (a fraction of a millisecond);
// a writer thread replaces the file crash-safely (temporary file, sync, rename,
// sync of the directory), so no frame waits for the disk. A request made while
// a write runs replaces any request still waiting: the last one is always
// written. Outcomes are reported on the main thread at the next frame, and
// quitting (FlushPendingWrite) waits for the writer.
//
// Nothing the player made is ever lost to a write:
//  - a save that exists but cannot be read at all (no permission, too large,
//    not a regular file) is never overwritten: the run plays on in memory and
//    the player is told (SaveStatus) that progress will not be saved;
//  - a save that can be read only in part is merged as far as it goes and a
//    copy is kept beside it as PellimoreSave.local.damaged-YYYYMMDD-HHMMSS (a
//    new name each time) before the next write replaces it; when no copy can be
//    made, saving stays off;
//  - one game at a time saves into a data directory: the first takes the lock
//    file PellimoreSave.local.lock, a second one is told it cannot save;
//  - a failed write is logged and told to the player once, until one succeeds.
// Main thread only (the writer thread runs writeFile alone).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/AtomicFile.h"

class StandaloneDataHelper {
public:
    static constexpr const char* LocalExtension = "local";
    static constexpr const char* SaveFileName = "PellimoreSave";
    /// The copy of a damaged save: "<save>.damaged-YYYYMMDD-HHMMSS".
    static constexpr const char* DamagedSuffix = ".damaged-";
    static constexpr const char* LockSuffix = ".lock";
    /// The largest save the game reads (and the save tool writes), in bytes: a
    /// few hundred keys take a few KiB, 65,535 entries per section of long keys
    /// stay far below it.
    static constexpr std::uintmax_t MAX_SAVE_BYTES = 64u << 20;

    /// The persistent data directory, set by Initialize.
    static inline std::string directory;
    static inline bool readAsSoonAsPossible = true;
    static inline bool writeAsSoonAsPossible = false;

    /// directory = the data directory; the store's OnSave = WriteData.
    static void Initialize();
    /// Every frame: reports the writes finished since, then the pending load,
    /// else starts the pending write.
    static void Update();
    /// Requests a write on the next Update.
    static void WriteData();
    static void LoadLocalData();
    /// Snapshot now, written by the writer thread; false (logged, and told to
    /// the player the first time) when it cannot even start. Never waits for the disk.
    static bool StartSave();
    /// Snapshot and write now on this thread, after the writer's writes; false
    /// (logged, and told to the player the first time) when nothing was written.
    static bool SaveLocalData();
    /// Blocks until the writer is idle and reports its finished writes; false
    /// when the last of them failed.
    static bool WaitForWrites();
    /// Replaces a file crash-safely (AtomicFile::Write; tests slow it down or make it fail).
    static inline std::function<void(const std::string&, const std::vector<std::uint8_t>&)> writeFile = &AtomicFile::Write;
    /// Creates the directory when missing; logs "Ensure directory failed!" and returns false on error.
    static bool EnsureDirectory(const std::string& dir);
    /// Why this run cannot save ("" when it can): the reason told to the player.
    static const std::string& SavingDisabledReason();
    /// The file's bytes, or nullopt when it does not exist. Throws on read errors
    /// and for a file that is not regular or larger than MAX_SAVE_BYTES.
    static std::optional<std::vector<std::uint8_t>> LoadFromFile(const std::string& saveFile);
    /// Builds the snapshot first, then replaces the file with it. Throws on errors
    /// (the old file is then untouched).
    static void SaveToFile(const std::string& saveFile);
    /// directory / "PellimoreSave.local".
    static std::string SaveFilePath();
    /// At quit: writes a save requested since the last write (loading the file
    /// first if that has not happened), so the last frame's progress is kept,
    /// after waiting for the writer thread. false when the last write failed.
    static bool FlushPendingWrite();

    /// Back to the state at program start, lock released, writer idle (tests).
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
