#include "shell/SettingsWindow.h"

#include "progress/PlayerPrefsWrapper.h"

namespace {
SettingsWindow::Value readValue(const char* key, SettingsWindow::Value byDefault) {
    const int v = PlayerPrefsWrapper::GetInt(key, static_cast<int>(byDefault));
    return v == static_cast<int>(SettingsWindow::Value::Off) ? SettingsWindow::Value::Off : SettingsWindow::Value::On;
}
}  // namespace

SettingsWindow::Value SettingsWindow::GetSFX() { return readValue(SETTINGS_SFX, Value::On); }
SettingsWindow::Value SettingsWindow::GetMusic() { return readValue(SETTINGS_MUSIC, Value::On); }
bool SettingsWindow::IsLeftHanded() { return readValue(SETTINGS_LEFT_HANDED, Value::Off) == Value::On; }
SettingsWindow::Value SettingsWindow::GetJoystick() { return readValue(SETTINGS_JOYSTICK, Value::On); }
SettingsWindow::Value SettingsWindow::GetVibration() { return readValue(SETTINGS_VIBRATION, Value::On); }
SettingsWindow::Value SettingsWindow::GetJumpKeyWallJumps() { return readValue(SETTINGS_JUMP_KEY_WALL_JUMPS, Value::On); }

SettingsWindow::Quality SettingsWindow::GetQuality() {
    const int v = PlayerPrefsWrapper::GetInt(SETTINGS_QUALITY, static_cast<int>(Quality::High));
    return v == static_cast<int>(Quality::Medium) ? Quality::Medium : Quality::High;
}

void SettingsWindow::SetJoystick(Value value) {
    PlayerPrefsWrapper::SetInt(SETTINGS_JOYSTICK, static_cast<int>(value));
    PlayerPrefsWrapper::Save();
}
