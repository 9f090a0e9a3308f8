/*
 * Holds the one GameServices object behind Instance(), starting with an in-memory local one and
 * going back to a fresh one when SetInstance() gets nullptr.
 */
#include "platform/services/GameServices.h"

#include "platform/services/LocalGameServices.h"

namespace {
std::shared_ptr<GameServices>& current() {
    static std::shared_ptr<GameServices> services = std::make_shared<LocalGameServices>(std::vector<std::string>{}, "");
    return services;
}
}  // namespace

GameServices& GameServices::Instance() { return *current(); }

void GameServices::SetInstance(std::shared_ptr<GameServices> services) {
    current() = services ? std::move(services) : std::make_shared<LocalGameServices>(std::vector<std::string>{}, "");
}
