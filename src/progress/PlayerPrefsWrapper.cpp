/*
 * Routes preference calls either to PlayerPrefs or to in-memory tables, chosen by one mode flag,
 * and merges imported values into those tables. In wrapper mode, a successful set also stamps the
 * key with the current UTC time. Each merge looks up the key's merge type, compares the import
 * with the local value or record time, and writes through the normal setter. It then overwrites
 * the fresh stamp, so the order of value first and time second matters throughout.
 */
#include "progress/PlayerPrefsWrapper.h"

#include <cmath>
#include <limits>
#include <map>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/DateTicks.h"
#include "progress/Decimal.h"

namespace {

// The three value tables are independent: setting a key as an int does not remove a float or
// string under the same name. The times table has one entry per key name, shared by all three.
struct Store {
    bool useWrapper = false;
    OrderedMap<std::string> strings;
    OrderedMap<int> ints;
    OrderedMap<float> floats;
    PlayerPrefsWrapper::RecordTimes times;
    std::map<std::string, PlayerPrefsWrapper::MergeType> mergeTypes;
};

Store& store() {
    static Store s;
    return s;
}

// Stands for a missing time under TakeOldest, so an undated value counts as newer than a dated
// one.
constexpr std::int64_t LARGEST_TIME = std::numeric_limits<std::int64_t>::max();

/// The replace of the merge rules: value through the facade, then the record
/// time from the import, else the key's time before this replace, else 0.
template <class Setter>
void replace(const std::string& key, const PlayerPrefsWrapper::RecordTimes& importedTimes, Setter setValue) {
    // The old time must be copied out before setValue, which stamps the key with the present and
    // may move the table's entries, leaving this pointer invalid.
    const std::int64_t* before = store().times.find(key);
    const std::int64_t previous = before ? *before : 0;
    const bool hadTime = before != nullptr;
    setValue();
    const std::int64_t* imported = importedTimes.find(key);
    // Replaces the stamp that setValue just made, so a merge does not look like a new local
    // change. If the key had time 100 and the import carries none, it goes back to 100; a key with
    // no time at all gets 0.
    PlayerPrefsWrapper::SetTime(key, imported ? *imported : (hadTime ? previous : 0));
}

/// TakeNewest / TakeOldest for any type; returns true when it replaced.
template <class Setter>
void mergeByTime(PlayerPrefsWrapper::MergeType m, const std::string& key,
                 const PlayerPrefsWrapper::RecordTimes& importedTimes, Setter setValue) {
    const auto& local = store().times;
    if (m == PlayerPrefsWrapper::TakeNewest) {
        // A missing time counts as 0, the oldest. On a tie the local value stays: with local time
        // 100, an import at 100 is ignored and one at 150 replaces the value and sets the time to
        // 150.
        std::int64_t ti = PlayerPrefsWrapper::GetTime(key, 0, importedTimes);
        std::int64_t tl = PlayerPrefsWrapper::GetTime(key, 0, local);
        if (tl >= ti) return;
        setValue();
        PlayerPrefsWrapper::SetTime(key, ti);
    } else {
        // A missing time counts as the latest possible, so with a local time of 100 an import at
        // 50 wins and an undated one loses. Two undated values tie, and the local one stays.
        std::int64_t ti = PlayerPrefsWrapper::GetTime(key, LARGEST_TIME, importedTimes);
        std::int64_t tl = PlayerPrefsWrapper::GetTime(key, LARGEST_TIME, local);
        if (ti >= tl) return;
        setValue();
        PlayerPrefsWrapper::SetTime(key, ti);
    }
}

// The limit is the largest value of a 96-bit decimal. As a float it rounds up to 2^96, so the
// strict comparison is needed to keep that value out.
bool fitsDecimal(float v) { return std::isfinite(v) && std::fabs(v) < 7.9228162514264337593543950335e28f; }

}  // namespace

// ---- facade -----------------------------------------------------------------

int PlayerPrefsWrapper::GetInt(const std::string& key, int defaultValue) {
    if (!store().useWrapper) return PlayerPrefs::GetInt(key, defaultValue);
    // Looks in the int table only; a key stored as a float or string gives the default.
    const int* v = store().ints.find(key);
    return v ? *v : defaultValue;
}

float PlayerPrefsWrapper::GetFloat(const std::string& key, float defaultValue) {
    if (!store().useWrapper) return PlayerPrefs::GetFloat(key, defaultValue);
    const float* v = store().floats.find(key);
    return v ? *v : defaultValue;
}

std::string PlayerPrefsWrapper::GetString(const std::string& key, const std::string& defaultValue) {
    if (!store().useWrapper) return PlayerPrefs::GetString(key, defaultValue);
    const std::string* v = store().strings.find(key);
    return v ? *v : defaultValue;
}

void PlayerPrefsWrapper::SetInt(const std::string& key, int value) {
    if (!store().useWrapper) return PlayerPrefs::SetInt(key, value);
    store().ints.set(key, value);
    SetTime(key);
}

void PlayerPrefsWrapper::SetFloat(const std::string& key, float value) {
    if (!store().useWrapper) return PlayerPrefs::SetFloat(key, value);
    // Checked before anything changes: a refused value leaves the earlier value and its record
    // time in place.
    if (!fitsDecimal(value)) {
        Log::warningf("PlayerPrefsWrapper.SetFloat: {} = {} cannot be saved; the value is not stored", key, value);
        return;
    }
    store().floats.set(key, value);
    SetTime(key);
}

void PlayerPrefsWrapper::SetString(const std::string& key, const std::string& value) {
    if (!store().useWrapper) return PlayerPrefs::SetString(key, value);
    store().strings.set(key, value);
    SetTime(key);
}

bool PlayerPrefsWrapper::HasKey(const std::string& key) {
    if (!store().useWrapper) return PlayerPrefs::HasKey(key);
    // A record time alone does not make a key exist.
    return store().ints.contains(key) || store().floats.contains(key) || store().strings.contains(key);
}

void PlayerPrefsWrapper::DeleteKey(const std::string& key) {
    if (!store().useWrapper) return PlayerPrefs::DeleteKey(key);
    store().ints.erase(key);
    store().floats.erase(key);
    store().strings.erase(key);
    // Without this, a later merge would find the deleted value's time and treat it as the key's
    // own. The merge type is kept, since it belongs to the key and not to its value.
    store().times.erase(key);
}

void PlayerPrefsWrapper::DeleteAll() {
    if (!store().useWrapper) return PlayerPrefs::DeleteAll();
    store().ints.clear();
    store().floats.clear();
    store().strings.clear();
    store().times.clear();
}

void PlayerPrefsWrapper::Save() {
    if (!store().useWrapper) return PlayerPrefs::Save();
    // In wrapper mode nothing is written here: the OnSave callback has to store the tables, and
    // without one the call does nothing.
    if (OnSave) OnSave();
}

bool PlayerPrefsWrapper::UseWrapper() { return store().useWrapper; }
void PlayerPrefsWrapper::SetUseWrapper(bool useWrapper) {
    Store& s = store();
    // Values are not copied between the tables and PlayerPrefs. After a switch away from the
    // wrapper, the getters stop seeing what the tables hold until the mode is switched back.
    if (s.useWrapper != useWrapper && (!s.ints.empty() || !s.floats.empty() || !s.strings.empty()))
        Log::warning("PlayerPrefsWrapper.SetUseWrapper: the mode changes while the store holds values; they stay in the tables");
    s.useWrapper = useWrapper;
}

// ---- merge types and record times ------------------------------------------

void PlayerPrefsWrapper::SetMergeType(const std::string& key, MergeType mergeType) { store().mergeTypes[key] = mergeType; }

PlayerPrefsWrapper::MergeType PlayerPrefsWrapper::GetMergeType(const std::string& key) {
    auto it = store().mergeTypes.find(key);
    // Keys with no registered type take the imported value.
    return it == store().mergeTypes.end() ? Override : it->second;
}

void PlayerPrefsWrapper::SetTime(const std::string& key) { SetTime(key, DateTicks::UtcNow()); }
// Sets the time whether or not the key has a value, and in either mode.
void PlayerPrefsWrapper::SetTime(const std::string& key, std::int64_t time) { store().times.set(key, time); }

// The caller picks the meaning of a missing time through the default: the merges pass 0 for
// TakeNewest and LARGEST_TIME for TakeOldest.
std::int64_t PlayerPrefsWrapper::GetTime(const std::string& key, std::int64_t defaultReturnValue, const RecordTimes& times) {
    const std::int64_t* t = times.find(key);
    return t ? *t : defaultReturnValue;
}

// ---- merges -----------------------------------------------------------------

void PlayerPrefsWrapper::MergeInt(const std::string& key, int v, const RecordTimes& importedTimes, bool importingFromNetwork) {
    auto setValue = [&] { SetInt(key, v); };
    MergeType m = GetMergeType(key);
    // Tested before the missing-key rule below, which would otherwise turn the type into Override
    // and let a network import create the key.
    if (m == IgnoreWhenImportingFromNetworkElseOverride) {
        if (!importingFromNetwork) replace(key, importedTimes, setValue);
        return;
    }
    // With no local int there is nothing to compare, so the import is taken whatever the rule.
    // This also lets a negative first value in under TakeLargest.
    if (!store().ints.contains(key)) m = Override;
    switch (m) {
        case Override: replace(key, importedTimes, setValue); break;
        case TakeSmallest:
            // Strict, so an equal import changes neither value nor time. With 5 stored, an import
            // of 3 is written and 5 is not.
            if (v < GetInt(key, std::numeric_limits<int>::max())) replace(key, importedTimes, setValue);
            break;
        case TakeLargest:
            if (GetInt(key, 0) < v) replace(key, importedTimes, setValue);
            break;
        case TakeNewest:
        case TakeOldest: mergeByTime(m, key, importedTimes, setValue); break;
        default: break;  // unknown merge type: keep
    }
}

void PlayerPrefsWrapper::MergeFloat(const std::string& key, float v, const RecordTimes& importedTimes, bool importingFromNetwork) {
    auto setValue = [&] { SetFloat(key, v); };
    MergeType m = GetMergeType(key);
    if (m == IgnoreWhenImportingFromNetworkElseOverride) {
        if (!importingFromNetwork) replace(key, importedTimes, setValue);
        return;
    }
    // Only the float table counts: the same key stored as an int is still treated as missing here.
    if (!store().floats.contains(key)) m = Override;
    switch (m) {
        case Override: replace(key, importedTimes, setValue); break;
        case TakeSmallest:
            // A NaN import fails this comparison and the one for TakeLargest, so the stored value
            // stays.
            if (v < GetFloat(key, std::numeric_limits<float>::max())) replace(key, importedTimes, setValue);
            break;
        case TakeLargest:
            if (v > GetFloat(key, 0.0f)) replace(key, importedTimes, setValue);
            break;
        case TakeNewest:
        case TakeOldest: mergeByTime(m, key, importedTimes, setValue); break;
        default: break;
    }
}

void PlayerPrefsWrapper::MergeString(const std::string& key, const std::string& v, const RecordTimes& importedTimes,
                                     bool importingFromNetwork) {
    auto setValue = [&] { SetString(key, v); };
    MergeType m = GetMergeType(key);
    if (m == IgnoreWhenImportingFromNetworkElseOverride) {
        if (!importingFromNetwork) replace(key, importedTimes, setValue);
        return;
    }
    // Matters only for the two time rules, because the other types that reach this point replace
    // the value anyway.
    if (!store().strings.contains(key)) m = Override;
    switch (m) {
        case Override:
        case TakeSmallest:  // strings are not compared
        case TakeLargest: replace(key, importedTimes, setValue); break;
        case TakeNewest:
        case TakeOldest: mergeByTime(m, key, importedTimes, setValue); break;
        default: break;
    }
}

// ---- tables -----------------------------------------------------------------

const OrderedMap<std::string>& PlayerPrefsWrapper::AllStrings() { return store().strings; }
// These accessors return the live tables, not copies: later sets, merges and deletes show through
// the reference and can invalidate iterators held on it.
const OrderedMap<int>& PlayerPrefsWrapper::AllInts() { return store().ints; }
const OrderedMap<float>& PlayerPrefsWrapper::AllFloats() { return store().floats; }
const PlayerPrefsWrapper::RecordTimes& PlayerPrefsWrapper::AllRecordTimes() { return store().times; }

void PlayerPrefsWrapper::ResetForTests() {
    store() = Store{};
    // OnSave lives outside the Store, so replacing the Store does not clear it. The new Store also
    // turns wrapper mode off and forgets the merge types.
    OnSave = nullptr;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration playerPrefsWrapperStatics("PlayerPrefsWrapper", &PlayerPrefsWrapper::ResetForTests);
}  // namespace
