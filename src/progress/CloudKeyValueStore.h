#pragma once
// The cloud key-value store as the game uses it: 64-bit integers under string
// keys, shared between the player's devices. The platform's service registers
// itself with SetInstance; until then an in-memory store (lost at exit, shared
// with nobody) answers, so the game runs the same with or without a cloud.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class CloudKeyValueStore {
public:
    virtual ~CloudKeyValueStore() = default;
    /// Stores the value; it reaches other devices at the next synchronisation.
    virtual void SetLong(const std::string& key, std::int64_t value) = 0;
    /// The current value; 0 when the key is absent.
    virtual std::int64_t GetLong(const std::string& key) = 0;
    virtual void RemoveKey(const std::string& key) = 0;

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
