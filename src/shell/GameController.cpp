/*
 * Serves the running game through static calls: it selects world music, shows or hides the
 * pointer, answers the back button and reports a newer published version. Back actions live in one
 * shared vector whose last entry answers first. A version check passes from
 * CheckIfNewVersionIsAvailable through a delay to a background request, and its answer reaches the
 * menu's callback when PollVersionCheck is called, so the polling must go on every frame. One
 * mouse state and one RemoteSettings object are shared by all the calls that need them.
 */
#include "shell/GameController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioService.h"
#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/render/Screen.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressHooks.h"
#include "progress/SceneController.h"
#include "shell/RemoteSettings.h"

namespace {
/// Seconds the mixer takes to move between the muffled and the clear snapshot.
constexpr float LOWPASS_TRANSITION_TIME = 0.3f;
}  // namespace

void GameController::initMusic(int worldNo) {
    if (worldNo < 1 || worldNo > 3) return;
    AudioService& audio = AudioService::instance();
    const std::string name = "World " + std::to_string(worldNo);
    // Both conditions matter: a playlist that is already playing is not restarted, while the same
    // playlist that has stopped is started again.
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
// Built on first use and shared, so the delayed start and the frame's poll work on the same
// request.
RemoteSettings& versionCheck() {
    static RemoteSettings check;
    return check;
}
}  // namespace

namespace {
struct MouseState {
    Vector2 last;
    // False until the first update, so the first position is not mistaken for a move away from the
    // default one.
    bool known = false;
    float idle = 0.0f;
};
MouseState& mouse() {
    static MouseState m;
    return m;
}
}  // namespace

void GameController::hideMouse() { Screen::setCursorVisible(false); }

void GameController::updateMouse(Vector2 mousePosition, bool mouseButton, bool keysOrPadUsed, float unscaledDelta) {
    MouseState& m = mouse();
    // Must be compared before last is overwritten below, or no move would ever be seen.
    const bool moved = m.known && (mousePosition.x != m.last.x || mousePosition.y != m.last.y);
    m.last = mousePosition;
    m.known = true;
    if (moved || mouseButton) {
        m.idle = 0.0f;
        Screen::setCursorVisible(true);
        return;
    }
    if (keysOrPadUsed) {
        // The idle time jumps to its limit to agree with the hidden pointer; the next mouse move
        // or click sets it back to 0.
        m.idle = MOUSE_HIDE_DELAY;
        hideMouse();
        return;
    }
    // A NaN added once would stay in idle and make the comparison below false until the mouse is
    // used. With frames of 0.5 s the sixth idle one reaches 3.0 and hides the pointer.
    if (std::isfinite(unscaledDelta) && unscaledDelta > 0.0f) m.idle += unscaledDelta;
    if (m.idle >= MOUSE_HIDE_DELAY) hideMouse();
}

void GameController::CheckIfNewVersionIsAvailable() {
    const std::string url = PlayerPrefsWrapper::GetString(REMOTE_SETTINGS_URL, "");
    if (url.empty()) return;
    // The address is captured by value because the function has returned by the time this runs.
    // Whether a check is running is asked then, not now, so two calls close together do not start
    // a second request over the first.
    Helper::DelayedFunc([url] {
        if (!versionCheck().running()) versionCheck().start(url, VERSION_CHECK_TIMEOUT);
    }, VERSION_CHECK_DELAY);
}

bool GameController::PollVersionCheck() {
    std::optional<RemoteSettings::Result> r = versionCheck().poll();
    if (!r) return false;
    // A failure also counts as a collected answer, but LastPublishedVersion keeps its earlier
    // value.
    if (!r->ok) {
        Log::warning("Version check: " + r->error);
        return true;
    }
    const char* key = Helper::IsAndroid() ? "VersionAndroid" : "Version";
    // A missing key reads as 1, which is below GameVersion 10 and so raises no notice. A published
    // 10 is also silent; 11 calls the callback with 11.
    LastPublishedVersion = r->getInt(key, 1);
    if (GameVersion < LastPublishedVersion && OnNewVersionAvailable) OnNewVersionAvailable(LastPublishedVersion);
    return true;
}

namespace {
// hasOwner keeps the difference between an entry that never had an owner and one whose owner has
// since been destroyed, as both have an empty Ref later.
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

void GameController::ForceReturnToTitleScreen() {
    if (ProgressHooks::MainMenuExists()) return;
    // Emptied before the load, so that no action of the scene being left can answer a later press.
    ClearBackButtonCallback();
    SceneController::LoadScene(MAIN_MENU_SCENE);
    if (CloseWindowsForTitleScreen) CloseWindowsForTitleScreen();
}

int GameController::BackButtonCallbackCount() { return static_cast<int>(_BackButtonAction.size()); }

// With A live at the bottom and B and C gone above it, one press drops C and B and runs A. A gone
// entry below a live one stays until it comes to the top.
bool GameController::HandleBackButton(bool pressed, const std::function<void()>& quitConfirmation) {
    if (!pressed) return false;
    while (!_BackButtonAction.empty() && isGone(_BackButtonAction.back())) _BackButtonAction.pop_back();
    if (_BackButtonAction.empty()) {
        if (quitConfirmation) quitConfirmation();
        return false;
    }
    // A copy: the action usually pops its own entry.
    const std::function<void()> top = _BackButtonAction.back().action;
    // An entry with an empty action still uses up the press, so the quit question does not appear.
    if (top) top();
    return true;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration gameControllerStatics("GameController", [] {
    GameController::ClearBackButtonCallback();
    GameController::newWorldUnlockNumber = 0;
    GameController::MainMenuInBuild = false;
    GameController::ReturnToLevelSelect = false;
    GameController::OnNewVersionAvailable = nullptr;
    GameController::LastPublishedVersion = 0;
});
}  // namespace
