#include "progress/CloudKeyValueStore.h"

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
