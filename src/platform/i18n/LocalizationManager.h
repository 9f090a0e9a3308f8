#pragma once
// Term lookup for localisation: every language's translations of the game's
// terms, read from the translators' PO files (one per language, named by its
// gettext code: de.po, pt_BR.po), the current language, and the event raised
// when it changes.
//
// A term missing from the current language falls back to English, then to the
// term itself; each such miss is logged once. The current language does not
// persist by itself: the game stores the player's choice and sets it again at
// start. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <vector>

class LocalizationManager {
public:
    struct Language {
        std::string code;  ///< the game's code: "de", "pt-BR", "zh-TW"
        std::string name;  ///< the name the game uses for it: "German", "Portuguese (Brazil)"
        std::string file;  ///< where it was read from
        std::map<std::string, std::string> terms;
    };

    static constexpr const char* SOURCE_LANGUAGE_CODE = "en";

    /// Reads every *.po file of directory (sorted by file name). A file that
    /// cannot be read, lacks the "Language" or "X-Language-Name" header, or
    /// names a code or name already loaded is refused with an error naming the
    /// file; the others still load. Replaces the languages loaded before; the
    /// current language stays when it is still there, else becomes English.
    /// Returns the number of languages loaded.
    static int LoadLanguages(const std::string& directory);
    /// Adds one language (tests, tools). Refused (false, logged) when its code or name is taken.
    static bool AddLanguage(Language language);
    static const std::vector<Language>& Languages();
    static const Language* FindByCode(const std::string& code);
    static const Language* FindByName(const std::string& name);

    /// The term in the current language (see the fallbacks above).
    static std::string GetTranslation(const std::string& term);
    /// Whether the current language itself has the term.
    static bool HasTranslation(const std::string& term);

    /// "" while no language is loaded.
    static std::string CurrentLanguage();
    static std::string CurrentLanguageCode();
    /// Refused (false, logged) for a language that is not loaded. Setting the
    /// current language again still raises the event.
    static bool SetCurrentLanguage(const std::string& name);
    static bool SetCurrentLanguageCode(const std::string& code);

    using Listener = std::function<void(const std::string& languageName)>;
    /// Called after every change of the current language, in the order added.
    /// Returns an id for RemoveLanguageChangedListener.
    static int AddLanguageChangedListener(Listener listener);
    static void RemoveLanguageChangedListener(int id);

    /// Languages "de" or "pt_BR" as gettext writes them, as the game writes them ("pt-BR").
    static std::string GameCodeOf(const std::string& gettextCode);

    /// No languages, no listeners (tests).
    static void Clear();
};
