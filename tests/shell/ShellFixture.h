/*
 * Gives each test a known start by clearing the process-wide state of the preferences, scenes,
 * hooks, stores and services, then filling in what the shell reads. SetUp resets first, then
 * provides the layout text and the worlds, connects the world lookup and installs the recording
 * services; TearDown resets again. A test steers sign-in and listing through the flags of the
 * services, and reads the outcome from their reports and counters. The callbacks of the services
 * run before the call returns, so no frames are needed for them.
 */
#pragma once
// A fresh program for the shell's tests: the shipped catalogue layout
// (55, 50, 50 levels from build index 2) with world assets given in code, an
// empty store in memory, game services that record what they are asked.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameLoop.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/GameServices.h"
#include "progress/CloudKeyValueStore.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/ProgressHooks.h"
#include "progress/SceneController.h"
#include "progress/TextResources.h"
#include "progress/WorldInfo.h"
#include "shell/AchievementManager.h"
#include "shell/EventListeners.h"
#include "shell/PellimoreStatsManager.h"

/// Game services that sign in, list and report on cue.
class RecordingGameServices final : public GameServices {
public:
    bool signInWorks = true;
    bool listWorks = true;
    bool signedIn = false;
    std::vector<std::string> reports;  ///< ids reported at 100 % while signed in
    int screensShown = 0;

    void Authenticate(Done done) override {
        // The state follows the flag on each attempt, so a failed sign-in also ends an earlier
        // one.
        signedIn = signInWorks;
        done(signInWorks, signInWorks ? "" : "no account");
    }
    bool IsSignedIn() const override { return signedIn; }
    std::string LocalUserDescription() const override { return "tester"; }
    void LoadAchievementDescriptions(Loaded loaded) override {
        if (listWorks) loaded(AllAchievementNames(), "");
        else loaded(std::nullopt, "offline");
    }
    void ReportProgress(const std::string& id, double percent, Done done) override {
        // Refused before anything is recorded. Once signed in, 50 % succeeds without a trace,
        // while 100 % adds the id, and adds it again if it is reported twice.
        if (!signedIn) return done(false, "not signed in");
        if (percent >= 100.0) reports.push_back(id);
        done(true, "");
    }
    void ShowAchievementsUI(std::function<void(const std::string&)> done) override {
        ++screensShown;
        done("");
    }
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset();
        PlayerPrefs::SetStorageFile("/nonexistent-dir-for-tests/preferences.txt");
        PlayerPrefsWrapper::SetUseWrapper(true);
        PlayerPrefsWrapper::OnSave = nullptr;
        TextResources::Provide("SceneInfo", "2,55,50,50");
        // The last number of each list equals that world's level count in the text above: 55, 50
        // and 50.
        worlds = {world(1, {10, 20, 30, 40, 55}), world(2, {10, 20, 35, 50}), world(3, {10, 20, 35, 50})};
        // World 1 is index 0; 0 or 4 gives null. The pointers lead into worlds, so a test that
        // resizes the vector invalidates those handed out earlier.
        ProgressHooks::GameController_WorldInfo = [this](int w) -> const WorldInfo* {
            return w >= 1 && w <= static_cast<int>(worlds.size()) ? &worlds[static_cast<std::size_t>(w - 1)] : nullptr;
        };
        services = std::make_shared<RecordingGameServices>();
        // The fixture keeps its own share, so a test can still read the reports through services.
        GameServices::SetInstance(services);
        AchievementManager::InstallHooks();
    }
    // The world hook captures this fixture, so it must be cleared before the fixture is destroyed.
    void TearDown() override { reset(); }

    static void reset() {
        FrameLoop::instance().resetForTests();
        PlayerPrefsWrapper::ResetForTests();
        PlayerPrefs::ResetForTests();
        SceneController::ResetForTests();
        ConsoleHelper::ResetForTests();
        Helper::ResetForTests();
        ProgressHooks::Clear();
        TextResources::ClearProvided();
        CloudKeyValueStore::SetInstance(nullptr);
        GameServices::SetInstance(nullptr);
        EventListeners::clearReceivers();
        AchievementManager::ResetForTests();
        PellimoreStatsManager::ResetForTests();
    }
    static WorldInfo world(int no, std::vector<int> tills) {
        WorldInfo w;
        w.worldNo = no;
        for (int t : tills) w.cost.push_back({t, WorldInfo::LevelCost::Three});
        return w;
    }
    /// Stores stars for levels first … last of a world.
    static void complete(int worldNo, int first, int last, int stars = 1) {
        // Both ends are included, and a last below first stores nothing. The key carries the build
        // index instead of the level number, which alone would repeat from world to world.
        for (int l = first; l <= last; ++l)
            PlayerPrefsWrapper::SetInt("ls_" + std::to_string(SceneController::GetBuildIndex(worldNo, l)), stars);
    }

    std::vector<WorldInfo> worlds;
    std::shared_ptr<RecordingGameServices> services;
};
