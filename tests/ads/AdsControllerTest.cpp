// The ad service's start-up against a network that loads and fails on cue,
// and the desktop's network that never has an ad.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "../hostile/HostileFile.h"

#include "ads/AdsController.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/prefs/PlayerPrefs.h"
#include "progress/DateTicks.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"

namespace {

/// Records what it is told; the test raises its reports.
class ScriptedAdNetwork final : public AdNetwork {
public:
    bool testing = false;
    // Bit mask of the ad types with automatic loading on, kept up to date by setAutoCache.
    int autoCached = 0;
    std::vector<std::string> disabled;
    // One entry per initialize call, in order, so a test can tell a second start from the first.
    struct Init { std::string appKey; int adTypes; bool consent; };
    std::vector<Init> inits;
    // The callbacks handed over through setListener; tests call them directly to play the
    // network's part.
    Listener listener;

    void setTesting(bool t) override { testing = t; }
    void setLogLevel(LogLevel) override {}
    // Switching a type on adds its bit and switching it off clears it, so separate calls for two
    // types add up to both.
    void setAutoCache(int types, bool on) override { autoCached = on ? autoCached | types : autoCached & ~types; }
    void setListener(Listener l) override { listener = std::move(l); }
    void disableNetwork(const std::string& n) override { disabled.push_back(n); }
    void initialize(const std::string& key, int types, bool consent) override { inits.push_back({key, types, consent}); }
};

// Gives each test a fixed clock, empty preferences and a fresh scripted network. The controller is
// created by start() in the test itself, so that a test can first choose a build profile and store
// settings.
class AdsControllerTest : public ::testing::Test {
protected:
    // The fixed time for every test, so checks on elapsed time do not depend on when the suite
    // runs.
    static constexpr std::int64_t NOW = 638'000'000'000'000'000;
    void SetUp() override {
        // Reset here as well as in TearDown, so static state left by another suite does not leak
        // in. It runs before the settings below so that it cannot undo them.
        reset();
        DateTicks::SetFixedForTests(NOW, 0);
        // The directory is not meant to exist, so no real preferences are read or overwritten.
        PlayerPrefs::SetStorageFile("/nonexistent-dir-for-tests/preferences.txt");
        PlayerPrefsWrapper::SetUseWrapper(true);
        network = std::make_shared<ScriptedAdNetwork>();
        // Installed before a controller exists, so its first initialization already reaches the
        // recorder.
        AdsController::SetNetwork(network);
    }
    void TearDown() override {
        reset();
        DateTicks::SetFixedForTests(std::nullopt);
    }
    // The controller, preferences and helper keep static state that outlasts a test, so each is
    // cleared by hand together with the frame loop.
    static void reset() {
        FrameLoop::instance().resetForTests();
        AdsController::ResetForTests();
        PlayerPrefsWrapper::ResetForTests();
        PlayerPrefs::ResetForTests();
        Helper::ResetForTests();
    }
    // Stored settings and the build profile must be in place before this call, since the
    // controller initializes during the frame run here. The component belongs to its GameObject,
    // so tests do not delete the pointer.
    static AdsController* start() {
        AdsController* ads = GameObject::Create("Ads")->addComponent<AdsController>();
        FrameLoop::instance().runFrame(1.0f / 60.0f);  // start runs before the first frame's update
        return ads;
    }
    std::shared_ptr<ScriptedAdNetwork> network;
};

// Covers the defaults: with no consent value stored, the network is started exactly once, without
// consent, and for both ad types.
TEST_F(AdsControllerTest, NothingStoredStartsWithoutConsent) {
    Helper::SetBuildProfile(Helper::BuildProfile::Desktop());
    LogCapture log;
    AdsController* ads = start();
    // An assertion rather than an expectation, because the lines below index the first entry.
    ASSERT_EQ(network->inits.size(), 1u);
    EXPECT_FALSE(network->inits[0].consent);
    EXPECT_EQ(network->inits[0].adTypes, AdNetwork::INTERSTITIAL | AdNetwork::REWARDED_VIDEO);
    EXPECT_EQ(network->inits[0].appKey, "") << "no key is built in";
    EXPECT_TRUE(log.contains("Consent: NotSet"));
    EXPECT_TRUE(log.contains("Is Android TV: False"));
    EXPECT_FALSE(ads->isConsentWindowShown);
    EXPECT_EQ(network->autoCached, AdNetwork::INTERSTITIAL | AdNetwork::REWARDED_VIDEO);
    EXPECT_FALSE(network->testing);
    EXPECT_TRUE(network->disabled.empty()) << "networks are disabled on Android only";
    EXPECT_TRUE(AdsController::HasTimePassedForAd(60)) << "the last-shown time starts a day back";
    // Exactly one day has passed on the fixed clock, so a wait of 24 hours is not yet exceeded
    // while 60 seconds are.
    EXPECT_FALSE(AdsController::HasTimePassedForAd(24 * 60 * 60)) << "strictly later";
}

TEST_F(AdsControllerTest, StoredConsentAndTestModeOnTheTvProfile) {
    Helper::SetBuildProfile(Helper::BuildProfile::Tv());
    // A stored 1 is reported as given and a 2 as not given; with nothing stored the log says
    // NotSet.
    PlayerPrefsWrapper::SetInt(AdsController::ADS_CONSENT, 1);
    AdsController::SetTestAds(true);
    LogCapture log;
    AdsController* ads = start();
    EXPECT_TRUE(network->inits.at(0).consent);
    EXPECT_TRUE(log.contains("Consent: Given"));
    EXPECT_TRUE(log.contains("Is Android TV: True"));
    EXPECT_TRUE(ads->isConsentWindowShown);
    EXPECT_TRUE(network->testing);
    // Compared as a whole list, so the order of the disabled networks counts too.
    EXPECT_EQ(network->disabled, (std::vector<std::string>{"startapp", "yandex", "ogury", "mintegral"}));
    PlayerPrefsWrapper::SetInt(AdsController::ADS_CONSENT, 2);
    // Initializing again by hand makes the controller read the changed value, and the recorder
    // adds a second entry, checked at index 1.
    ads->init();
    EXPECT_FALSE(network->inits.at(1).consent);
    EXPECT_TRUE(log.contains("Consent: NotGiven"));
}

TEST_F(AdsControllerTest, LoadsAndFailuresAreRecorded) {
    start();
    // Starts at 0 and takes the id of the message last hidden, so an unchanged value shows that
    // nothing was hidden.
    int hidden = 0;
    AdsController::HideBlockingMessage = [&](int id) { hidden = id; };
    LogCapture log;
    network->listener.onInterstitialLoaded(true);
    EXPECT_TRUE(log.contains("Interstitial loaded: True"));
    EXPECT_TRUE(AdsController::IsReady(AdsController::AdsType::Interstitial));
    network->listener.onInterstitialFailedToLoad();
    // A failed load sends the state back to NotRequested even though the ad was ready a moment
    // before.
    EXPECT_EQ(AdsController::IntertitialAdState, AdsController::AdsState::NotRequested);
    EXPECT_FALSE(log.contains("Ad Failed. Interstitial")) << "the last request was a rewarded video";
    // Reported with false, and the ad still counts as ready: the flag does not decide readiness
    // here.
    network->listener.onRewardedVideoLoaded(false);
    EXPECT_TRUE(AdsController::IsReady(AdsController::AdsType::Reward));

    network->listener.onRewardedVideoFailedToLoad();
    EXPECT_TRUE(log.contains("Video failed"));
    EXPECT_TRUE(log.contains("Ad Failed. Reward"));
    EXPECT_EQ(hidden, 0) << "no blocking message of the ad service's own: another window's stays";
    // With an id of its own set, the same failure hides that message and then clears the id to 0.
    AdsController::OwnBlockingMessage = 7;
    network->listener.onRewardedVideoFailedToLoad();
    EXPECT_EQ(hidden, 7) << "its own blocking message is hidden";
    EXPECT_EQ(AdsController::OwnBlockingMessage, 0);
    // The same failure with an ad open must leave message 8 alone, so hidden keeps the 7 from
    // before.
    AdsController::AdsIsOpen = true;
    AdsController::OwnBlockingMessage = 8;
    network->listener.onRewardedVideoFailedToLoad();
    EXPECT_EQ(hidden, 7) << "not while an ad is open";
}

TEST_F(AdsControllerTest, DesktopNetworkNeverHasAnAd) {
    // Replaces the scripted network from SetUp before the controller starts.
    AdsController::SetNetwork(std::make_shared<OfflineAdNetwork>());
    Helper::SetBuildProfile(Helper::BuildProfile::Desktop());
    LogCapture log;
    start();
    // start() has already run one frame; this second one lets the failures arrive before the log
    // is checked.
    FrameLoop::instance().runFrame(1.0f / 60.0f);
    EXPECT_TRUE(log.contains("interstitial: no fill"));
    EXPECT_TRUE(log.contains("rewarded video: no fill"));
    EXPECT_TRUE(log.contains("Interstitial failed"));
    EXPECT_TRUE(log.contains("Video failed"));
    EXPECT_TRUE(log.contains("Ad Failed. Reward"));
    EXPECT_FALSE(AdsController::IsReady(AdsController::AdsType::Interstitial));
    EXPECT_FALSE(AdsController::IsReady(AdsController::AdsType::Reward));
    // One more frame would show a repeated attempt. The count stays at two, one for each ad type.
    FrameLoop::instance().runFrame(1.0f / 60.0f);
    EXPECT_EQ(log.count("no fill"), 2u) << "each automatic load fails once";
}

TEST_F(AdsControllerTest, SettingsTogglesAreStoredAtOnce) {
    int saves = 0;
    // Counts the saves, to show that a setting is written when it changes and not at some later
    // point.
    PlayerPrefsWrapper::OnSave = [&] { ++saves; };
    EXPECT_TRUE(AdsController::IsShowingAds()) << "real ads by default";
    EXPECT_FALSE(AdsController::IsShowingTestAds());
    AdsController::SetShowAds(false);
    AdsController::SetTestAds(true);
    EXPECT_FALSE(AdsController::IsShowingAds());
    EXPECT_TRUE(AdsController::IsShowingTestAds());
    // One save for each of the two setters; the reads in between add none.
    EXPECT_EQ(saves, 2);
}

// ads.json sits in the player's data directory, where anything may be put.
TEST_F(AdsControllerTest, ABadKeysFileGivesNoKeyAndSaysWhy) {
    Helper::SetBuildProfile(Helper::BuildProfile::Phone());
    // A key of the accepted length in lower case; the upper-case entry below has the same length,
    // so only its letter case can cause the rejection.
    const std::string good(AdsController::APP_KEY_LENGTH, 'a');
    const HostileFile::Case cases[] = {
        {"a FIFO nobody writes", HostileFile::Kind::Fifo, ""},
        {"a directory", HostileFile::Kind::Directory, ""},
        {"far over the size limit", HostileFile::Kind::Oversize, ""},
        {"not JSON", HostileFile::Kind::Text, "{\"androidKey\":"},
        {"the key is a number", HostileFile::Kind::Text, "{\"androidKey\":5}"},
        {"the key is too short", HostileFile::Kind::Text, "{\"androidKey\":\"abc\"}"},
        {"the key is upper case", HostileFile::Kind::Text,
         "{\"androidKey\":\"" + std::string(good.size(), 'A') + "\"}"},
    };
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("pellimore-ads-hostile-" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        // Adds the name of the case to a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        // Each case is put at the path ReadAppKey looks in. 2u << 20 is 2,097,152 bytes.
        HostileFile::make((dir / AdsController::KEYS_FILE).string(), c, 2u << 20);
        // A new capture for each case, so a warning from an earlier one cannot satisfy the check.
        LogCapture log;
        // Each bad file must give an empty key and a warning that names the file.
        EXPECT_EQ(AdsController::ReadAppKey(dir.string()), "");
        EXPECT_TRUE(log.contains(LogKind::Warning, AdsController::KEYS_FILE));
    }
    // The counterpart to the cases above: a well-formed key at the same path is returned
    // unchanged, so the rejections come from the content and not from the location.
    HostileFile::make((dir / AdsController::KEYS_FILE).string(),
                      {"good", HostileFile::Kind::Text, "{\"androidKey\":\"" + good + "\"}"}, 0);
    EXPECT_EQ(AdsController::ReadAppKey(dir.string()), good);
    // The checks above are expectations, which do not end the test when they fail, so the
    // directory is still removed.
    std::filesystem::remove_all(dir);
}

}  // namespace
