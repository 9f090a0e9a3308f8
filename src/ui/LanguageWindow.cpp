/*
 * Offers a grid with one button per language, each labelled with the language's own name for
 * itself. A click passes the English name to the settings and closes the window. The table in
 * Languages() drives everything: its order is the order of the buttons, so focusTarget can use a
 * table index to find the button of the current language.
 */
#include "ui/LanguageWindow.h"

#include "platform/core/GameObject.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "progress/Helper.h"
#include "shell/SettingsWindow.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"

namespace {
// Layout, canvas units: three columns of seven, no scrolling needed at 720 units.
constexpr Vector2 PANEL_SIZE{920.0f, 660.0f};
// Cells of 280 by 56 placed 296 and 66 apart leave gaps of 16 across and 10 down. An entry beyond
// 21 would start an eighth row and push Close further down.
constexpr UiKit::Grid GRID{3, {280.0f, 56.0f}, {296.0f, 66.0f}, -215.0f};
}  // namespace

const std::vector<LanguageWindow::Language>& LanguageWindow::Languages() {
    // The name is the value exchanged with the settings, so changing its spelling would stop a
    // stored choice from matching. The code is used to look up the native name.
    static const std::vector<Language> list = {
        {"English", "en"},   {"German", "de"},   {"French", "fr"},  {"Russian", "ru"},
        {"Spanish", "es"},   {"Japanese", "ja"}, {"Korean", "ko"},  {"Chinese (Simplified)", "zh-CN"},
        {"Chinese (Traditional)", "zh-TW"},      {"Czech", "cs"},   {"Danish", "da"},
        {"Dutch", "nl"},     {"Finnish", "fi"},  {"Portuguese (Brazil)", "pt-BR"},
        {"Polish", "pl"},    {"Hungarian", "hu"}, {"Italian", "it"}, {"Norwegian", "nb"},
        {"Swedish", "sv"},   {"Thai", "th"},     {"Turkish", "tr"},
    };
    return list;
}

// The match is exact, including case and brackets: "German" gives "de", while an unknown name
// gives "".
std::string LanguageWindow::CodeOf(const std::string& name) {
    for (const Language& l : Languages())
        if (name == l.name) return l.code;
    return "";
}

LanguageWindow* LanguageWindow::Build(GameObject* canvas) {
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Language", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    auto* w = p->addComponent<LanguageWindow>();
    Instance = w;
    UiKit::makeLabel(p, "Title", {0, -PANEL_SIZE.y * 0.5f + 40.0f}, {600, 56}, 40)->text = UiTerms::text("Language");
    Ref<LanguageWindow> ref(w);
    const auto& list = Languages();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A copy for the listener to capture, so each button carries its own name.
        const std::string name = list[i].name;
        Button* b = UiKit::makeButton(p, name, Helper::GetLanguageNameInNativeTerm(list[i].code),
                                      GRID.at(static_cast<int>(i)), GRID.cell);
        b->onClick.addListener([ref, name] {
            if (ref) ref->choose(name);
        });
        w->buttons.emplace_back(b);
    }
    // Placed after the last grid row, from the number of languages, so it moves when the table
    // grows.
    w->btnClose = UiKit::makeButton(p, "Close", UiTerms::text("Close"), {0, GRID.yAfter(static_cast<int>(list.size()))},
                                    GRID.cell);
    w->btnClose->onClick.addListener([ref] {
        if (ref) ref->hide(false);
    });
    std::vector<Button*> grid;
    for (const Ref<Button>& b : w->buttons) grid.push_back(b.get());
    // Close is not part of the grid list and is passed separately, so that pad and keys can reach
    // it from the grid.
    UiKit::navigateGrid(grid, GRID, w->btnClose.get());
    w->bindPanel(panel);
    return w;
}

void LanguageWindow::onDestroy() {
    // Only the registered window clears the pointer; a newer one may have replaced it.
    if (Instance == this) Instance = nullptr;
}

void LanguageWindow::choose(const std::string& name) {
    // The same language again is still stored and fanned out (a repair for a half-applied switch).
    SettingsWindow::ChangeLanguage(name);
    hide(false);
}

// Starts on the language in use, so the player sees the current choice. If the stored name is not
// in the table, the first button is taken. Indexing buttons by table position relies on Build
// having added one for each entry.
Selectable* LanguageWindow::focusTarget() {
    const std::string current = SettingsWindow::GetLanguage();
    const auto& list = Languages();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (current == list[i].name) return buttons[i].get();
    return buttons.empty() ? nullptr : buttons.front().get();
}
