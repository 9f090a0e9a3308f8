/*
 * Builds a two-column settings window and wires its rows to the static getters and setters of
 * SettingsWindow; the values are not kept here, so updateInfo reads them afresh for the labels. A
 * value row changes its setting and then refreshes the labels; other rows open a window through
 * openOver, which remembers the row so that focus can return to it. In a level, LevelLoaded
 * decides whether the left-handed question is due, PlayerActiveStateChanged asks it, and hide
 * settles what was left paused. Instance and the once-per-run flags are static, shared by
 * successive panels.
 */
#include "ui/SettingsPanel.h"

#include <algorithm>
#include <vector>

#include "level/HapticVibration.h"
#include "level/LevelController.h"
#include "level/LevelSpecifics.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "progress/Helper.h"
#include "shell/GameController.h"
#include "shell/SettingsWindow.h"
#include "ui/AlertWindow.h"
#include "ui/ConfirmWindow.h"
#include "ui/ControlsWindow.h"
#include "ui/CreditsWindow.h"
#include "ui/LanguageWindow.h"
#include "ui/PauseWindow.h"
#include "ui/ResolutionWindow.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"
#include "ui/WindowHelper.h"
#include "platform/core/StaticState.h"

namespace {
// Layout, canvas units: two columns of rows in a panel that fits a 4:3 canvas.
constexpr Vector2 PANEL_SIZE{920.0f, 660.0f};
// With centres at 225 either side of the middle, a 420 wide row spans 15 to 435: 30 units between
// the columns and 25 to the panel's edge at 460.
constexpr Vector2 ROW{420.0f, 56.0f};
constexpr float ROW_STEP = 66.0f;
// Row centres run from -220 to -220 + 7 * 66 = 242, so the eighth row ends at 270, inside the
// panel's half height of 330.
constexpr float FIRST_ROW_Y = -220.0f;
constexpr float COLUMN_X = 225.0f;

using V = SettingsWindow::Value;
// Any value other than On becomes On.
V flipped(V v) { return v == V::On ? V::Off : V::On; }

// A stored language without a code is looked up as "en"; the stored text itself is shown only when
// the lookup gives an empty name.
std::string languageName() {
    const std::string stored = SettingsWindow::GetLanguage();
    const std::string code = LanguageWindow::CodeOf(stored);
    const std::string native = Helper::GetLanguageNameInNativeTerm(code.empty() ? "en" : code);
    return native.empty() ? stored : native;
}
/// A phone keeps its screen's size: no row, and the keys step over its place.
void hideResolutionRow(SettingsPanel& w, const std::vector<Button*>& left) {
    // Must run after both columns are chained and cross-linked, since it rewrites those links:
    // Full Screen and Language become neighbours.
    w.btnResolution->gameObject().setActive(false);
    w.btnFullScreen->navigation.selectOnDown = Ref<Selectable>(w.btnLanguage.get());
    w.btnLanguage->navigation.selectOnUp = Ref<Selectable>(w.btnFullScreen.get());
    // With the rows as built this is Music, level with the hidden row; its right key would
    // otherwise lead to an inactive button.
    for (Button* b : left)
        if (b->navigation.selectOnRight.get() == w.btnResolution.get())
            b->navigation.selectOnRight = Ref<Selectable>(w.btnLanguage.get());
}
}  // namespace

std::string SettingsPanel::ToggleLabel(const std::string& term, bool on) {
    return UiTerms::text(term) + ": " + UiTerms::text(on ? "On" : "Off");
}

// The order matters: the rows exist before they are chained, and the links are complete before the
// resolution row may be taken out of them. Value rows are bound through a helper that refreshes
// the labels, rows that open a window are not.
SettingsPanel* SettingsPanel::Build(GameObject* canvas) {
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Settings", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    auto* w = p->addComponent<SettingsPanel>();
    Instance = w;
    UiKit::makeLabel(p, "Title", {0, -PANEL_SIZE.y * 0.5f + 40.0f}, {600, 56}, 40)->text = UiTerms::text("Settings");
    // Rows start without text; updateInfo writes their labels. The name only identifies the
    // object.
    auto row = [&](const char* name, int column, int index) {
        return UiKit::makeButton(p, name, "", {column == 0 ? -COLUMN_X : COLUMN_X, FIRST_ROW_Y + ROW_STEP * static_cast<float>(index)},
                                 ROW);
    };
    std::vector<Button*> left = {
        (w->btnSFX = row("SFX", 0, 0)).get(),          (w->btnMusic = row("Music", 0, 1)).get(),
        (w->btnVibration = row("Vibration", 0, 2)).get(), (w->btnJoystick = row("Joystick", 0, 3)).get(),
        (w->btnLeftHanded = row("Left Handed", 0, 4)).get(),
        (w->btnJumpKeyWallJumps = row("Jump Key Wall Jumps", 0, 5)).get(),
        (w->btnRecording = row("Recording", 0, 6)).get(), (w->btnQuality = row("Quality", 0, 7)).get()};
    std::vector<Button*> right = {
        (w->btnFullScreen = row("Full Screen", 1, 0)).get(), (w->btnResolution = row("Resolution", 1, 1)).get(),
        (w->btnLanguage = row("Language", 1, 2)).get(),     (w->btnCredits = row("Credits", 1, 3)).get(),
        (w->btnControls = row("Controls", 1, 4)).get(),     (w->btnClose = row("Close", 1, 7)).get()};
    UiKit::chain(left, false);
    UiKit::chain(right, false);
    // Across the columns by row; the close row sits level with the last left row.
    const int rightRowOf[] = {0, 1, 2, 3, 4, 7};
    // The right column has a gap at rows 5 and 6, so each left row goes to the right row with the
    // smallest distance. Row 5 is 1 from Controls (4) and 2 from Close (7), so it goes to
    // Controls; row 6 goes to Close.
    for (std::size_t i = 0; i < left.size(); ++i) {
        std::size_t nearest = 0;
        for (std::size_t j = 0; j < right.size(); ++j)
            if (std::abs(rightRowOf[j] - static_cast<int>(i)) < std::abs(rightRowOf[nearest] - static_cast<int>(i))) nearest = j;
        left[i]->navigation.selectOnRight = Ref<Selectable>(right[nearest]);
    }
    // Back to the left by row number, capped at the last left row: Close, at row 7, leads to
    // Quality.
    for (std::size_t j = 0; j < right.size(); ++j)
        right[j]->navigation.selectOnLeft = Ref<Selectable>(left[std::min<std::size_t>(rightRowOf[j], left.size() - 1)]);
    if (!SettingsWindow::ResolutionCanBeChosen()) hideResolutionRow(*w, left);

    // These hooks let the settings code reach the level's state without this panel being involved
    // in the call.
    SettingsWindow::VibrationChanged = [](bool on) { HapticVibration::VibrationEnabled = on; };
    SettingsWindow::LevelSessionExists = [] { return LevelController::Instance != nullptr; };
    // Forced back to the title: these windows close and give nothing back.
    GameController::CloseWindowsForTitleScreen = [] {
        // Read when the hook is called, so it acts on the panel that exists then, not on the one
        // that installed it.
        if (!Instance) return;
        for (MenuWindow* open : {static_cast<MenuWindow*>(Instance), Instance->creditsWindow.get(), Instance->languageWindow.get()})
            if (open) open->hide(true);
    };
    Ref<SettingsPanel> ref(w);
    // The labels are refreshed after the action, so the row shows what the getter returns once the
    // setter has run.
    auto bind = [ref](const Ref<Button>& b, const std::function<void(SettingsPanel&)>& act) {
        b->onClick.addListener([ref, act] {
            if (!ref) return;
            act(*ref);
            ref->updateInfo();
        });
    };
    bind(w->btnSFX, [](SettingsPanel&) { SettingsWindow::SetSFX(flipped(SettingsWindow::GetSFX())); });
    bind(w->btnMusic, [](SettingsPanel&) { SettingsWindow::SetMusic(flipped(SettingsWindow::GetMusic())); });
    bind(w->btnVibration, [](SettingsPanel&) { SettingsWindow::SetVibration(flipped(SettingsWindow::GetVibration())); });
    bind(w->btnJoystick, [](SettingsPanel&) { SettingsWindow::SetJoystick(flipped(SettingsWindow::GetJoystick())); });
    bind(w->btnJumpKeyWallJumps,
         [](SettingsPanel&) { SettingsWindow::SetJumpKeyWallJumps(flipped(SettingsWindow::GetJumpKeyWallJumps())); });
    bind(w->btnLeftHanded, [](SettingsPanel& s) {
        const V now = flipped(SettingsWindow::GetLeftHandSupport());
        SettingsWindow::SetLeftHandSupport(now);
        // The explanation appears only on switching to On, and the flag is static, so a panel
        // built for another level does not repeat it.
        if (now == V::On && !LeftHandedClick) {
            LeftHandedClick = true;
            // The alert's callback runs later, when this panel may be gone; hence a Ref and the
            // test before focusing.
            Ref<SettingsPanel> back(&s);
            AlertWindow::ShowMsg(UiTerms::text("Left Handed Support Text"), UiTerms::text("Left Handed Support"),
                                 UiTerms::text("Okay"), [back] {
                                     if (back) WindowHelper::SetFocusOnButton(back->btnLeftHanded.get(), FOCUS_FRAMES);
                                 });
        }
    });
    bind(w->btnRecording, [](SettingsPanel&) {
        using R = SettingsWindow::Recording;
        // Two-way switch: Native becomes VideoService, anything else becomes Native.
        SettingsWindow::SetRecording(SettingsWindow::GetRecording() == R::Native ? R::VideoService : R::Native);
    });
    bind(w->btnQuality, [](SettingsPanel&) {
        using Q = SettingsWindow::Quality;
        // Only High steps down to Medium; any other stored quality goes to High.
        SettingsWindow::SetQuality(SettingsWindow::GetQuality() == Q::High ? Q::Medium : Q::High);
    });
    // Toggles from the screen's actual state, the same source the label reads, not from a stored
    // value.
    bind(w->btnFullScreen, [](SettingsPanel&) { SettingsWindow::SetFullScreen(Screen::fullScreen() ? V::Off : V::On); });
    // The window is looked up at the press, so it does not matter that the four windows are built
    // further down.
    w->btnResolution->onClick.addListener([ref] {
        if (ref) ref->openOver(ref->resolutionWindow.get(), ref->btnResolution.get());
    });
    w->btnLanguage->onClick.addListener([ref] {
        if (ref) ref->openOver(ref->languageWindow.get(), ref->btnLanguage.get());
    });
    w->btnCredits->onClick.addListener([ref] {
        if (ref) ref->openOver(ref->creditsWindow.get(), ref->btnCredits.get());
    });
    w->btnControls->onClick.addListener([ref] {
        if (ref) ref->openOver(ref->controlsWindow.get(), ref->btnControls.get());
    });
    w->btnClose->onClick.addListener([ref] {
        if (ref) ref->hide(false);
    });
    w->languageWindow = LanguageWindow::Build(canvas);
    w->resolutionWindow = ResolutionWindow::Build(canvas);
    w->creditsWindow = CreditsWindow::Build(canvas);
    w->controlsWindow = ControlsWindow::Build(canvas);
    w->bindPanel(panel);
    // The music filter follows the panel's animations: on once it has come in, off once it has
    // gone out.
    panel->inAnimationsFinished.addListener([] { GameController::setLowpassMusicFilter(true); });
    panel->outAnimationsFinished.addListener([] { GameController::setLowpassMusicFilter(false); });
    return w;
}

// Recomputed at each load, so a question still pending from an earlier level is dropped when this
// one does not ask for it.
void SettingsPanel::LevelLoaded() {
    const LevelSpecifics* specifics = LevelSpecifics::Instance;
    PendingLeftHandedIntro =
        !LevelController::IsRestartedLevel && !ShowedLeftHandedMsg && specifics && specifics->showLeftHandedMsg;
}

// Clears the pending mark first, so later activations of the player ask nothing. The level is
// paused before the question, and each way out has to resume it: Cancel at once, Settings through
// hide.
void SettingsPanel::PlayerActiveStateChanged(bool active) {
    if (!active || !PendingLeftHandedIntro) return;
    PendingLeftHandedIntro = false;
    LevelController::PauseGame();
    ShowedLeftHandedMsg = true;
    ConfirmWindow::ShowMsg(UiTerms::text("Left Handed Support Intro"), UiTerms::text("Left Handed Support"),
                           UiTerms::text("Settings"), "Cancel",
                           [] {
                               LevelController* level = LevelController::Instance;
                               auto* pause = level ? dynamic_cast<PauseWindow*>(level->pauseWindowLandscape.get()) : nullptr;
                               // Has to come before Instance is read, as the settings window may
                               // be built only now.
                               if (pause) pause->ensureSettings();
                               SettingsPanel* w = Instance;
                               // Nothing can be opened, so the pause taken for the question is
                               // ended here.
                               if (!w || !level) {
                                   LevelController::UnPauseGame();
                                   return;
                               }
                               // Tells hide to bring the HUD back, remove the modal state and
                               // resume the level.
                               OpenedFromLeftHandedDialog = true;
                               if (level->hudRect) level->hudRect->setActive(false);
                               LevelController::ShowModalWindow(0);
                               w->show();
                           },
                           [] { LevelController::UnPauseGame(); });
}

void SettingsPanel::hide(bool clearClosedForThis) {
    // Taken before the base class hides the window; a call on a window that was not open must not
    // resume or restart the level.
    const bool wasOpen = isOpen();
    MenuWindow::hide(clearClosedForThis);
    if (!wasOpen) return;
    if (OpenedFromLeftHandedDialog) {
        // Back to the level the introduction paused.
        OpenedFromLeftHandedDialog = false;
        if (LevelController* level = LevelController::Instance)
            if (level->hudRect) level->hudRect->setActive(true);
        LevelController::HideModalWindow();
        // With a restart due the level stays paused; the delayed call below resumes it just before
        // restarting.
        if (!SettingsWindow::_LevelNeedsRestartForLeftHandedChange) LevelController::UnPauseGame();
    }
    if (!SettingsWindow::_LevelNeedsRestartForLeftHandedChange) return;
    // Cleared even when no level exists, so one change of hand leads to one restart at most and a
    // later closing does not schedule another.
    SettingsWindow::_LevelNeedsRestartForLeftHandedChange = false;
    // The level restarts mirrored; the pause window it covered stays closed.
    closedForThis.clear();
    if (!LevelController::Instance) return;
    // This level only: one restarted meanwhile (a press of Restart) is not restarted again.
    Helper::DelayedFunc([level = Ref<LevelController>(LevelController::Instance)] {
        if (!level || LevelController::Instance != level.get()) return;
        // The restart is a delayed call on game time, which must run for it.
        LevelController::UnPauseGame();
        LevelController::RestartLevel(0.0f, false);
    }, LEFT_HANDED_RESTART_DELAY);
}

// A newer panel may already have taken Instance; the older one must not clear it.
void SettingsPanel::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

// The sound row until some row has opened a window. btnLastSelected is not reset afterwards, so
// the choice carries over to later openings of the same panel.
Selectable* SettingsPanel::focusTarget() { return btnLastSelected ? btnLastSelected.get() : btnSFX.get(); }

void SettingsPanel::onEnable() {
    // Back from a window opened from here: the row that opened it has the focus again.
    if (btnLastSelected) WindowHelper::SetFocusOnButton(btnLastSelected.get(), FOCUS_FRAMES);
}

// Ignores a missing window and one already open, so a second press cannot register this panel
// twice. The panel is registered before show, and the remembered row is what onEnable focuses on
// the way back.
void SettingsPanel::openOver(MenuWindow* window, Button* from) {
    if (!window || window->isOpen()) return;
    btnLastSelected = from;
    WindowHelper::SetFocusToNothing();
    window->addObjectThatNeedClosing(&gameObject());
    window->show();
}

void SettingsPanel::updateInfo() {
    // A button without a label is skipped.
    auto set = [](const Ref<Button>& b, const std::string& text) {
        if (Text* t = UiKit::buttonLabel(b.get())) t->text = text;
    };
    set(btnSFX, ToggleLabel("SXF", SettingsWindow::GetSFX() == V::On));
    set(btnMusic, ToggleLabel("Music", SettingsWindow::GetMusic() == V::On));
    set(btnVibration, ToggleLabel("Vibration", SettingsWindow::GetVibration() == V::On));
    set(btnJoystick, ToggleLabel("Joystick", SettingsWindow::GetJoystick() == V::On));
    set(btnLeftHanded, ToggleLabel("Left Handed", SettingsWindow::IsLeftHanded()));
    set(btnJumpKeyWallJumps, ToggleLabel("Jump key wall-jumps", SettingsWindow::GetJumpKeyWallJumps() == V::On));
    set(btnFullScreen, ToggleLabel("Full Screen", Screen::fullScreen()));
    set(btnRecording, UiTerms::text("Recording") + ": " +
                          (SettingsWindow::GetRecording() == SettingsWindow::Recording::Native ? UiTerms::text("Native")
                                                                                               : std::string("Video")));
    set(btnQuality, UiTerms::text("Quality") + ": " +
                        UiTerms::text(SettingsWindow::GetQuality() == SettingsWindow::Quality::High ? "High" : "Medium"));
    const SettingsWindow::Resolution r = SettingsWindow::GetResolution();
    set(btnResolution, UiTerms::text("Resolution") + ": " + std::to_string(r.width) + "x" + std::to_string(r.height));
    set(btnLanguage, UiTerms::text("Language") + ": " + languageName());
    set(btnCredits, UiTerms::text("Credits"));
    set(btnControls, UiTerms::text("Controls"));
    set(btnClose, UiTerms::text("Close"));
    // The title has no field, so it is found by the name Build gave it; renaming it there would
    // leave it in the old language.
    if (Transform* title = transform().find("Title"))
        if (Text* t = title->gameObject().getComponent<Text>()) t->text = UiTerms::text("Settings");
}

// Covers the panel and whichever of its four windows exist; without a panel there is nothing to
// re-label.
void SettingsPanel::OnLanguageChanged(const std::string&) {
    if (!Instance) return;
    Instance->updateInfo();
    for (const Ref<MenuWindow>* w : {&Instance->languageWindow, &Instance->resolutionWindow, &Instance->creditsWindow,
                                     &Instance->controlsWindow})
        if (*w) (*w)->updateInfo();
}

namespace {
// Resets the once-per-run flags and drops the title-screen hook, which Build installs again.
// Instance is left out because onDestroy clears it.
const StaticState::Registration settingsPanelStatics("SettingsPanel", [] {
    SettingsPanel::LeftHandedClick = false;
    SettingsPanel::ShowedLeftHandedMsg = false;
    SettingsPanel::OpenedFromLeftHandedDialog = false;
    SettingsPanel::PendingLeftHandedIntro = false;
    GameController::CloseWindowsForTitleScreen = nullptr;
});
}  // namespace
