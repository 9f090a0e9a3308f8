// The language setting: the player's choice stored in the preference store
// and handed to the term lookup.
#include "platform/core/Log.h"
#include "platform/i18n/LocalizationManager.h"
#include "progress/ConsoleHelper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "shell/EventListeners.h"
#include "shell/SettingsWindow.h"

namespace {

/// The system language as the platform names it, as one of the game's languages.
std::string gameLanguageOfSystem(const std::string& system) {
    // Rows are needed only where the platform's name differs from the game's; other names are
    // looked up unchanged below. Each row leads to a language code, and the lookup supplies the
    // name that goes with it.
    static const std::pair<const char*, const char*> renamed[] = {
        {"Portuguese", "pt-BR"}, {"ChineseSimplified", "zh-CN"}, {"ChineseTraditional", "zh-TW"}};
    for (const auto& [from, code] : renamed)
        if (system == from) {
            // A renamed language that is not loaded gives "" at once, which sends InitLanguage to
            // the source language.
            const LocalizationManager::Language* l = LocalizationManager::FindByCode(code);
            return l ? l->name : "";
        }
    return LocalizationManager::FindByName(system) ? system : "";
}

}  // namespace

void SettingsWindow::ChangeLanguage(const std::string& language) {
    Log::message("Changed To: " + language);
    // A refused name leaves here, before the store is touched, so the last accepted choice
    // survives.
    if (!LocalizationManager::SetCurrentLanguage(language)) return;
    PlayerPrefsWrapper::SetString(SETTINGS_LANGUAGE, language);
    PlayerPrefsWrapper::Save();
    // Raised after the store is written, so a listener that calls GetLanguage already reads the
    // new name.
    EventListeners::OnLanguageChanged(language);
}

void SettingsWindow::InitLanguage() {
    const std::string stored = PlayerPrefsWrapper::GetString(SETTINGS_LANGUAGE, "");
    if (!stored.empty()) {
        if (LocalizationManager::FindByName(stored)) {
            LocalizationManager::SetCurrentLanguage(stored);
            return;
        }
        Log::warningf("SettingsWindow: the stored language \"{}\" is not one of the game's; using the system language",
                      stored);
    }
    // The system's language is applied but not stored, so GetLanguage still returns what was
    // stored before, and the next start asks the system again.
    const std::string system = gameLanguageOfSystem(ConsoleHelper::GetSystemLanguage());
    if (!system.empty()) LocalizationManager::SetCurrentLanguage(system);
    else LocalizationManager::SetCurrentLanguageCode(LocalizationManager::SOURCE_LANGUAGE_CODE);
}
