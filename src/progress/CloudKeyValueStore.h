#pragma once
// The cloud key-value store as the game uses it: 64-bit integers under string
// keys, shared between the player's devices. The platform's service registers
// itself with SetInstance; until then an in-memory store (lost at exit, shared
// with nobody) answers, so the game runs the same with or without a cloud.
//
// Events are raised on the main thread, from Initialize and from Update (the
// frame loop calls Update once per frame through the application controller).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CloudKeyValueStore {
public:
    /// Why keys changed from elsewhere.
    enum class ChangeReason { ServerChange = 0, InitialSyncChange = 1 };
    using SynchronizedHandler = std::function<void(bool success)>;
    using ChangedExternallyHandler = std::function<void(ChangeReason reason, const std::vector<std::string>& keys)>;

    virtual ~CloudKeyValueStore() = default;
    /// Stores the value; it reaches other devices at the next synchronisation.
    virtual void SetLong(const std::string& key, std::int64_t value) = 0;
    /// The current value; 0 when the key is absent.
    virtual std::int64_t GetLong(const std::string& key) = 0;
    virtual void RemoveKey(const std::string& key) = 0;

    /// Starts the service once; it then synchronises on its own and reports
    /// through the two events. The in-memory store reports one successful
    /// synchronisation at once.
    virtual void Initialize() {
        if (Synchronized) Synchronized(true);
    }
    /// Once per frame on the main thread: pending writes and outside changes.
    virtual void Update() {}
    /// Writes whatever is pending now (at quit, and at the end of headless runs).
    virtual void Flush() {}

    /// Raised after a synchronisation with its outcome.
    SynchronizedHandler Synchronized;
    /// Raised when another device changed keys (the keys whose value changed).
    ChangedExternallyHandler ChangedExternally;

    /// The registered store (never null).
    static CloudKeyValueStore& Instance();
    /// Registers the platform's store; nullptr returns to the in-memory one.
    static void SetInstance(std::shared_ptr<CloudKeyValueStore> store);
};

/// A store held in memory (the fallback, and tests).
class MemoryCloudKeyValueStore final : public CloudKeyValueStore {
public:
    void SetLong(const std::string& key, std::int64_t value) override { values[key] = value; }
    std::int64_t GetLong(const std::string& key) override {
        auto it = values.find(key);
        return it == values.end() ? 0 : it->second;
    }
    void RemoveKey(const std::string& key) override { values.erase(key); }
    bool has(const std::string& key) const { return values.count(key) != 0; }

    std::map<std::string, std::int64_t> values;
};
