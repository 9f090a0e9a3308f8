// The shipped translations: every term the game looks up, in all 21 languages,
// with the same placeholders, and no English left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>

#include "platform/core/Log.h"
#include "platform/i18n/LocalizationManager.h"

namespace {

// The build supplies the assets folder as a macro, so the test reads the real files wherever it is
// started.
const std::string kDirectory = std::string(PELLIMORE_ASSETS_DIR) + "/i18n";

/// Every term the game's screens look up.
const std::vector<std::string>& GameTerms() {
    // Built on the first call and shared by the tests. It is checked in both directions: a term
    // listed here but absent from a .po file fails, and so does a term in a file that is not
    // listed here. A new lookup in the game therefore needs an entry here and in all languages.
    static const std::vector<std::string> terms = {
        // level session, tutorial, restart prompt
        "World", "Attempt", "Tap To Restart", "Press Any Key", "Move", "Jump", "Wall Jump",
        // game controller, splash, dialogs, main menu
        "Quit Text", "Yes", "No", "Update Available Text", "Update Available", "Download", "Game Title", "Okay",
        "Cancel", "World Coming Soon", "Achievements", "Credits", "Close",
        // level select
        "Tier", "Play", "Best", "Play Previous to Unlock", "Complete Previous to Unlock With Star",
        "Unlock Bottom Text 1", "Unlock Bottom Text 2", "Level Not Built",
        // level completed, pause
        "World Completed", "Current", "Next", "Next World Unlocked Full", "World Number Unlocked", "Go",
        // settings
        "SXF", "Music", "Left Handed", "Joystick", "Vibration", "Rumble Feature", "Language", "Recording", "Native",
        "Quality", "High", "Medium", "Resolution", "Full Screen", "On", "Off", "Left Handed Support",
        "Left Handed Support Text", "Left Handed Support Intro", "Settings", "Jump key wall-jumps",
        "Controls", "Left", "Right", "Back", "Press a key",
        // credits
        "Created By", "Additional Artwork", "Very Special Thanks To", "Music Credit", "Special Thanks To",
        "Beta Testers", "Thank You For Playing",
        // pause and level-completed windows, tutorial
        "Pause", "Resume", "Restart", "Quit", "Do not show again", "Move Direction", "Jump Direction",
        "Wall Jump Direction",
        // achievements window
        "Achievement Tier", "Achievement Tier Text", "Achievement Stars", "Achievement Stars Text",
        "Achievement All Stars", "Achievement All Stars Text", "Achievements Earned", "Earned", "Not Earned",
    };
    return terms;
}

/// The placeholders a text must carry, by term.
const std::map<std::string, std::multiset<std::string>>& RequiredPlaceholders() {
    // A term that is not listed must have no placeholder at all. Multisets count repeats, so a
    // text that uses {P0} twice does not match one that uses it once.
    static const std::map<std::string, std::multiset<std::string>> p = {
        {"World Coming Soon", {"{P0}"}},
        {"World Completed", {"{P0}"}},
        {"World Number Unlocked", {"{P0}"}},
        {"Unlock Bottom Text 1", {"{THIS_WORLD_NO}", "{PREVIOUS_LEVEL}", "{PREVIOUS_WORLD}"}},
        {"Unlock Bottom Text 2", {"{UNLOCKED_COUNT}", "{TOTAL}"}},
        {"Achievement Tier", {"{P0}", "{P1}"}},
        {"Achievement Tier Text", {"{P0}", "{P1}", "{P2}"}},
        {"Achievement Stars", {"{P0}"}},
        {"Achievement Stars Text", {"{P0}"}},
        {"Achievement All Stars", {"{P0}"}},
        {"Achievement All Stars Text", {"{P0}"}},
        {"Achievements Earned", {"{P0}", "{P1}"}},
    };
    return p;
}

// Collects the placeholders without their order, so a translation may move them: "{P0} / {P1}" and
// "{P1}: {P0}" give the same result. Only capitals, digits and underscores count between the
// braces, so a mistyped {p0} is not found and shows up as a missing one.
std::multiset<std::string> PlaceholdersOf(const std::string& text) {
    // Static, because compiling a regex is slow and this runs for every term of every language.
    static const std::regex placeholder(R"(\{[A-Z0-9_]+\})");
    std::multiset<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// Loads the shipped folder anew for each test and keeps the warnings and errors logged on the way.
class ShippedTranslations : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationManager::Clear();
        LogCapture log;
        loaded = LocalizationManager::LoadLanguages(kDirectory);
        // The capture ends with SetUp, so the lines are copied out for the tests to read later.
        for (const auto& e : log.entries())
            if (e.kind != LogKind::Message) problems.push_back(e.line);
    }
    void TearDown() override { LocalizationManager::Clear(); }
    int loaded = 0;
    std::vector<std::string> problems;
};

TEST_F(ShippedTranslations, TheTwentyOneLanguagesLoadWithTheirCodesAndNames) {
    // front() is evaluated only when the check fails, and then there is at least one problem.
    EXPECT_TRUE(problems.empty()) << problems.front();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"en", "English"}, {"de", "German"}, {"fr", "French"}, {"ru", "Russian"}, {"es", "Spanish"},
        {"ja", "Japanese"}, {"ko", "Korean"}, {"zh-CN", "Chinese (Simplified)"}, {"zh-TW", "Chinese (Traditional)"},
        {"cs", "Czech"}, {"da", "Danish"}, {"nl", "Dutch"}, {"fi", "Finnish"}, {"pt-BR", "Portuguese (Brazil)"},
        {"pl", "Polish"}, {"hu", "Hungarian"}, {"it", "Italian"}, {"nb", "Norwegian"}, {"sv", "Swedish"},
        {"th", "Thai"}, {"tr", "Turkish"},
    };
    // The table has 21 rows with different codes, so the count together with the lookups below
    // also rules out a language beyond the table.
    EXPECT_EQ(loaded, 21);
    for (const auto& [code, name] : expected) {
        // Codes use a hyphen here, as in zh-CN, which is the form the manager hands out.
        const LocalizationManager::Language* l = LocalizationManager::FindByCode(code);
        // Ends the test on a missing language, as its name is read through the pointer next.
        ASSERT_NE(l, nullptr) << code;
        EXPECT_EQ(l->name, name) << code;
    }
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "en") << "English until the player's language is set";
}

// Works in two steps. English is first compared with the table of required placeholders, and then
// each language with English, so a mistake in the English text is reported against the table and
// not as 20 wrong translations.
TEST_F(ShippedTranslations, EveryTermExistsInEveryLanguageWithTheSamePlaceholders) {
    const LocalizationManager::Language* en = LocalizationManager::FindByCode("en");
    ASSERT_NE(en, nullptr);
    for (const std::string& term : GameTerms()) {
        // at() below would throw on a missing term, so the test stops here with a readable message
        // instead.
        ASSERT_TRUE(en->terms.count(term)) << "English lacks \"" << term << "\"";
        // "Play", for example, is not in the table, so its need is the empty set and any
        // placeholder in its text fails.
        const auto need = RequiredPlaceholders().count(term) ? RequiredPlaceholders().at(term) : std::multiset<std::string>{};
        EXPECT_EQ(PlaceholdersOf(en->terms.at(term)), need) << term;
    }
    // English is among these languages too. Its placeholder comparison is then trivially equal,
    // but the search for stray terms still matters for it.
    for (const LocalizationManager::Language& l : LocalizationManager::Languages()) {
        for (const std::string& term : GameTerms()) {
            auto it = l.terms.find(term);
            if (it == l.terms.end()) {
                // Reports and goes on, so that a single run lists all missing terms; the continue
                // keeps the end iterator from being dereferenced.
                ADD_FAILURE() << l.file << " lacks \"" << term << "\"";
                continue;
            }
            EXPECT_EQ(PlaceholdersOf(it->second), PlaceholdersOf(en->terms.at(term))) << l.file << ": " << term;
        }
        // Nothing beyond the game's terms: a stray term is a misspelt key.
        for (const auto& [term, text] : l.terms)
            EXPECT_NE(std::find(GameTerms().begin(), GameTerms().end(), term), GameTerms().end())
                << l.file << " has \"" << term << "\", which the game never looks up";
    }
}

// Compares each text with the English one for the same term and reports those that are equal,
// which is how an entry copied but not translated looks. A word that is rightly the same needs its
// pair of code and term in the list, so allowing "Pause" in French does not allow it in Spanish.
TEST_F(ShippedTranslations, NoEnglishIsLeftInAnotherLanguage) {
    // The game's name stays; these few are the same word in that language.
    const std::set<std::pair<std::string, std::string>> sameWord = {
        {"de", "Joystick"},  // German uses the word as is
        {"es", "No"}, {"it", "No"},
        {"fr", "Pause"}, {"de", "Pause"}, {"da", "Pause"}, {"nb", "Pause"},
    };
    const LocalizationManager::Language* en = LocalizationManager::FindByCode("en");
    ASSERT_NE(en, nullptr);
    for (const LocalizationManager::Language& l : LocalizationManager::Languages()) {
        if (l.code == "en") continue;
        for (const auto& [term, text] : l.terms) {
            // The title is exempt in all languages, the other words only in the language they are
            // listed with.
            if (term == "Game Title" || sameWord.count({l.code, term})) continue;
            // at() needs the term in English as well, which holds while the test above passes.
            EXPECT_NE(text, en->terms.at(term)) << l.file << ": \"" << term << "\" is still English";
        }
    }
}

}  // namespace
