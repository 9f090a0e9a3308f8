#pragma once
// The game's ad service: when it starts it initialises the ad-mediation
// network for interstitial and rewarded-video ads with the player's stored
// consent, the test-mode setting and automatic caching, then records every
// load or failure the network reports. No screen of this game shows an ad;
// the state serves the developer console's toggles. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/AdNetwork.h"

class AdsController : public Component {
public:
    enum class AdsType { Interstitial = 0, Reward = 1 };
    enum class AdsState { NotRequested = 0, Requested = 1, Loaded = 2 };
    /// Stored under ADS_CONSENT; absent means NotSet.
    enum class Consent { NotSet = 0, Given = 1, NotGiven = 2 };

    static constexpr const char* SHOW_TEST_ADS = "show_test_ads";
    static constexpr const char* SHOW_ADS = "show_ads";
    static constexpr const char* ADS_CONSENT = "ads_consent";
    /// Where the per-platform application keys are set: {"androidKey": "…", "iosKey": "…"}
    /// in the data directory (no key is kept in the code or the repository).
    static constexpr const char* KEYS_FILE = "ads.json";
    /// Hexadecimal digits of an application key.
    static constexpr std::size_t APP_KEY_LENGTH = 48;

    static inline Ref<AdsController> Instance;
    static inline std::string AppKey;
    /// When an ad was last shown (local ticks); a day back at start.
    static inline std::int64_t LastShowedAdsAt = 0;
    static inline AdsType LastRequestedAdsType = AdsType::Reward;
    static inline AdsState IntertitialAdState = AdsState::NotRequested;
    static inline AdsState RewardAdState = AdsState::NotRequested;
    static inline bool AdsIsOpen = false;
    /// The blocking message this service opened for its own ad request, if any
    /// (an id of the window framework's blocking messages; 0 = none).
    static inline int OwnBlockingMessage = 0;
    /// Hides one blocking message by id (the window framework fills it).
    static inline std::function<void(int id)> HideBlockingMessage;

    bool isConsentWindowShown = false;

    /// The network the service starts (default: the desktop's offline one).
    static void SetNetwork(std::shared_ptr<AdNetwork> network);
    static AdNetwork& Network();

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    /// (Re)initialises the network with the stored consent.
    void init();
    /// Now is strictly later than LastShowedAdsAt + time seconds.
    static bool HasTimePassedForAd(float time);
    static bool IsReady(AdsType type);
    static bool IsShowingTestAds();
    static void SetTestAds(bool value);
    static bool IsShowingAds();
    static void SetShowAds(bool value);

    /// The key of this platform from dataDir/KEYS_FILE; "" (with a warning for a bad one) when none.
    static std::string ReadAppKey(const std::string& dataDir);
    static const char* ConsentName(Consent consent);
    static const char* TypeName(AdsType type);

    /// Back to the program's start (tests).
    static void ResetForTests();

private:
    static void onInterstitialLoaded(bool isPrecache);
    static void onInterstitialFailedToLoad();
    static void onRewardedVideoLoaded(bool isPrecache);
    static void onRewardedVideoFailedToLoad();
    static void adFailed(AdsType type);
};
