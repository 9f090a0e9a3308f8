// The language setting: choosing a language stores it, saves and re-labels
// every screen through the fan-out; at start the stored choice comes back; an
// import from another device never changes this device's language or screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/i18n/LocalizationManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SaveSnapshot.h"
#include "shell/EventListeners.h"
#include "shell/SettingsWindow.h"

namespace {

using P = PlayerPrefsWrapper;

// Runs the setting against the real translation files and a freshly reset store. ChangeLanguage
// covers the player's choice, InitLanguage the start of the game and SetBinary an import. The
// store, the current language, the slots and LC_ALL all belong to the process, so they are reset
// or put back around each test.
class SettingsLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        EventListeners::clearReceivers();
        P::ResetForTests();
        PlayerPrefs::ResetForTests();
        P::SetUseWrapper(true);
        LocalizationManager::Clear();
        // A fatal failure in SetUp keeps the test body from running, so missing translation files
        // show up here and not as a row of wrong languages later.
        ASSERT_EQ(LocalizationManager::LoadLanguages(std::string(PELLIMORE_ASSETS_DIR) + "/i18n"), 21);
        if (const char* v = std::getenv("LC_ALL")) savedLcAll = v;
    }
    void TearDown() override {
        EventListeners::clearReceivers();
        P::ResetForTests();
        PlayerPrefs::ResetForTests();
        LocalizationManager::Clear();
        // An empty saved value means there was nothing to restore, so the variable is removed; a
        // locale set by a test would otherwise reach the tests after it.
        if (savedLcAll.empty()) ::unsetenv("LC_ALL");
        else ::setenv("LC_ALL", savedLcAll.c_str(), 1);
    }
    std::string savedLcAll;
};

TEST_F(SettingsLanguage, ChangingStoresSavesAndRelabelsSettingsPauseMenuAndLevelSelectInOrder) {
    std::vector<std::string> calls;
    auto& r = EventListeners::receivers();
    // Builds a receiver that translates a term while it is being called. The expected Japanese
    // word can only appear if the language was switched before the fan-out, not after it. The
    // receivers refer to the local list, so the slots must be cleared before they could be called
    // again.
    auto record = [&](const char* who) {
        return [&calls, who](const std::string& language) {
            // Each screen re-reads its terms in the new language.
            calls.push_back(std::string(who) + " " + language + " " + Helper::Translate("Play"));
        };
    };
    // Filled from last to first, so the order checked below has to come from the fan-out.
    r.LevelByBlock_OnLanguageChanged = record("levelselect");
    r.MenuController_OnLanguageChanged = record("menu");
    r.PauseWindow_OnLanguageChanged = record("pause");
    r.SettingsWindow_OnLanguageChanged = record("settings");

    LogCapture log;
    SettingsWindow::ChangeLanguage("Japanese");
    EXPECT_TRUE(log.contains("Changed To: Japanese"));
    EXPECT_EQ(P::GetString(SettingsWindow::SETTINGS_LANGUAGE), "Japanese");
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "ja");
    EXPECT_EQ(calls, (std::vector<std::string>{"settings Japanese プレイ", "pause Japanese プレイ", "menu Japanese プレイ",
                                               "levelselect Japanese プレイ"}));
    // The translated term decides where the parameter goes: here it lands in the middle of the
    // sentence.
    EXPECT_EQ(Helper::GetTranslationWithParams("World Completed", {"2-14"}), "ワールド2-14クリア！");

    // The language already shown: stored and fanned out again.
    calls.clear();
    SettingsWindow::ChangeLanguage("Japanese");
    // One call for each of the four filled slots: choosing the current language again takes no
    // shortcut.
    EXPECT_EQ(calls.size(), 4u);

    // A name the game does not have changes nothing.
    calls.clear();
    SettingsWindow::ChangeLanguage("Klingon");
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(P::GetString(SettingsWindow::SETTINGS_LANGUAGE), "Japanese");
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "ja");
}

TEST_F(SettingsLanguage, AtStartTheStoredLanguageElseTheSystemsElseEnglish) {
    struct Case {
        const char* stored;  ///< nullptr: nothing stored
        const char* locale;
        const char* code;
    };
    // The stored name is tried first, then the locale, then English. The region counts where the
    // game has separate variants, so zh_TW and zh_CN lead to different codes, while de_DE becomes
    // plain de and nb_NO plain nb. An unknown stored name is passed over like a missing one, so
    // Klingon with fi_FI ends at fi.
    const Case cases[] = {
        {"Thai", "de_DE.UTF-8", "th"},
        {nullptr, "de_DE.UTF-8", "de"},
        {nullptr, "pt_BR.UTF-8", "pt-BR"},
        {nullptr, "zh_TW.UTF-8", "zh-TW"},
        {nullptr, "zh_CN.UTF-8", "zh-CN"},
        {nullptr, "nb_NO.UTF-8", "nb"},
        {nullptr, "C", "en"},
        {nullptr, "eo.UTF-8", "en"},          // a language the game does not have
        {"Klingon", "fi_FI.UTF-8", "fi"},      // a damaged stored value
    };
    for (const Case& c : cases) {
        // Removes the language stored by the row before, so that a null entry really means nothing
        // is stored.
        P::ResetForTests();
        P::SetUseWrapper(true);
        if (c.stored) P::SetString(SettingsWindow::SETTINGS_LANGUAGE, c.stored);
        ::setenv("LC_ALL", c.locale, 1);
        // No row expects Korean, so a call that left the language alone would fail in each of
        // them.
        LocalizationManager::SetCurrentLanguageCode("ko");
        SettingsWindow::InitLanguage();
        EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), c.code) << (c.stored ? c.stored : "-") << " " << c.locale;
    }
}

TEST_F(SettingsLanguage, ANetworkImportKeepsThisDevicesLanguageAndScreenALocalImportRestoresThem) {
    // Registers how each key behaves in an import, so it has to come before SetBinary.
    ConsoleHelper::SetUpMergeTypes();
    P::SetString(SettingsWindow::SETTINGS_LANGUAGE, "Thai");
    P::SetString(SettingsWindow::SETTINGS_RESOLUTION, "1280x720");
    P::SetInt(SettingsWindow::SETTINGS_FULL_SCREEN, 1);
    // With such late times, a plain rule of the newest value winning would take all three foreign
    // values; the network import must keep the local ones all the same.
    const std::int64_t later = 700'000'000'000'000'000;  // ticks: after anything stored here
    SaveSnapshot other;
    other.times = {{"s_language", later}, {"s_resolution", later}, {"s_full_screen", later}};
    other.strings = {{"s_language", "German"}, {"s_resolution", "3840x2160"}};
    other.ints = {{"s_full_screen", 0}};
    ASSERT_TRUE(P::SetBinary(other.encode(), true));
    EXPECT_EQ(P::GetString("s_language"), "Thai");
    EXPECT_EQ(P::GetString("s_resolution"), "1280x720");
    EXPECT_EQ(P::GetInt("s_full_screen"), 1);
    // The same bytes again with only the flag changed, so the different result comes from the flag
    // alone.
    ASSERT_TRUE(P::SetBinary(other.encode(), false));
    EXPECT_EQ(P::GetString("s_language"), "German");
    EXPECT_EQ(P::GetString("s_resolution"), "3840x2160");
    EXPECT_EQ(P::GetInt("s_full_screen"), 0);
}

}  // namespace
