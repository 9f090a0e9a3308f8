#include "progress/CloudKeyValueStore.h"
#include "platform/core/StaticState.h"

namespace {
std::shared_ptr<CloudKeyValueStore>& current() {
    static std::shared_ptr<CloudKeyValueStore> store = std::make_shared<MemoryCloudKeyValueStore>();
    return store;
}
}  // namespace

CloudKeyValueStore& CloudKeyValueStore::Instance() { return *current(); }

void CloudKeyValueStore::SetInstance(std::shared_ptr<CloudKeyValueStore> store) {
    current() = store ? std::move(store) : std::make_shared<MemoryCloudKeyValueStore>();
}

namespace {
// A fresh program starts with a fresh in-memory cloud: the last run's stars must not come back through its merge.
const StaticState::Registration cloudKeyValueStoreStatics("CloudKeyValueStore", [] { CloudKeyValueStore::SetInstance(nullptr); });
}  // namespace
