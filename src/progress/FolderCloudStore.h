#pragma once
// The desktop cloud key-value store: a folder that the player shares between
// computers with any file-sync tool. Each computer writes only its own file,
// "<device id>.json", replaced atomically (temporary file, sync, rename), and
// reads every other "*.json" file in the folder — conflict copies that sync
// tools leave beside a file ("<id>.sync-conflict-….json", "<id> (1).json")
// are read like any other. A file holds
//   {"format": "pellimore cloud 1", "device": "<id>", "values": {"ls_2": 3, …}}
//
// A key's value is the best over all files: the earliest positive date for
// the first-opened date, the largest value for every other key — the same
// rule the progress merge applies, so files that disagree never lose progress.
//
// Writes are gathered and written on the next Update (once per frame) or by
// Flush. Update looks at the folder every POLL_INTERVAL seconds of real time;
// when another computer's values changed it raises ChangedExternally with the
// changed keys. Initialize reads the folder and raises Synchronized. A file
// that cannot be read or parsed is skipped with one warning naming it (until
// it changes). Main thread only.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "progress/CloudKeyValueStore.h"

class FolderCloudStore final : public CloudKeyValueStore {
public:
    /// Seconds of real time between two looks at the folder: another
    /// computer's change is noticed within this (well inside 2 s).
    static constexpr double POLL_INTERVAL = 1.0;
    /// A file larger than this (bytes) is not a store file: skipped.
    static constexpr std::uintmax_t MAX_FILE_BYTES = 1u << 20;
    /// A file with more values than this is not a store file: the game keeps
    /// a few hundred keys (stars and times of 155 levels, statistics).
    static constexpr std::size_t MAX_VALUES = 10000;
    static constexpr const char* FORMAT = "pellimore cloud 1";
    static constexpr const char* EXTENSION = ".json";
    /// Preference key that remembers the folder ("" or absent: no cloud folder).
    static constexpr const char* SETTINGS_CLOUD_DIR = "s_cloud_dir";

    /// Seconds on a steady clock (tests pass their own).
    using Clock = std::function<double()>;

    FolderCloudStore(std::string folder, std::string deviceId, Clock clock = {});

    void SetLong(const std::string& key, std::int64_t value) override;
    std::int64_t GetLong(const std::string& key) override;
    void RemoveKey(const std::string& key) override;
    void Initialize() override;
    void Update() override;
    void Flush() override;

    /// Looks at the folder now (Update does so every POLL_INTERVAL).
    void Poll();
    const std::string& folder() const { return folder_; }
    /// This computer's file.
    std::string ownFilePath() const;

    using Values = std::map<std::string, std::int64_t>;
    /// The values of a store file's text, or nullopt with problem set ("\"values\"
    /// is not an object", …). A value that is not a whole number in 64 bits is
    /// skipped and named in skipped (the rest of the file still counts).
    static std::optional<Values> Parse(const std::string& text, std::string& problem,
                                       std::vector<std::string>* skipped = nullptr);

    /// The folder to use: commandLine when given (remembered under
    /// SETTINGS_CLOUD_DIR; "" forgets it), else the remembered one. nullopt:
    /// no cloud folder.
    static std::optional<std::string> ChosenFolder(const std::optional<std::string>& commandLine);
    /// Registers a FolderCloudStore for folder with this computer's id from
    /// the data directory. Does not initialise it.
    static std::shared_ptr<FolderCloudStore> Install(const std::string& folder);

private:
    struct SeenFile {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        std::map<std::string, std::int64_t> values;
    };
    /// Reads every other file whose date or size changed; returns whether the folder could be listed.
    bool scan();
    /// The values of the other files, combined key by key.
    Values othersCombined() const;
    /// nullopt (warned once per version of the file) when it is not a store file.
    std::optional<Values> readFile(const std::filesystem::path& path);
    void writeOwn();
    static std::int64_t combine(const std::string& key, std::int64_t a, std::int64_t b);

    std::string folder_;
    std::string deviceId_;
    Clock clock_;
    Values own_;
    std::map<std::string, SeenFile> others_;  ///< by file name
    bool dirty_ = false;
    bool writeFailed_ = false;
    bool initialized_ = false;
    double lastPoll_ = 0.0;
};
