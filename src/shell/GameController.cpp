#include "shell/GameController.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioService.h"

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
