/*
 * Shows a translated list of credits in a panel with a title, a text block and a Close button.
 * Build creates the widgets empty, has updateInfo fill them, and hands the panel to the MenuWindow
 * base last. updateInfo rebuilds the whole text from the translated terms, so calling it again
 * after a language change is enough to refresh the window.
 */
#include "ui/CreditsWindow.h"

#include "platform/core/GameObject.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"

namespace {
constexpr Vector2 PANEL_SIZE{860.0f, 560.0f};
}  // namespace

CreditsWindow* CreditsWindow::Build(GameObject* canvas) {
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Credits", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    auto* w = p->addComponent<CreditsWindow>();
    Instance = w;
    w->txtTitle = UiKit::makeLabel(p, "Title", {0, -220}, {600, 56}, 40);
    w->txtCredits = UiKit::makeLabel(p, "Credits Text", {0, -10}, {780, 320}, 28);
    w->btnClose = UiKit::makeButton(p, "Close", "", {0, 210}, {260, 60});
    // The listener tests this Ref, so a click after the window is gone does nothing.
    Ref<CreditsWindow> ref(w);
    w->btnClose->onClick.addListener([ref] {
        if (ref) ref->hide(false);
    });
    w->updateInfo();
    w->bindPanel(panel);
    return w;
}

void CreditsWindow::onDestroy() {
    // Leaves the pointer alone when a newer window has taken it over.
    if (Instance == this) Instance = nullptr;
}

void CreditsWindow::updateInfo() {
    if (txtTitle) txtTitle->text = UiTerms::text("Credits");
    // Headings are translated; names stay as they are.
    if (txtCredits)
        txtCredits->text = UiTerms::text("Created By") + ": Pellimore developers\n" + UiTerms::text("Music Credit") +
                           ": Pellimore developers (SoX)\n" + UiTerms::text("Special Thanks To") +
                           ": SDL, Box2D, Noto fonts, pugixml, nlohmann-json, fmt\n\n" +
                           UiTerms::text("Thank You For Playing");
    if (Text* t = UiKit::buttonLabel(btnClose.get())) t->text = UiTerms::text("Close");
}

// Close is the only button here, so it takes the focus.
Selectable* CreditsWindow::focusTarget() { return btnClose.get(); }
