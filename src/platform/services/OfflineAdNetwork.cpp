/*
 * Turns load requests into failure reports one frame later. setAutoCache() must come before
 * initialize(), which queues only the types already cached automatically; update() then reports
 * each queued type once.
 */
#include "platform/core/Log.h"
#include "platform/services/AdNetwork.h"

void OfflineAdNetwork::setAutoCache(int adTypes, bool autoCache) {
    autoCached_ = autoCache ? (autoCached_ | adTypes) : (autoCached_ & ~adTypes);
}

void OfflineAdNetwork::initialize(const std::string&, int adTypes, bool) {
    // The automatic cache asks for one ad of each type at once.
    pendingFailures_ |= adTypes & autoCached_;
}

void OfflineAdNetwork::update() {
    // The flags are taken and cleared before the callbacks run, so a request made inside one waits
    // for the next update.
    const int failures = pendingFailures_;
    pendingFailures_ = 0;
    if (failures & INTERSTITIAL) {
        Log::message("OfflineAdNetwork: interstitial: no fill");
        if (listener_.onInterstitialFailedToLoad) listener_.onInterstitialFailedToLoad();
    }
    if (failures & REWARDED_VIDEO) {
        Log::message("OfflineAdNetwork: rewarded video: no fill");
        if (listener_.onRewardedVideoFailedToLoad) listener_.onRewardedVideoFailedToLoad();
    }
}
