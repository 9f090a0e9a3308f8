#pragma once
// The ad-mediation network as the game calls it: test mode, log level,
// automatic caching per ad type, reports of loads and failures, networks
// disabled by name, and initialisation with an application key, the ad types
// and the player's consent. Reports come on the main thread from update(),
// which the ad service calls once per frame.
#include <functional>
#include <memory>
#include <string>

class AdNetwork {
public:
    /// Ad types as flags.
    enum AdType : int { INTERSTITIAL = 1, REWARDED_VIDEO = 2 };
    enum class LogLevel { None = 0, Debug = 1, Verbose = 2 };

    struct Listener {
        std::function<void(bool isPrecache)> onInterstitialLoaded;
        std::function<void()> onInterstitialFailedToLoad;
        std::function<void(bool isPrecache)> onRewardedVideoLoaded;
        std::function<void()> onRewardedVideoFailedToLoad;
    };

    virtual ~AdNetwork() = default;
    virtual void setTesting(bool testing) = 0;
    virtual void setLogLevel(LogLevel level) = 0;
    virtual void setAutoCache(int adTypes, bool autoCache) = 0;
    virtual void setListener(Listener listener) = 0;
    virtual void disableNetwork(const std::string& network) = 0;
    virtual void initialize(const std::string& appKey, int adTypes, bool hasConsent) = 0;
    /// Delivers pending reports (main thread, once per frame).
    virtual void update() {}
};

/// The desktop's network: it never has an ad. Every load it is asked for (an
/// automatically cached type after initialisation) fails, reported on the
/// next update as "no fill".
class OfflineAdNetwork final : public AdNetwork {
public:
    void setTesting(bool) override {}
    void setLogLevel(LogLevel) override {}
    void setAutoCache(int adTypes, bool autoCache) override;
    void setListener(Listener listener) override { listener_ = std::move(listener); }
    void disableNetwork(const std::string&) override {}
    void initialize(const std::string& appKey, int adTypes, bool hasConsent) override;
    void update() override;

private:
    Listener listener_;
    int autoCached_ = 0;
    int pendingFailures_ = 0;
};
