/*
 * Loads translation catalogues into one process-wide state and answers term lookups from it. The
 * current language is an index into the language vector, with -1 for none, so whatever replaces
 * that vector must set the index again. Loading parses each file, turns it into a language and
 * passes it through the same duplicate check as a language added by hand. Lookups try the current
 * language, then the source language, then return the term itself, while the setters change the
 * index and notify the listeners.
 */
#include "platform/i18n/LocalizationManager.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/core/Log.h"
#include "platform/i18n/PoFile.h"

namespace {

struct State {
    std::vector<LocalizationManager::Language> languages;
    int current = -1;  ///< index into languages
    std::vector<std::pair<int, LocalizationManager::Listener>> listeners;
    int nextListenerId = 1;
    std::set<std::string> reportedMisses;  ///< "code\nterm", logged once each
};

State& state() {
    static State s;
    return s;
}

// Codes are compared exactly, so "pt_BR" is not found where "pt-BR" is stored. An empty code gives
// -1, since AddLanguage() refuses languages without one.
int indexOf(const std::string& code) {
    const auto& l = state().languages;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].code == code) return static_cast<int>(i);
    return -1;
}

void raiseChanged() {
    const std::string name = LocalizationManager::CurrentLanguage();
    // A listener may add or remove listeners: call a copy.
    const auto listeners = state().listeners;
    // Because the copy is walked, a listener added during the round is first called at the next
    // change, and one removed during it is still called this time.
    for (const auto& [id, listener] : listeners)
        if (listener) listener(name);
}

// Returns true so that the setters can return its result directly. The index must be valid, as it
// is not checked here.
bool setCurrentIndex(int index) {
    state().current = index;
    raiseChanged();
    return true;
}

}  // namespace

std::string LocalizationManager::GameCodeOf(const std::string& gettextCode) {
    std::string code = gettextCode;
    std::replace(code.begin(), code.end(), '_', '-');
    return code;
}

int LocalizationManager::LoadLanguages(const std::string& directory) {
    // The code is kept rather than the index, because a new set of files can put the same language
    // at another position. It must be read before the list is cleared.
    const std::string previous = CurrentLanguageCode();
    state().languages.clear();
    state().current = -1;
    state().reportedMisses.clear();

    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory, ec))
        if (entry.path().extension() == ".po") files.push_back(entry.path());
    if (ec) {
        Log::errorf("LocalizationManager: cannot read the translations folder {}: {}; every term shows as itself",
                    directory, ec.message());
        return 0;
    }
    // Directory order is unspecified. Sorting makes the language order repeatable and decides
    // which of two files with the same code or name wins: the first one.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        PoParseResult r = PoFile::Read(path.string());
        if (!r.catalog) {
            Log::errorf("LocalizationManager: {}; that language is left out", r.error->text());
            continue;
        }
        Language language;
        language.file = path.string();
        language.code = GameCodeOf(r.catalog->headerField("Language"));
        language.name = r.catalog->headerField("X-Language-Name");
        if (language.code.empty() || language.name.empty()) {
            Log::errorf("LocalizationManager: {} has no \"Language\" or \"X-Language-Name\" header; that language is left out",
                        language.file);
            continue;
        }
        // Leaving out fuzzy and empty translations makes them count as missing, so lookups fall
        // back instead of showing a doubtful or blank text.
        for (const PoMessage& m : r.catalog->messages)
            if (!m.fuzzy && !m.msgstr.empty()) language.terms[m.msgid] = m.msgstr;
        AddLanguage(std::move(language));
    }
    // AddLanguage() may have made English current along the way, and this overrides it. With "de"
    // current before and de.po and en.po loaded, adding English sets index 1, then restore puts
    // back 0. With neither language present the index is -1.
    int restore = indexOf(previous);
    if (restore < 0) restore = indexOf(SOURCE_LANGUAGE_CODE);
    state().current = restore;
    if (state().languages.empty()) Log::errorf("LocalizationManager: no language in {}; every term shows as itself", directory);
    return static_cast<int>(state().languages.size());
}

bool LocalizationManager::AddLanguage(Language language) {
    if (language.code.empty() || language.name.empty()) {
        Log::error("LocalizationManager.AddLanguage: a language needs a code and a name");
        return false;
    }
    for (const Language& l : state().languages)
        if (l.code == language.code || l.name == language.name) {
            Log::errorf("LocalizationManager: {} ({}, {}) repeats the language of {}; it is left out", language.file,
                        language.code, language.name, l.file);
            return false;
        }
    state().languages.push_back(std::move(language));
    // Only the source language becomes current by itself, and only while none is. The language is
    // already in the list, so its index is the size less one.
    if (state().current < 0 && state().languages.back().code == SOURCE_LANGUAGE_CODE)
        state().current = static_cast<int>(state().languages.size()) - 1;
    return true;
}

const std::vector<LocalizationManager::Language>& LocalizationManager::Languages() { return state().languages; }

// The pointer leads into the language vector: adding, reloading or clearing languages can leave it
// dangling, so don't keep it across those calls.
const LocalizationManager::Language* LocalizationManager::FindByCode(const std::string& code) {
    const int i = indexOf(code);
    return i < 0 ? nullptr : &state().languages[static_cast<std::size_t>(i)];
}

const LocalizationManager::Language* LocalizationManager::FindByName(const std::string& name) {
    for (const Language& l : state().languages)
        if (l.name == name) return &l;
    return nullptr;
}

std::string LocalizationManager::GetTranslation(const std::string& term) {
    State& s = state();
    const Language* current = s.current < 0 ? nullptr : &s.languages[static_cast<std::size_t>(s.current)];
    if (current) {
        auto it = current->terms.find(term);
        if (it != current->terms.end()) return it->second;
    }
    // With no languages loaded the term comes back without a warning.
    if (s.languages.empty()) return term;
    // insert() reports true only for a new key, which limits the log to one line per language and
    // term. The same term missing from "de" and later from "fr" is logged twice, and loading
    // languages again empties the set.
    if (s.reportedMisses.insert((current ? current->code : "") + "\n" + term).second)
        Log::warningf("LocalizationManager: no translation of \"{}\" in {}", term, current ? current->name : "any language");
    // When the source language is itself current, its terms were already searched above, so the
    // second lookup is skipped.
    if (const Language* source = FindByCode(SOURCE_LANGUAGE_CODE); source && source != current) {
        auto it = source->terms.find(term);
        if (it != source->terms.end()) return it->second;
    }
    return term;
}

bool LocalizationManager::HasTranslation(const std::string& term) {
    const State& s = state();
    return s.current >= 0 && s.languages[static_cast<std::size_t>(s.current)].terms.count(term) > 0;
}

std::string LocalizationManager::CurrentLanguage() {
    const State& s = state();
    return s.current < 0 ? "" : s.languages[static_cast<std::size_t>(s.current)].name;
}

std::string LocalizationManager::CurrentLanguageCode() {
    const State& s = state();
    return s.current < 0 ? "" : s.languages[static_cast<std::size_t>(s.current)].code;
}

bool LocalizationManager::SetCurrentLanguage(const std::string& name) {
    const auto& l = state().languages;
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i].name == name) return setCurrentIndex(static_cast<int>(i));
    Log::warningf("LocalizationManager.SetCurrentLanguage: \"{}\" is not a loaded language; the language stays {}", name,
                  CurrentLanguage().empty() ? "unset" : CurrentLanguage());
    return false;
}

bool LocalizationManager::SetCurrentLanguageCode(const std::string& code) {
    const int i = indexOf(code);
    if (i >= 0) return setCurrentIndex(i);
    Log::warningf("LocalizationManager.SetCurrentLanguageCode: \"{}\" is not a loaded language; the language stays {}", code,
                  CurrentLanguage().empty() ? "unset" : CurrentLanguage());
    return false;
}

int LocalizationManager::AddLanguageChangedListener(Listener listener) {
    // Ids count up from 1 and are not reused when a listener is removed, so a stale id cannot
    // remove a later listener; an unknown id removes nothing.
    const int id = state().nextListenerId++;
    state().listeners.emplace_back(id, std::move(listener));
    return id;
}

void LocalizationManager::RemoveLanguageChangedListener(int id) {
    auto& l = state().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](const auto& p) { return p.first == id; }), l.end());
}

// This also sets the id counter back to 1, so listener ids from before the call must not be used
// after it.
void LocalizationManager::Clear() { state() = State{}; }
