/*
 * Turns stored preferences into typed settings and carries changes on to the mixer, the screen and
 * the hooks set by the level layer. Getters read the preference store on each call and keep no
 * copy, so they see what a setter last wrote under the same key. A stored number outside a
 * setting's choices falls back to one of them. Reading a volume setting does not touch the mixer;
 * ApplyVolumes is what carries both stored levels there.
 */
#include "shell/SettingsWindow.h"

#include <charconv>

#include "platform/audio/AudioService.h"
#include "platform/core/FramePacing.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"

namespace {
/// Largest side a stored resolution may ask for (pixels); above is a damaged value.
constexpr int MAX_RESOLUTION_SIDE = 16384;

// The default counts only while the key is absent. A stored 1 reads as Off and any other number as
// On, so a stray 7 gives On even for a setting whose default is Off.
SettingsWindow::Value readValue(const char* key, SettingsWindow::Value byDefault) {
    const int v = PlayerPrefsWrapper::GetInt(key, static_cast<int>(byDefault));
    return v == static_cast<int>(SettingsWindow::Value::Off) ? SettingsWindow::Value::Off : SettingsWindow::Value::On;
}

void storeValue(const char* key, SettingsWindow::Value value, bool save = true) {
    PlayerPrefsWrapper::SetInt(key, static_cast<int>(value));
    if (save) PlayerPrefsWrapper::Save();
}

float dbOf(SettingsWindow::Value v) {
    return v == SettingsWindow::Value::On ? SettingsWindow::VOLUME_ON_DB : SettingsWindow::VOLUME_OFF_DB;
}

// The whole text must be one number: from_chars stops at the first character that is not a digit,
// so "720p" fails on the end check, and a number too large for int fails on the error code. On
// failure out may already have been overwritten, so callers must not use it.
bool parseSide(const std::string& s, int& out) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out > 0 && out <= MAX_RESOLUTION_SIDE;
}
}  // namespace

SettingsWindow::Value SettingsWindow::GetSFX() { return readValue(SETTINGS_SFX, Value::On); }
SettingsWindow::Value SettingsWindow::GetMusic() { return readValue(SETTINGS_MUSIC, Value::On); }
bool SettingsWindow::IsLeftHanded() { return GetLeftHandSupport() == Value::On; }
// Off by default, unlike the other On/Off settings here, so a new player starts right-handed.
SettingsWindow::Value SettingsWindow::GetLeftHandSupport() { return readValue(SETTINGS_LEFT_HANDED, Value::Off); }
SettingsWindow::Value SettingsWindow::GetJoystick() { return readValue(SETTINGS_JOYSTICK, Value::On); }
SettingsWindow::Value SettingsWindow::GetVibration() { return readValue(SETTINGS_VIBRATION, Value::On); }
SettingsWindow::Value SettingsWindow::GetJumpKeyWallJumps() { return readValue(SETTINGS_JUMP_KEY_WALL_JUMPS, Value::On); }
SettingsWindow::Value SettingsWindow::GetFullScreen() { return readValue(SETTINGS_FULL_SCREEN, Value::On); }
std::string SettingsWindow::GetLanguage() { return PlayerPrefsWrapper::GetString(SETTINGS_LANGUAGE, ""); }

SettingsWindow::Quality SettingsWindow::GetQuality() {
    // A television starts at Medium: its chips are a weak phone's.
    const Quality byDefault = Helper::IsAndroidTV() ? Quality::Medium : Quality::High;
    // Only a stored 0 gives Medium. A damaged value gives High, even on a television, because
    // byDefault serves just the absent key.
    const int v = PlayerPrefsWrapper::GetInt(SETTINGS_QUALITY, static_cast<int>(byDefault));
    return v == static_cast<int>(Quality::Medium) ? Quality::Medium : Quality::High;
}

SettingsWindow::Recording SettingsWindow::GetRecording() {
    const int v = PlayerPrefsWrapper::GetInt(SETTINGS_RECORDING, static_cast<int>(Recording::Native));
    return v == static_cast<int>(Recording::VideoService) ? Recording::VideoService : Recording::Native;
}

// Uses the same dbOf mapping as ApplyVolumes, so the level heard now is the one restored from the
// store later.
void SettingsWindow::SetSFX(Value value) {
    storeValue(SETTINGS_SFX, value);
    AudioService::instance().mixer().setFloat("sfxVol", dbOf(value));
}

void SettingsWindow::SetMusic(Value value) {
    storeValue(SETTINGS_MUSIC, value);
    SetMusicVolume(dbOf(value));
}

void SettingsWindow::ApplyVolumes() {
    AudioService::instance().mixer().setFloat("sfxVol", dbOf(GetSFX()));
    SetMusicVolume(dbOf(GetMusic()));
}

void SettingsWindow::SetMusicVolume(float db) { AudioService::instance().mixer().setFloat("musicVol", db); }

float SettingsWindow::GetMusicVolume() {
    // Starts at the On level, which is the answer if the mixer leaves db unwritten.
    float db = VOLUME_ON_DB;
    AudioService::instance().mixer().getFloat("musicVol", db);
    return db;
}

void SettingsWindow::SetLeftHandSupport(Value value) {
    PlayerPrefsWrapper::SetInt(SETTINGS_LEFT_HANDED, static_cast<int>(value));
    // The hook is tested first because calling an empty std::function throws. The flag is raised
    // even when the value equals the stored one, and is not cleared here.
    if (LevelSessionExists && LevelSessionExists()) _LevelNeedsRestartForLeftHandedChange = true;
    PlayerPrefsWrapper::Save();
}

void SettingsWindow::SetJoystick(Value value) { storeValue(SETTINGS_JOYSTICK, value); }

void SettingsWindow::SetVibration(Value value) {
    PlayerPrefsWrapper::SetInt(SETTINGS_VIBRATION, static_cast<int>(value));
    if (VibrationChanged) VibrationChanged(value == Value::On);
    PlayerPrefsWrapper::Save();
}

void SettingsWindow::SetRecording(Recording value) {
    PlayerPrefsWrapper::SetInt(SETTINGS_RECORDING, static_cast<int>(value));
    PlayerPrefsWrapper::Save();
}

void SettingsWindow::SetQuality(Quality value) {
    PlayerPrefsWrapper::SetInt(SETTINGS_QUALITY, static_cast<int>(value));
    // Marks the quality as the player's own choice; setting the default again still leaves the
    // mark at 1.
    PlayerPrefsWrapper::SetInt(SETTINGS_QUALITY_CHANGED, 1);
    PlayerPrefsWrapper::Save();
}

void SettingsWindow::SetJumpKeyWallJumps(Value value) { storeValue(SETTINGS_JUMP_KEY_WALL_JUMPS, value); }

void SettingsWindow::SetFullScreen(Value value) {
    Screen::setFullScreen(value == Value::On);
    storeValue(SETTINGS_FULL_SCREEN, value);
}

// Splits at the first 'x': "1280x720" gives 1280 and 720, while "1280x720x2" fails because "720x2"
// is not a whole number. A capital X is not a separator.
SettingsWindow::Resolution SettingsWindow::ParseResolution(const std::string& text) {
    const std::size_t x = text.find('x');
    Resolution r;
    // The height can fail after the width was filled in, so a fresh {0, 0} is returned instead of
    // a half-filled r.
    if (x == std::string::npos || !parseSide(text.substr(0, x), r.width) || !parseSide(text.substr(x + 1), r.height))
        return {};
    return r;
}

SettingsWindow::Resolution SettingsWindow::GetResolution() {
    const std::string stored = PlayerPrefsWrapper::GetString(SETTINGS_RESOLUTION, "0");
    if (stored != "0") {
        const Resolution r = ParseResolution(stored);
        // Testing the width is enough, since ParseResolution fills both sides or neither.
        if (r.width > 0) return r;
        Log::warning("Settings: \"" + stored + "\" is not a resolution (WIDTHxHEIGHT); using the automatic one");
    }
    if (Helper::IsAndroidTV()) return {TV_WIDTH, TV_HEIGHT};
    return {Screen::width(), Screen::height()};
}

bool SettingsWindow::ResolutionCanBeChosen() { return Helper::IsStandAlone() || Helper::IsAndroidTV(); }

void SettingsWindow::SetResolution(int width, int height) {
    if (!ResolutionCanBeChosen()) return;
    // The same limits as parseSide, so every size stored below can be read back by GetResolution.
    if (width <= 0 || height <= 0 || width > MAX_RESOLUTION_SIDE || height > MAX_RESOLUTION_SIDE) {
        Log::warningf("Settings: refusing resolution {}x{}", width, height);
        return;
    }
    Screen::setResolution(width, height);
    Log::message("Resolution: " + std::to_string(width) + "x" + std::to_string(height));
    PlayerPrefsWrapper::SetString(SETTINGS_RESOLUTION, std::to_string(width) + "x" + std::to_string(height));
    PlayerPrefsWrapper::Save();
}

void SettingsWindow::InitFPS() {
    // With sync off, the target rate sets the pace: 60 frames a second is about 16.7 ms a frame.
    FramePacing::setVSyncCount(0);
    FramePacing::setTargetFrameRate(TARGET_FRAME_RATE);
}
