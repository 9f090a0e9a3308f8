/*
 * Formats times, fills parameters into translated terms and answers questions about the build and
 * the screen. The profile and the replaceable sources sit in one HelperState, which the setters
 * change and the predicates read on each call. The television answer is the exception: it is
 * cached in _AndroidTvCheck, outside that state, so code that changes the profile or resets the
 * state must clear the cache too.
 */
#include "progress/Helper.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/Log.h"
#include "platform/core/StaticState.h"
#include "platform/i18n/LocalizationManager.h"

namespace {

// An empty function selects a fallback: all-zero metrics in Screen, LocalizationManager in
// Translate, the profile's isTelevision flag in IsAndroidTV.
struct HelperState {
    Helper::BuildProfile profile = Helper::BuildProfile::Phone();
    std::function<Helper::ScreenMetrics()> screen;
    std::function<std::string(const std::string&)> termLookup;
    std::function<bool()> androidTvQuery;
};

// Built on first use, so a call made during another file's static initialisation still finds a
// constructed state.
HelperState& state() {
    static HelperState s;
    return s;
}

/// At least `digits` digits, zero-padded, with a minus sign in front when negative.
std::string padded(long long v, int digits) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(s.size()) < digits) s.insert(0, static_cast<std::size_t>(digits) - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

// The search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again and the loop ends.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty search text matches at every position, so the loop would not end.
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

// ---- formatting ---------------------------------------------------------------

std::string Helper::GetFormattedTime(float time, bool forceMinute) {
    // nearbyint rounds a half to even under the default rounding mode.
    double ms = std::nearbyint(static_cast<double>(time) * 1000.0);
    // The bound lies below 2^53, where a double still holds every whole number exactly, and it
    // keeps the cast to long long defined. NaN and infinity fail the first test.
    if (!std::isfinite(ms) || std::fabs(ms) > 9.0e15) {
        Log::warningf("Helper.GetFormattedTime: {} s cannot be shown as a time", time);
        ms = 0;
    }
    // Rounding comes before the split so that a carry reaches the higher parts: 59.9996 s becomes
    // 60000 ms and shows as "01:00:000", not as 59 seconds and 1000 ms. For 3661.5 s the total is
    // 3661500, the 61 minutes wrap to 1, and the text is "01:01:500".
    const auto total = static_cast<long long>(ms);
    const long long minutes = (total / 60000) % 60;
    const long long seconds = (total / 1000) % 60;
    const long long millis = total % 1000;
    if (minutes > 0 || forceMinute) return padded(minutes, 2) + ":" + padded(seconds, 2) + ":" + padded(millis, 3);
    return padded(seconds, 2) + ":" + padded(millis, 3);
}

std::string Helper::GetTranslationWithParams(const std::string& term, const std::vector<std::string>& arr) {
    std::string text = Translate(term);
    // The closing brace is part of the search, so "{P1}" does not match inside "{P10}". Each pass
    // runs over the text the earlier ones produced: a "{P1}" inside arr[0] is filled in by the
    // next pass. Placeholders with no matching element stay as they are.
    for (std::size_t i = 0; i < arr.size(); ++i) replaceAll(text, "{P" + std::to_string(i) + "}", arr[i]);
    return text;
}

const std::vector<std::pair<std::string, std::string>>& Helper::Languages() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"en", "English"},      {"fr", "Français"}, {"de", "Deutsch"},   {"ru", "русский"},   {"es", "Español"},
        {"pt-BR", "Português"}, {"zh-CN", "简体中文"}, {"zh-TW", "繁体中文"}, {"ko", "한국어"},     {"ja", "日本語"},
        {"cs", "čeština"},      {"da", "dansk"},    {"nl", "Nederlands"}, {"fi", "Suomi"},     {"pl", "polski"},
        {"hu", "Magyar"},       {"it", "italiano"}, {"nb", "norsk"},     {"sv", "svenska"},   {"th", "ภาษาไทย"},
        {"tr", "Türkçe"},
    };
    return table;
}

std::string Helper::GetLanguageNameInNativeTerm(const std::string& languageCode) {
    for (const auto& [code, name] : Languages())
        if (code == languageCode) return name;
    return "";
}

// A NaN on either side gives false, and so does a limit of 0, even for equal numbers.
bool Helper::ApproximatelyEqual(float n1, float n2, float limit) { return std::fabs(n1 - n2) < limit; }

// ---- build profile and screen --------------------------------------------------

Helper::BuildProfile Helper::BuildProfile::Phone() {
    BuildProfile p;
    p.isAndroid = true;
    p.isTouchDevice = true;
    p.isMobilePlatform = true;
    p.isLandscape = true;
    p.name = "phone";
    return p;
}

Helper::BuildProfile Helper::BuildProfile::Desktop() {
    BuildProfile p;
    p.name = "desktop";
    p.isStandAlone = true;
#if defined(__APPLE__)
    p.isStandAloneOSX = true;
#elif defined(_WIN32)
    p.isStandAloneWIN = true;
#else
    p.isStandAloneLinux = true;
#endif
    p.isLandscape = true;
    return p;
}

Helper::BuildProfile Helper::BuildProfile::Tv() {
    // Starts from Phone(), so a constant changed there changes here as well.
    BuildProfile p = Phone();
    p.isTelevision = true;
    p.name = "tv";
    return p;
}

std::optional<Helper::BuildProfile> Helper::BuildProfile::Named(const std::string& name) {
    if (name == "desktop") return Desktop();
    if (name == "phone") return Phone();
    if (name == "tv") return Tv();
    return std::nullopt;
}

void Helper::SetBuildProfile(const BuildProfile& profile) {
    state().profile = profile;
    // The cached answer was worked out from the old profile; the next IsAndroidTV call asks again.
    _AndroidTvCheck = NotSet;
}
const Helper::BuildProfile& Helper::Profile() { return state().profile; }

void Helper::SetScreenSource(std::function<ScreenMetrics()> source) { state().screen = std::move(source); }
Helper::ScreenMetrics Helper::Screen() { return state().screen ? state().screen() : ScreenMetrics{}; }

bool Helper::IsSmallTouchDevice() {
    ScreenMetrics s = Screen();
    // An unknown dpi (0) answers no and is never divided by. For example, 1080 pixels at 400 dpi
    // are 2.7 inches, which is small.
    return IsTouchDevice() && s.dpi > 0 && s.height / s.dpi < 3.0f;
}

bool Helper::IsBigTablet() {
    ScreenMetrics s = Screen();
    return !Profile().isDevelopmentEnvironment && s.dpi > 0 && s.width / s.dpi > 5.0f;
}

bool Helper::IsIphoneX() { return (IsIOS() || Profile().isDevelopmentEnvironment) && Screen().width == 2436; }

bool Helper::IsNarrowDisplay() {
    ScreenMetrics s = Screen();
    // The casts avoid integer division: 2400 × 1080 gives 2.22 and is narrow, 1920 × 1080 gives
    // 1.78 and is not. A height of 0 skips the division.
    return IsIphoneX() || (s.height > 0 && static_cast<float>(s.width) / static_cast<float>(s.height) > 1.8f);
}

bool Helper::IsAndroidTV() {
    if (_AndroidTvCheck == NotSet) {
        // A set query outranks the profile's flag, and neither is consulted off Android.
        const bool tv = IsAndroid() && (state().androidTvQuery ? state().androidTvQuery() : Profile().isTelevision);
        _AndroidTvCheck = tv ? Yes : No;
    }
    return _AndroidTvCheck == Yes;
}

// Does not clear the cached answer, so the query must be set before the first IsAndroidTV call, or
// be followed by SetBuildProfile.
void Helper::SetAndroidTvQuery(std::function<bool()> query) { state().androidTvQuery = std::move(query); }

void Helper::SetTermLookup(std::function<std::string(const std::string&)> lookup) { state().termLookup = std::move(lookup); }
std::string Helper::Translate(const std::string& term) {
    return state().termLookup ? state().termLookup(term) : LocalizationManager::GetTranslation(term);
}

void Helper::ResetForTests() {
    // Instance is not part of this state and keeps its value.
    state() = HelperState{};
    _AndroidTvCheck = NotSet;
}

namespace {
// Back to a new process's state (StaticState::ResetAll).
const StaticState::Registration helperStatics("Helper", &Helper::ResetForTests);
}  // namespace
