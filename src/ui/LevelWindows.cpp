/*
 * Creates the windows a level needs and connects them to the running session. build() makes the
 * canvas, the dim layer and the pause, completed and tutorial windows, then fills the receiver and
 * hook tables through which level and shell code reach the UI. wire() takes that result, hands the
 * windows to the LevelController and adds the Pause and Restart buttons to the heads-up canvas.
 * build() therefore has to run first.
 */
#include "ui/LevelWindows.h"

#include "level/HudElements.h"
#include "level/LevelController.h"
#include "level/WindowHooks.h"
#include "shell/EventListeners.h"
#include "platform/core/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "ui/AllTimeCanvas.h"
#include "ui/LevelCompletedWindow.h"
#include "ui/PauseWindow.h"
#include "ui/SettingsPanel.h"
#include "ui/UiKit.h"
#include "ui/TutorialWindow.h"
#include "ui/UiTerms.h"
#include "ui/WindowHelper.h"

namespace LevelWindows {

namespace {
// The heads-up buttons in the top-right corner, canvas units.
constexpr Vector2 HUD_BUTTON{150.0f, 56.0f};
constexpr float HUD_MARGIN = 16.0f;
/// The touch area around each button reaches this far beyond it (a finger is not a pointer).
constexpr float EXTENDED_TOUCH = 24.0f;

/// A heads-up button pinned to the top-right corner, right edge at fromRight units from it.
Button* cornerButton(GameObject* hud, const std::string& name, const std::string& label, float fromRight,
                     HudButton*& state, HudButton*& extendedState) {
    GameObject* area = GameObject::Create(name + " Extended");
    area->transform().setParent(&hud->transform(), false);
    auto* areaImage = area->addComponent<Image>();
    // Fully transparent: the image is there to give the larger area something to touch, not to be
    // seen.
    areaImage->color = {0, 0, 0, 0};
    auto* rt = area->getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1.0f, 1.0f};
    // For fromRight = 16 the area's right edge lies 8 units beyond the corner. The button is
    // centred in an area 24 units larger on each side, so its own edge ends up 16 units inside.
    rt->anchoredPosition = {-fromRight + EXTENDED_TOUCH, -HUD_MARGIN + EXTENDED_TOUCH};
    rt->sizeDelta = {HUD_BUTTON.x + 2 * EXTENDED_TOUCH, HUD_BUTTON.y + 2 * EXTENDED_TOUCH};
    auto* areaButton = area->addComponent<Button>();
    areaButton->transition = Selectable::Transition::None;
    areaButton->navigation.mode = Navigation::Mode::None;

    Button* b = UiKit::makeButton(area, name, label, {}, HUD_BUTTON);
    b->navigation.mode = Navigation::Mode::None;  // played by keys, not focused in play
    // The button and the area around it get separate HudButton states, returned through the
    // reference parameters so that wire() can give both to the session.
    state = b->gameObject().addComponent<HudButton>();
    extendedState = area->addComponent<HudButton>();
    Ref<HudButton> s(state), e(extendedState);
    b->onClick.addListener([s] {
        if (s) s->click();
    });
    areaButton->onClick.addListener([e] {
        if (e) e->click();
    });
    return b;
}
}  // namespace

Built build() {
    Built b;
    b.canvas = UiKit::makeCanvas(CANVAS, SORTING_ORDER);
    b.modal = &UiKit::makeFullScreen(b.canvas, "Modal Dim", UiKit::OVERLAY)->gameObject();
    b.modal->setActive(false);
    b.pause = PauseWindow::Build(b.canvas);
    Ref<GameObject> canvas(b.canvas);
    // The settings panel is built only when the pause window asks for it, and the result is null
    // if the canvas has gone by then.
    b.pause->buildSettings = [canvas]() -> MenuWindow* { return canvas ? SettingsPanel::Build(canvas.get()) : nullptr; };
    b.completed = LevelCompletedWindow::Build(b.canvas);
    b.tutorial = TutorialWindow::Build(b.canvas);
    EventListeners::receivers().PauseWindow_OnLanguageChanged = &PauseWindow::OnLanguageChanged;
    EventListeners::receivers().SettingsWindow_OnLanguageChanged = &SettingsPanel::OnLanguageChanged;
    EventListeners::receivers().SettingsWindow_LevelLoaded = &SettingsPanel::LevelLoaded;
    EventListeners::receivers().SettingsWindow_PlayerActiveStateChanged = &SettingsPanel::PlayerActiveStateChanged;
    // These hooks let level code move focus and pop transforms without including the UI headers;
    // they are set here, before a session is wired.
    WindowHooks::SetFocusOnButton = [](Selectable* s, int frames) { WindowHelper::SetFocusOnButton(s, frames); };
    WindowHooks::SetFocusToNothing = [] { WindowHelper::SetFocusToNothing(); };
    WindowHooks::PopTransform = [](Transform* t, float a, float b2, float c, float d, float e) {
        WindowHelper::PopTransform(t, a, b2, c, d, e);
    };
    return b;
}

void wire(const Built& built, GameObject* hudCanvas, LevelController& session) {
    AllTimeCanvas::Init();
    session.modalCanvas = built.modal;
    session.pauseWindowLandscape = built.pause;
    session.levelCompletedWindow = built.completed;
    // Without a heads-up canvas the windows are still connected, but the session's four button
    // fields are left untouched.
    if (!hudCanvas) return;
    HudButton *pause = nullptr, *pauseExt = nullptr, *reload = nullptr, *reloadExt = nullptr;
    cornerButton(hudCanvas, "Pause Button", UiTerms::text("Pause"), HUD_MARGIN, pause, pauseExt);
    // Pause covers 16 to 166 units from the right edge, so Restart starts at 2 × 16 + 150 = 182,
    // one margin further left.
    cornerButton(hudCanvas, "Restart Button", UiTerms::text("Restart"), 2 * HUD_MARGIN + HUD_BUTTON.x, reload,
                 reloadExt);
    session.btnPause = pause;
    session.btnPauseExtended = pauseExt;
    session.btnReload = reload;
    session.btnReloadExtended = reloadExt;
}

}  // namespace LevelWindows
