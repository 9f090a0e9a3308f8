#pragma once
// Shared utilities: time formatting, term lookup with positional parameters,
// the languages' own names, the build profile and screen predicates, the
// catalogue's table builders, and the two delayed-call services, which run as
// routines on the one Helper component (Instance; it lives on an object kept
// for the whole run).
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"

class Helper : public Component {
public:
    enum AndroidTvCheck { NotSet = 0, No = 1, Yes = 2 };

    /// The component that runs delayed calls; none until one is created.
    static inline Helper* Instance = nullptr;
    /// Cached answer of IsAndroidTV.
    static inline AndroidTvCheck _AndroidTvCheck = NotSet;

    void awake() override;
    void onDestroy() override;

    // ---- formatting ----
    /// time in seconds, rounded to the nearest millisecond (a half rounds to even):
    /// "mm:ss:fff" when the minutes component (hours dropped) is above 0 or
    /// forceMinute, else "ss:fff".
    static std::string GetFormattedTime(float time, bool forceMinute = false);
    /// The translation of term with every "{P<i>}" replaced by arr[i], i = 0, 1, … in order.
    static std::string GetTranslationWithParams(const std::string& term, const std::vector<std::string>& arr);
    /// The language's own name for one of the game's 21 codes (exact match); "" otherwise.
    static std::string GetLanguageNameInNativeTerm(const std::string& languageCode);
    /// The 21 (code, native name) pairs in the order they are tested.
    static const std::vector<std::pair<std::string, std::string>>& Languages();
    /// |n1 − n2| < limit (strict).
    static bool ApproximatelyEqual(float n1, float n2, float limit);

    // ---- build profile (constants of a build) ----
    struct BuildProfile {
        bool isAndroid = false, isIOS = false;
        bool isStandAlone = false, isStandAloneOSX = false, isStandAloneWIN = false, isStandAloneLinux = false;
        bool isPS4 = false, isXBOX1 = false, isSwitch = false, isConsole = false, isTVOS = false;
        bool usesCustomControls = false;
        bool isTouchDevice = false, isMobilePlatform = false, isLandscape = true;
        /// Running inside the development environment (editor) rather than a player build.
        bool isDevelopmentEnvironment = false;
        /// The device stands for a television: the television check answers yes
        /// (on Android builds, when no Java bridge query is set).
        bool isTelevision = false;
        /// "desktop", "phone" or "tv" (as --profile names it).
        std::string name;

        /// Android, landscape, touch.
        static BuildProfile Phone();
        /// The Android build running on a television (same constants as Phone()).
        static BuildProfile Tv();
        /// Desktop build for the system it is compiled on; keyboard, mouse or pad.
        static BuildProfile Desktop();
        /// The profile that --profile names ("desktop", "phone", "tv"); nullopt for any other word.
        static std::optional<BuildProfile> Named(const std::string& name);
    };
    /// Default: Phone(). The program sets its profile once at start (this also
    /// forgets the cached television check).
    static void SetBuildProfile(const BuildProfile& profile);
    static const BuildProfile& Profile();

    static bool IsAndroid() { return Profile().isAndroid; }
    static bool IsIOS() { return Profile().isIOS; }
    static bool IsStandAlone() { return Profile().isStandAlone; }
    static bool IsStandAloneOSX() { return Profile().isStandAloneOSX; }
    static bool IsStandAloneWIN() { return Profile().isStandAloneWIN; }
    static bool IsStandAloneLinux() { return Profile().isStandAloneLinux; }
    static bool IsPS4() { return Profile().isPS4; }
    static bool IsXBOX1() { return Profile().isXBOX1; }
    static bool IsSwitch() { return Profile().isSwitch; }
    static bool IsConsole() { return Profile().isConsole; }
    static bool IsTVOS() { return Profile().isTVOS; }
    static bool UsesCustomControls() { return Profile().usesCustomControls; }
    static bool IsTouchDevice() { return Profile().isTouchDevice; }
    static bool IsMobilePlatform() { return Profile().isMobilePlatform; }
    static bool IsLandscape() { return Profile().isLandscape; }

    // ---- screen predicates (evaluated on every call) ----
    struct ScreenMetrics {
        int width = 0;    ///< pixels
        int height = 0;   ///< pixels
        float dpi = 0.0f; ///< dots per inch; 0 = unknown
    };
    /// Where the screen size comes from (the render back end). Default: all 0.
    static void SetScreenSource(std::function<ScreenMetrics()> source);
    static ScreenMetrics Screen();

    /// A touch device whose screen height is below 3.0 inches.
    static bool IsSmallTouchDevice();
    /// Outside the development environment, a screen wider than 5.0 inches.
    static bool IsBigTablet();
    /// On an iPhone (or in the development environment) with a screen exactly 2436 pixels wide.
    static bool IsIphoneX();
    /// IsIphoneX, or width ÷ height above 1.8.
    static bool IsNarrowDisplay();
    /// The Android device is a television; asked once per run (false off Android).
    static bool IsAndroidTV();
    /// The Java bridge's television check (Android builds set it).
    static void SetAndroidTvQuery(std::function<bool()> query);

    // ---- term lookup ----
    /// Replaces the term lookup (tests); default: LocalizationManager's translation in the current language.
    static void SetTermLookup(std::function<std::string(const std::string&)> lookup);
    static std::string Translate(const std::string& term);

    // ---- catalogue tables (built from the "SceneInfo" resource) ----
    /// world → (level → build index), one entry per world with at least one level.
    /// Empty (the error logged) when the resource is missing or malformed.
    static std::map<int, std::map<int, int>> GetWorldInfo();
    /// build index → [world, level, cost]; cost from the main menu's world panels when it exists, else 0.
    static std::map<int, std::array<int, 3>> GetLevelInfo();

    // ---- delayed calls ----
    /// func once after delay seconds of real (unscaled) time; always waits, also for 0.
    /// Cannot be cancelled; dies with Instance. Without Instance: refused with a warning.
    static void DelayedFunc(std::function<void()> func, float delay);
    /// func after frameDelay end-of-frame points; at once (before returning) when frameDelay ≤ 0.
    static void DelayedFuncFrame(std::function<void()> func, int frameDelay);

    /// Profile, screen source, term lookup, TV query and cache back to defaults (tests).
    static void ResetForTests();
};
