#pragma once
// The one door to the game's persistent key/value data. Two modes, fixed per
// build at program start (SetUseWrapper):
//  - pass-through (phone builds): every call goes to the engine's PlayerPrefs;
//    the value tables below stay empty.
//  - wrapper (desktop builds): values live in the tables here, which the save
//    file stores as a snapshot (GetBinary / SetBinary). Every SetX stamps the
//    key's record time (UTC ticks); Save() raises OnSave.
// A merge type per key says how an imported snapshot value is reconciled with
// the stored one. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "progress/OrderedMap.h"

class PlayerPrefsWrapper {
public:
    enum MergeType : int {
        Override = 0,                                     ///< the imported value replaces
        IgnoreWhenImportingFromNetworkElseOverride = 1,   ///< other devices' values are ignored
        TakeSmallest = 2,
        TakeLargest = 3,
        TakeNewest = 4,   ///< the later record time wins
        TakeOldest = 5,   ///< the earlier record time wins
    };

    using RecordTimes = OrderedMap<std::int64_t>;

    // Facade.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int value);
    /// In wrapper mode a value a save cannot hold (NaN, infinite, beyond ±7.9E+28)
    /// is refused with a warning: storing it would make every later save fail.
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Removes every stored value, settings included (and, in wrapper mode, the record times).
    static void DeleteAll();
    /// Pass-through: writes the engine's preferences. Wrapper: raises OnSave.
    static void Save();

    static bool UseWrapper();
    /// Chooses the mode; called once at program start, before any value is stored.
    static void SetUseWrapper(bool useWrapper);

    // Merge-type registry.
    static void SetMergeType(const std::string& key, MergeType mergeType);
    /// Override for a key without an entry.
    static MergeType GetMergeType(const std::string& key);

    // Record times (ticks, UTC).
    static void SetTime(const std::string& key);
    static void SetTime(const std::string& key, std::int64_t time);
    static std::int64_t GetTime(const std::string& key, std::int64_t defaultReturnValue, const RecordTimes& times);

    // Snapshots.
    /// The snapshot of AllRecordTimes, AllStrings, AllInts and AllFloats. Throws
    /// std::overflow_error for a float a decimal cannot hold and std::length_error
    /// for a section above 65,535 entries.
    static std::vector<std::uint8_t> GetBinary();
    /// Merges a snapshot entry by entry with each key's merge type. Never throws:
    /// an error ends the import (entries merged before it stay), is logged as
    /// "Exception while loading binary: <message>  <where>" and false is returned.
    static bool SetBinary(const std::vector<std::uint8_t>& data, bool importingFromNetwork = false);
    static bool SetBinary(const std::uint8_t* data, std::size_t size, bool importingFromNetwork = false);

    static void MergeString(const std::string& key, const std::string& importedValue, const RecordTimes& importedTimes,
                            bool importingFromNetwork);
    static void MergeInt(const std::string& key, int importedValue, const RecordTimes& importedTimes,
                         bool importingFromNetwork);
    static void MergeFloat(const std::string& key, float importedValue, const RecordTimes& importedTimes,
                           bool importingFromNetwork);

    /// Raised by Save() in wrapper mode; the desktop save file hooks itself here.
    static inline std::function<void()> OnSave;

    static const OrderedMap<std::string>& AllStrings();
    static const OrderedMap<int>& AllInts();
    static const OrderedMap<float>& AllFloats();
    static const RecordTimes& AllRecordTimes();

    /// Empty tables, no merge types, no OnSave, pass-through mode (tests).
    static void ResetForTests();
};
