/*
 * Connects the game to an ad network and keeps what the network last reported about each ad type.
 * On start the component reads the app key, configures the network, registers the report handlers
 * and then initializes it with the stored consent; after that each update passes control to the
 * network. The handlers write static state, which the readiness query reads, and a failed load can
 * also take down the blocking message opened for that request. The network sits behind a pointer
 * that is replaced but not left null, with an offline one as the default.
 */
#include "ads/AdsController.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/DataDirectory.h"
#include "progress/DateTicks.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"

namespace {

/// The last-shown time starts this far back, so the first ad is never held back (s).
constexpr std::int64_t START_BACKDATE_SECONDS = std::int64_t{24} * 60 * 60;
/// Ad networks turned off on Android.
constexpr const char* ANDROID_DISABLED_NETWORKS[] = {"startapp", "yandex", "ogury", "mintegral"};
constexpr int BOTH_TYPES = AdNetwork::INTERSTITIAL | AdNetwork::REWARDED_VIDEO;
/// More than a keys file needs (bytes).
constexpr std::uintmax_t MAX_KEYS_FILE_BYTES = 64u << 10;

// A function-local static is built on first use, so code that runs during static initialization in
// another file can already reach it.
std::shared_ptr<AdNetwork>& network() {
    static std::shared_ptr<AdNetwork> n = std::make_shared<OfflineAdNetwork>();
    return n;
}

// Demands the exact length and the digits 0-9 and a-f; an upper-case "A" makes the whole key
// invalid.
bool isAppKey(const std::string& key) {
    if (key.size() != AdsController::APP_KEY_LENGTH) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

}  // namespace

// Null installs a new offline network, which lets Network() dereference without a check. The
// settings and handlers given by start() are not carried over to the new network, so a replacement
// belongs before start().
void AdsController::SetNetwork(std::shared_ptr<AdNetwork> n) { network() = n ? std::move(n) : std::make_shared<OfflineAdNetwork>(); }
AdNetwork& AdsController::Network() { return *network(); }

// NotSet leaves the switch and shares the final return with any number outside the enum.
const char* AdsController::ConsentName(Consent consent) {
    switch (consent) {
        case Consent::Given: return "Given";
        case Consent::NotGiven: return "NotGiven";
        case Consent::NotSet: break;
    }
    return "NotSet";
}

const char* AdsController::TypeName(AdsType type) { return type == AdsType::Interstitial ? "Interstitial" : "Reward"; }

// Returns an empty key when there is none to use. Errors thrown while reading or parsing end as a
// warning here, so a damaged file does not stop start().
std::string AdsController::ReadAppKey(const std::string& dataDir) {
    const char* field = Helper::IsAndroid() ? "androidKey" : Helper::IsIOS() ? "iosKey" : nullptr;
    if (!field) return "";  // the desktop's network needs no key
    const std::string path = (std::filesystem::path(dataDir) / KEYS_FILE).string();
    try {
        auto bytes = AtomicFile::Read(path, MAX_KEYS_FILE_BYTES);
        if (!bytes) return "";
        const nlohmann::json doc = nlohmann::json::parse(bytes->begin(), bytes->end());
        // A document that is not an object, such as a bare array, is treated like one without the
        // field.
        const auto found = doc.is_object() ? doc.find(field) : doc.end();
        // The type is tested before the conversion because get would throw on a number, and the
        // warning would then say the file cannot be read instead of naming the field.
        std::string key = found != doc.end() && found->is_string() ? found->get<std::string>() : "";
        if (isAppKey(key)) return key;
        Log::warningf("AdsController: {} has no \"{}\" of {} lower-case hexadecimal digits; no key", path, field,
                      APP_KEY_LENGTH);
    } catch (const std::exception& e) {
        Log::warningf("AdsController: {} cannot be read ({}); no key", path, e.what());
    }
    return "";
}

// ---- component ------------------------------------------------------------------

void AdsController::awake() { Instance = this; }

// Clears the pointer only while it still refers to this component; if a newer one has since
// awakened, its registration stays.
void AdsController::onDestroy() {
    if (Instance == this) Instance.reset();
}

// The order matters: the key must be read before init() hands it over, and the handlers are
// registered before initialization so that reports have somewhere to go from the start.
void AdsController::start() {
    AdNetwork& net = Network();
    AppKey = ReadAppKey(DataDirectory::Get());
    Log::message(std::string("Is Android TV: ") + (Helper::IsAndroidTV() ? "True" : "False"));
    // Backdated by 86,400 seconds, so HasTimePassedForAd(60) is true at once; only a wait of a day
    // or longer would still hold the first ad back.
    LastShowedAdsAt = DateTicks::LocalNow() - START_BACKDATE_SECONDS * DateTicks::TICKS_PER_SECOND;
    if (IsShowingTestAds()) net.setTesting(true);
    net.setLogLevel(AdNetwork::LogLevel::None);
    net.setAutoCache(AdNetwork::INTERSTITIAL, true);
    net.setAutoCache(AdNetwork::REWARDED_VIDEO, true);
    // The reports touch only the service's statics: no handler holds this component.
    net.setListener({&onInterstitialLoaded, &onInterstitialFailedToLoad, &onRewardedVideoLoaded,
                     &onRewardedVideoFailedToLoad});
    if (Helper::IsAndroid())
        for (const char* name : ANDROID_DISABLED_NETWORKS) net.disableNetwork(name);
    init();
}

void AdsController::update() { Network().update(); }

// Needs AppKey to be filled in already.
void AdsController::init() {
    const int stored = PlayerPrefsWrapper::GetInt(ADS_CONSENT, static_cast<int>(Consent::NotSet));
    // Compares with the known values instead of casting, so an unexpected stored number counts as
    // NotSet.
    const Consent consent = stored == static_cast<int>(Consent::Given)      ? Consent::Given
                            : stored == static_cast<int>(Consent::NotGiven) ? Consent::NotGiven
                                                                            : Consent::NotSet;
    // Only Given passes true; an unanswered question is treated like a refusal.
    Network().initialize(AppKey, BOTH_TYPES, consent == Consent::Given);
    Log::message(std::string("Consent: ") + ConsentName(consent));
    // Either answer counts as having seen the window, so a player who refused is marked the same
    // as one who agreed.
    isConsentWindowShown = consent != Consent::NotSet;
}

// ---- state ----------------------------------------------------------------------

bool AdsController::HasTimePassedForAd(float time) {
    // Multiplies as double before truncating, which keeps fractions of a second: 0.5 becomes half
    // of TICKS_PER_SECOND. The comparison below is strict, so the exact end of the wait still
    // gives false.
    const auto wait = static_cast<std::int64_t>(static_cast<double>(time) * DateTicks::TICKS_PER_SECOND);
    return DateTicks::LocalNow() > LastShowedAdsAt + wait;
}

// Answers from the last report and does not ask the network.
bool AdsController::IsReady(AdsType type) {
    return (type == AdsType::Interstitial ? IntertitialAdState : RewardAdState) == AdsState::Loaded;
}

// With nothing stored, test ads are off and, below, ads are on; a stored value other than 1 reads
// as off for both.
bool AdsController::IsShowingTestAds() { return PlayerPrefsWrapper::GetInt(SHOW_TEST_ADS, 0) == 1; }
bool AdsController::IsShowingAds() { return PlayerPrefsWrapper::GetInt(SHOW_ADS, 1) == 1; }

// Changes the stored setting only; the network is told about it in start().
void AdsController::SetTestAds(bool value) {
    PlayerPrefsWrapper::SetInt(SHOW_TEST_ADS, value ? 1 : 0);
    PlayerPrefsWrapper::Save();
}

void AdsController::SetShowAds(bool value) {
    PlayerPrefsWrapper::SetInt(SHOW_ADS, value ? 1 : 0);
    PlayerPrefsWrapper::Save();
}

// ---- network reports ------------------------------------------------------------

void AdsController::onInterstitialLoaded(bool isPrecache) {
    Log::message(std::string("Interstitial loaded: ") + (isPrecache ? "True" : "False"));
    IntertitialAdState = AdsState::Loaded;
}

void AdsController::onInterstitialFailedToLoad() {
    Log::message("Interstitial failed");
    // Set before adFailed, so a callback run from there already sees this type as not ready.
    IntertitialAdState = AdsState::NotRequested;
    adFailed(AdsType::Interstitial);
}

void AdsController::onRewardedVideoLoaded(bool) {
    Log::message("Video loaded");
    RewardAdState = AdsState::Loaded;
}

void AdsController::onRewardedVideoFailedToLoad() {
    Log::message("Video failed");
    RewardAdState = AdsState::NotRequested;
    adFailed(AdsType::Reward);
}

// Ignores failures that do not concern the current request: if a reward ad was requested last and
// an automatically cached interstitial fails, the reward's message stays up.
void AdsController::adFailed(AdsType type) {
    if (AdsIsOpen || LastRequestedAdsType != type) return;
    Log::message(std::string("Ad Failed. ") + TypeName(type));
    // Only the message opened for this request: another window's blocking message stays.
    if (OwnBlockingMessage != 0) {
        if (HideBlockingMessage) HideBlockingMessage(OwnBlockingMessage);
        // Zero means no message is owned. It is cleared even without a hide callback, so a second
        // failure does not try to hide the same message again.
        OwnBlockingMessage = 0;
    }
}

void AdsController::ResetForTests() {
    Instance.reset();
    AppKey.clear();
    LastShowedAdsAt = 0;
    LastRequestedAdsType = AdsType::Reward;
    IntertitialAdState = RewardAdState = AdsState::NotRequested;
    AdsIsOpen = false;
    OwnBlockingMessage = 0;
    HideBlockingMessage = nullptr;
    // Installs a fresh offline network, which also drops this class's hold on the previous one and
    // the handlers registered with it.
    SetNetwork(nullptr);
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration adsControllerStatics("AdsController", &AdsController::ResetForTests);
}  // namespace
