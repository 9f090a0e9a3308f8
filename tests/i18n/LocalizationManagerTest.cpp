// The term lookup: current language, fallbacks, the change event and bad input.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/i18n/LocalizationManager.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder for its .po files and a manager with no languages. The manager
// is static, so it is cleared on both sides of a test.
class Lookup : public ::testing::Test {
protected:
    void SetUp() override {
        LocalizationManager::Clear();
        dir = fs::temp_directory_path() / ("pellimore-i18n-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        LocalizationManager::Clear();
        fs::remove_all(dir);
    }
    void write(const std::string& file, const std::string& code, const std::string& name, const std::string& body) {
        std::ofstream(dir / file) << "msgid \"\"\nmsgstr \"\"\n\"Language: " << code << "\\n\"\n\"X-Language-Name: " << name
                                  << "\\n\"\n\n"
                                  << body;
    }
    fs::path dir;
};

TEST_F(Lookup, TranslatesInTheCurrentLanguageAndFallsBackToEnglishThenTheTerm) {
    write("en.po", "en", "English", "msgid \"Play\"\nmsgstr \"Play\"\n\nmsgid \"Best\"\nmsgstr \"Best\"\n");
    write("de.po", "de", "German",
          "msgid \"Play\"\nmsgstr \"Spielen\"\n\n#, fuzzy\nmsgid \"Best\"\nmsgstr \"Beste??\"\n");
    // It has a proper header but not the .po ending, so it must not count: two languages load, not
    // three.
    write("notes.txt", "xx", "Ignored", "");
    EXPECT_EQ(LocalizationManager::LoadLanguages(dir.string()), 2);
    // English is current although nobody chose it.
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
    EXPECT_EQ(LocalizationManager::GetTranslation("Play"), "Play");

    ASSERT_TRUE(LocalizationManager::SetCurrentLanguage("German"));
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "de");
    EXPECT_EQ(LocalizationManager::GetTranslation("Play"), "Spielen");
    // Capturing starts before the first miss, since later misses of the same term are silent.
    LogCapture log;
    // A fuzzy entry is not used: English instead, and the miss is told once.
    EXPECT_EQ(LocalizationManager::GetTranslation("Best"), "Best");
    EXPECT_EQ(LocalizationManager::GetTranslation("Best"), "Best");
    EXPECT_EQ(log.count("no translation of \"Best\" in German"), 1u);
    // Asks about the current language alone: German has no usable "Best", even though
    // GetTranslation finds a text for it in English.
    EXPECT_FALSE(LocalizationManager::HasTranslation("Best"));
    EXPECT_EQ(LocalizationManager::GetTranslation("Unknown Term"), "Unknown Term");
}

TEST_F(Lookup, ByCodeOrNameRaisesTheChangeEventEveryTimeAndRefusesUnknownLanguages) {
    write("en.po", "en", "English", "");
    // The file and its header write the code with an underscore, while the manager reports and
    // accepts it with a hyphen: pt_BR becomes pt-BR.
    write("pt_BR.po", "pt_BR", "Portuguese (Brazil)", "");
    LocalizationManager::LoadLanguages(dir.string());
    std::vector<std::string> seen;
    // Added after the loading, so seen holds just what the calls below raise. It refers to a local
    // of this test and is removed before that goes out of scope.
    const int id = LocalizationManager::AddLanguageChangedListener([&](const std::string& name) { seen.push_back(name); });

    EXPECT_TRUE(LocalizationManager::SetCurrentLanguageCode("pt-BR"));
    EXPECT_TRUE(LocalizationManager::SetCurrentLanguage("Portuguese (Brazil)"));  // already current: raised again
    LogCapture log;
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("Klingon"));
    // A code has to match in full; "pt" does not pick pt-BR.
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguageCode("pt"));
    EXPECT_TRUE(log.contains(LogKind::Warning, "\"Klingon\" is not a loaded language"));
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "pt-BR");
    // Two entries for the two accepted calls. The refused ones raised nothing and left the current
    // language alone.
    EXPECT_EQ(seen, (std::vector<std::string>{"Portuguese (Brazil)", "Portuguese (Brazil)"}));

    LocalizationManager::RemoveLanguageChangedListener(id);
    LocalizationManager::SetCurrentLanguageCode("en");
    EXPECT_EQ(seen.size(), 2u);
    // Reloading keeps the current language when it is still there.
    LocalizationManager::SetCurrentLanguageCode("pt-BR");
    LocalizationManager::LoadLanguages(dir.string());
    EXPECT_EQ(LocalizationManager::CurrentLanguageCode(), "pt-BR");
}

TEST_F(Lookup, BadFilesAreLeftOutByNameAndTheRestStillLoads) {
    write("en.po", "en", "English", "msgid \"Play\"\nmsgstr \"Play\"\n");
    write("fr.po", "fr", "French", "msgid \"Play\"\nmsgstr \"Jouer\n");
    // The code sv is new but the name is taken, and a name must be unique because languages are
    // also chosen by it.
    write("sv.po", "sv", "English", "");  // a second "English"
    // Written directly, because write() would give it a header.
    std::ofstream(dir / "xx.po") << "msgid \"Play\"\nmsgstr \"?\"\n";  // no header
    LogCapture log;
    // One of the four files is left, and the three refusals are each logged with the name of their
    // file.
    EXPECT_EQ(LocalizationManager::LoadLanguages(dir.string()), 1);
    EXPECT_TRUE(log.contains(LogKind::Error, "fr.po:7: the string has no closing quote"));
    EXPECT_TRUE(log.contains(LogKind::Error, "sv.po (sv, English) repeats the language of"));
    EXPECT_TRUE(log.contains(LogKind::Error, "xx.po has no \"Language\" or \"X-Language-Name\" header"));
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "English");
}

// A missing folder is logged and leaves zero languages. Lookups still answer with the term itself,
// and not even English can be chosen, since it is a loaded language like the others.
TEST_F(Lookup, WithoutAnyLanguageEveryTermShowsAsItself) {
    LogCapture log;
    EXPECT_EQ(LocalizationManager::LoadLanguages((dir / "missing").string()), 0);
    EXPECT_TRUE(log.contains(LogKind::Error, "cannot read the translations folder"));
    EXPECT_EQ(LocalizationManager::GetTranslation("Play"), "Play");
    EXPECT_EQ(LocalizationManager::CurrentLanguage(), "");
    EXPECT_FALSE(LocalizationManager::SetCurrentLanguage("English"));
}

}  // namespace
