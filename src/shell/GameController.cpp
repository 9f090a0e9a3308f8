#include "shell/GameController.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioService.h"
#include "platform/core/StaticState.h"

namespace {
/// Seconds the mixer takes to move between the muffled and the clear snapshot.
constexpr float LOWPASS_TRANSITION_TIME = 0.3f;
}  // namespace

void GameController::initMusic(int worldNo) {
    if (worldNo < 1 || worldNo > 3) return;
    AudioService& audio = AudioService::instance();
    const std::string name = "World " + std::to_string(worldNo);
    if (audio.currentPlaylistName() == name && audio.isPlaying()) return;
    const auto names = audio.playlistNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) return;  // no music shipped for it
    audio.playPlaylist(name);
}

void GameController::setLowpassMusicFilter(bool on) {
    AudioService::instance().mixer().transitionToSnapshot(on ? "on" : "off", LOWPASS_TRANSITION_TIME);
}

std::vector<GameController::BackEntry> GameController::_BackButtonAction;

namespace {
GameController::BackEntry entryOf(std::function<void()> val, const Object* owner) {
    GameController::BackEntry e;
    e.action = std::move(val);
    e.owner = Ref<Object>(const_cast<Object*>(owner));
    e.hasOwner = owner != nullptr;
    return e;
}
bool isGone(const GameController::BackEntry& e) { return e.hasOwner && !e.owner; }
}  // namespace

void GameController::SetBackButtonCallback(std::function<void()> val, const Object* owner) {
    _BackButtonAction.clear();
    _BackButtonAction.push_back(entryOf(std::move(val), owner));
}

void GameController::StackBackButtonCallback(std::function<void()> val, const Object* owner) {
    _BackButtonAction.push_back(entryOf(std::move(val), owner));
}

void GameController::RemoveBackButtonCallback() {
    if (!_BackButtonAction.empty()) _BackButtonAction.pop_back();
}

void GameController::ClearBackButtonCallback() { _BackButtonAction.clear(); }

int GameController::BackButtonCallbackCount() { return static_cast<int>(_BackButtonAction.size()); }

bool GameController::HandleBackButton(bool pressed, const std::function<void()>& quitConfirmation) {
    if (!pressed) return false;
    while (!_BackButtonAction.empty() && isGone(_BackButtonAction.back())) _BackButtonAction.pop_back();
    if (_BackButtonAction.empty()) {
        if (quitConfirmation) quitConfirmation();
        return false;
    }
    // A copy: the action usually pops its own entry.
    const std::function<void()> top = _BackButtonAction.back().action;
    if (top) top();
    return true;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration staticState("GameController", [] {
    GameController::ClearBackButtonCallback();
    GameController::newWorldUnlockNumber = 0;
});
}  // namespace
