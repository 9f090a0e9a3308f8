#pragma once
// The language window: the 21 languages, each written in itself. Choosing
// one switches the game's language at once (SettingsWindow::ChangeLanguage
// stores it and re-labels every open screen) and closes the window. It opens
// with the current language focused.
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "ui/MenuWindow.h"

class Button;
class GameObject;

class LanguageWindow : public MenuWindow {
public:
    static inline LanguageWindow* Instance = nullptr;

    struct Language {
        const char* name;  ///< given to the term lookup and stored in "s_language"
        const char* code;
    };
    /// In list order (top to bottom, left to right).
    static const std::vector<Language>& Languages();
    /// The code of a language name; "" when it is none of the 21.
    static std::string CodeOf(const std::string& name);

    std::vector<Ref<Button>> buttons;  ///< in Languages() order
    Ref<Button> btnClose;

    static LanguageWindow* Build(GameObject* canvas);
    void choose(const std::string& name);
    void onDestroy() override;

protected:
    Selectable* focusTarget() override;
};
