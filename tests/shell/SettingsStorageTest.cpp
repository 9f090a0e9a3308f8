// The settings as stored and applied: every setter writes its key and saves
// at once (recording and quality too), sound and music reach the mixer, a
// damaged resolution falls back to the window's size, and a network import
// leaves this device's screen and language alone.
#include <gtest/gtest.h>

#include "ShellFixture.h"

#include "platform/audio/AudioService.h"
#include "platform/render/Screen.h"
#include "shell/SettingsWindow.h"

namespace {

// Follows each setting from its setter to the places it must reach: the stored key, a save counted
// through OnSave, and the live mixer, screen or vibration callback. The getters are then checked
// on stored, missing and damaged values. SetUp prepares the shell first, then resets the mixer and
// the screen, and installs the save counter last, so nothing saved during the preparation is
// counted. Each test relies on the store being empty when it starts.
class SettingsStorage : public ShellTest {
protected:
    int saves = 0;
    void SetUp() override {
        ShellTest::SetUp();
        AudioService::instance().mixer().reset();
        Screen::reset();
        PlayerPrefsWrapper::OnSave = [this] { ++saves; };
    }
    void TearDown() override {
        // The callback refers to a local variable of the test that set it, so it must not stay
        // installed once that test is over.
        SettingsWindow::VibrationChanged = nullptr;
        ShellTest::TearDown();
    }
    static float mixer(const char* name) {
        // Starts at a value other than the 0 dB of full volume, so a parameter that was not found
        // cannot pass for one that is switched on.
        float db = 1.0f;
        EXPECT_TRUE(AudioService::instance().mixer().getFloat(name, db)) << name;
        return db;
    }
};

using V = SettingsWindow::Value;

TEST_F(SettingsStorage, EverySetterStoresItsKeyAndSavesAtOnce) {
    struct Case {
        const char* key;
        std::function<void()> set;
        int stored;
    };
    // On is stored as 0 and Off as 1, the reverse of the usual flag: left-hand support switched on
    // writes 0, sound switched off writes 1. Changing these numbers would turn choices already
    // stored into their opposites.
    const std::vector<Case> cases = {
        {"s_sfx", [] { SettingsWindow::SetSFX(V::Off); }, 1},
        {"s_music", [] { SettingsWindow::SetMusic(V::Off); }, 1},
        {"s_hand", [] { SettingsWindow::SetLeftHandSupport(V::On); }, 0},
        {"s_joystick", [] { SettingsWindow::SetJoystick(V::Off); }, 1},
        {"s_vibration", [] { SettingsWindow::SetVibration(V::Off); }, 1},
        {"s_recording", [] { SettingsWindow::SetRecording(SettingsWindow::Recording::VideoService); }, 1},
        {"s_quality", [] { SettingsWindow::SetQuality(SettingsWindow::Quality::Medium); }, 0},
        {"s_jump_key_wall_jumps", [] { SettingsWindow::SetJumpKeyWallJumps(V::Off); }, 1},
        {"s_full_screen", [] { SettingsWindow::SetFullScreen(V::Off); }, 1},
    };
    for (const Case& c : cases) {
        const int before = saves;
        c.set();
        // The default of -1 is a number no row expects, so a missing key cannot pass for a stored
        // 0, as for s_hand and s_quality.
        EXPECT_EQ(PlayerPrefsWrapper::GetInt(c.key, -1), c.stored) << c.key;
        // Exactly one more: a setter that relied on a later save would fail, and so would one that
        // saves twice.
        EXPECT_EQ(saves, before + 1) << c.key << " must be on disk even if the game is closed next";
    }
    // A further key, beyond those in the table, that the setters must have written on the way.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("s_q_changed", 0), 1);
    // Reading back turns the numbers round again: the 0 under s_hand has to come out as
    // left-handed.
    EXPECT_TRUE(SettingsWindow::IsLeftHanded());
    EXPECT_EQ(SettingsWindow::GetQuality(), SettingsWindow::Quality::Medium);
    EXPECT_EQ(SettingsWindow::GetRecording(), SettingsWindow::Recording::VideoService);
}

TEST_F(SettingsStorage, DefaultsWhenUnsetAndOutOfRangeValuesReadAsTheDefault) {
    EXPECT_EQ(SettingsWindow::GetSFX(), V::On);
    EXPECT_EQ(SettingsWindow::GetMusic(), V::On);
    EXPECT_FALSE(SettingsWindow::IsLeftHanded());
    EXPECT_EQ(SettingsWindow::GetVibration(), V::On);
    EXPECT_EQ(SettingsWindow::GetQuality(), SettingsWindow::Quality::High);
    EXPECT_EQ(SettingsWindow::GetRecording(), SettingsWindow::Recording::Native);
    EXPECT_EQ(SettingsWindow::GetJumpKeyWallJumps(), V::On);
    EXPECT_EQ(SettingsWindow::GetLanguage(), "");
    // Neither 0 nor 1, so it stands for no choice and has to be read as the default, without being
    // cast blindly.
    PlayerPrefsWrapper::SetInt("s_sfx", 7);
    EXPECT_EQ(SettingsWindow::GetSFX(), V::On);
}

TEST_F(SettingsStorage, SoundAndMusicDriveTheMixerAtOnce) {
    SettingsWindow::SetSFX(V::Off);
    EXPECT_EQ(mixer("sfxVol"), SettingsWindow::VOLUME_OFF_DB);
    // Off has to mean a gain of exactly zero, real silence and not just a very low level.
    EXPECT_EQ(AudioService::instance().mixer().soundGain(), 0.0f);
    SettingsWindow::SetMusic(V::Off);
    EXPECT_EQ(mixer("musicVol"), SettingsWindow::VOLUME_OFF_DB);
    EXPECT_EQ(SettingsWindow::GetMusicVolume(), SettingsWindow::VOLUME_OFF_DB);
    SettingsWindow::SetSFX(V::On);
    SettingsWindow::SetMusic(V::On);
    EXPECT_EQ(mixer("sfxVol"), 0.0f);
    EXPECT_EQ(mixer("musicVol"), 0.0f);
    // A stored choice is applied when the game starts.
    PlayerPrefsWrapper::SetInt("s_music", 1);
    AudioService::instance().mixer().reset();
    SettingsWindow::ApplyVolumes();
    EXPECT_EQ(mixer("musicVol"), SettingsWindow::VOLUME_OFF_DB);
    EXPECT_EQ(mixer("sfxVol"), 0.0f);
}

TEST_F(SettingsStorage, VibrationReachesTheHaptics) {
    // Begins as true, so the first check passes only if the callback was really called with false.
    bool enabled = true;
    // The callback gets true for On, although the store keeps On as 0; the two must not be mixed
    // up.
    SettingsWindow::VibrationChanged = [&](bool on) { enabled = on; };
    SettingsWindow::SetVibration(V::Off);
    EXPECT_FALSE(enabled);
    SettingsWindow::SetVibration(V::On);
    EXPECT_TRUE(enabled);
}

TEST_F(SettingsStorage, ResolutionIsStoredAsWidthXHeightAndADamagedValueFallsBackToTheWindow) {
    // The resolution can be chosen under this profile; under the phone's, SetResolution would
    // store nothing and the checks below would fail.
    Helper::SetBuildProfile(Helper::BuildProfile::Desktop());
    Screen::setSize(1280, 720);
    EXPECT_EQ(SettingsWindow::GetResolution().width, 1280);  // "0": automatic
    SettingsWindow::SetResolution(1024, 576);
    EXPECT_EQ(PlayerPrefsWrapper::GetString("s_resolution", ""), "1024x576");
    EXPECT_EQ(Screen::width(), 1024);  // headless: taken as asked
    EXPECT_EQ(SettingsWindow::GetResolution().height, 576);
    // The text must be two plain numbers with one x between them and nothing else. Missing parts,
    // letters, a third number, a minus sign, spaces and a far too large width are all refused as a
    // whole. The window is 1024 x 576 by now, so a width of 1280 taken from a half-read value
    // would show up.
    for (const char* bad : {"1280", "x720", "1280x", "axb", "1280x720x3", "-5x10", "99999x720", "1280 x 720", ""}) {
        PlayerPrefsWrapper::SetString("s_resolution", bad);
        const SettingsWindow::Resolution r = SettingsWindow::GetResolution();
        EXPECT_EQ(r.width, Screen::width()) << bad;
        EXPECT_EQ(r.height, Screen::height()) << bad;
    }
    // Whatever the loop stored last; the refused call must leave it untouched.
    const std::string before = PlayerPrefsWrapper::GetString("s_resolution", "");
    SettingsWindow::SetResolution(0, 720);  // refused, nothing stored
    EXPECT_EQ(PlayerPrefsWrapper::GetString("s_resolution", ""), before);
}

// Desktops and televisions choose their resolution, a phone keeps its screen's;
// a television starts at 1280 x 720 and Medium quality.
TEST_F(SettingsStorage, TheResolutionIsChosenOnDesktopsAndTelevisionsOnlyAndATelevisionStartsAt720p) {
    struct Case {
        const char* profile;
        bool chosen;
        SettingsWindow::Resolution automatic;
        SettingsWindow::Quality quality;
    };
    using Q = SettingsWindow::Quality;
    // The window is 1600 x 900 in each row. Desktop and phone report that size as their automatic
    // one, while the television's 1280 x 720 can only come from its profile.
    for (const Case& c : {Case{"desktop", true, {1600, 900}, Q::High}, Case{"phone", false, {1600, 900}, Q::High},
                          Case{"tv", true, {1280, 720}, Q::Medium}}) {
        SCOPED_TRACE(c.profile);
        // Without this, the 1024x576 stored in the desktop row would still count as a choice in
        // the phone and television rows.
        PlayerPrefsWrapper::DeleteAll();
        Screen::setSize(1600, 900);
        Helper::SetBuildProfile(*Helper::BuildProfile::Named(c.profile));
        EXPECT_EQ(SettingsWindow::ResolutionCanBeChosen(), c.chosen);
        EXPECT_EQ(SettingsWindow::GetResolution().width, c.automatic.width);
        EXPECT_EQ(SettingsWindow::GetResolution().height, c.automatic.height);
        EXPECT_EQ(SettingsWindow::GetQuality(), c.quality);
        SettingsWindow::SetResolution(1024, 576);
        // On the phone the call neither stores nor resizes: the read gives back its default "0"
        // and the width stays at 1600.
        EXPECT_EQ(PlayerPrefsWrapper::GetString("s_resolution", "0"), c.chosen ? "1024x576" : "0");
        EXPECT_EQ(Screen::width(), c.chosen ? 1024 : 1600);
    }
}

TEST_F(SettingsStorage, ANetworkImportKeepsThisDevicesScreenAndLanguageButALocalImportTakesThem) {
    ConsoleHelper::SetUpMergeTypes();
    // The other device's store: its own screen and language.
    PlayerPrefsWrapper::SetString("s_language", "German");
    PlayerPrefsWrapper::SetString("s_resolution", "800x450");
    PlayerPrefsWrapper::SetInt("s_full_screen", 1);
    // One process plays both devices: the store is filled as the other one and exported here, then
    // reset and filled again as this one.
    const std::vector<std::uint8_t> other = PlayerPrefsWrapper::GetBinary();
    PlayerPrefsWrapper::ResetForTests();
    // The store starts over after the reset, so the wrapper and the merge types are set up again
    // before this device's values go in.
    PlayerPrefsWrapper::SetUseWrapper(true);
    ConsoleHelper::SetUpMergeTypes();
    PlayerPrefsWrapper::SetString("s_language", "Japanese");
    PlayerPrefsWrapper::SetString("s_resolution", "1920x1080");
    PlayerPrefsWrapper::SetInt("s_full_screen", 0);

    ASSERT_TRUE(PlayerPrefsWrapper::SetBinary(other, true));
    EXPECT_EQ(PlayerPrefsWrapper::GetString("s_language", ""), "Japanese");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("s_resolution", ""), "1920x1080");
    // The import carries a 1, so a 0 here shows that the local value was kept, and the default of
    // -1 rules out that the key was simply lost.
    EXPECT_EQ(PlayerPrefsWrapper::GetInt("s_full_screen", -1), 0);
    // This device's values were written after the export, yet a local import still replaces them:
    // restoring a backup has to bring back its screen and language too.
    ASSERT_TRUE(PlayerPrefsWrapper::SetBinary(other, false));  // this device's own backup
    EXPECT_EQ(PlayerPrefsWrapper::GetString("s_language", ""), "German");
    EXPECT_EQ(PlayerPrefsWrapper::GetString("s_resolution", ""), "800x450");
}

}  // namespace
