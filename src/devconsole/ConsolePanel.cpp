#include "devconsole/ConsolePanel.h"

#include "devconsole/ConsoleAdmission.h"
#include "devconsole/ConsoleCommands.h"
#include "devconsole/FPS.h"
#include "level/HudElements.h"
#include "level/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/input/TextInput.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/render/Screen.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "progress/ConsoleHelper.h"
#include "shell/ConsoleWindow.h"
#include "shell/GameController.h"
#include "ui/UiKit.h"
#include "ui/WindowHelper.h"

namespace {
// Layout, canvas units: the panel fits the narrowest (4:3) canvas with margins.
// 600 high leaves the frame-rate display (top 52 units) clear of the panel.
constexpr Vector2 PANEL_SIZE{900.0f, 600.0f};
constexpr Vector2 OUTPUT_SIZE{840.0f, 380.0f};
constexpr float OUTPUT_Y = -95.0f;
constexpr Vector2 FIELD_SIZE{840.0f, 60.0f};
constexpr float FIELD_Y = 150.0f;
constexpr Vector2 BUTTON_SIZE{250.0f, 64.0f};
constexpr float BUTTONS_Y = 240.0f;
constexpr float OUTPUT_FONT = 22.0f;
/// The frame-rate display: top-left corner, under nothing of the level's.
constexpr Vector2 FPS_SIZE{190.0f, 40.0f};
constexpr float FPS_MARGIN = 12.0f;
/// The command line's caret.
constexpr const char* CARET = "_";

/// Removes the last UTF-8 character of s.
void popCharacter(std::string& s) {
    while (!s.empty()) {
        const auto c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) return;  // not a continuation byte: the character's start is gone
    }
}
}  // namespace

// ---- building -------------------------------------------------------------------

ConsolePanel* ConsolePanel::Build() {
    GameObject* canvas = UiKit::makeCanvas("Console Canvas", SORTING_ORDER);
    GameObject::DontDestroyOnLoad(canvas);
    auto* c = canvas->addComponent<ConsolePanel>();
    Instance = c;

    // The frame rate: its holder comes and goes, the counter on the canvas keeps counting.
    GameObject* holder = UiKit::makeRect(canvas, "FPS Holder", {}, FPS_SIZE);
    auto* hrt = holder->getComponent<RectTransform>();
    hrt->anchorMin = hrt->anchorMax = hrt->pivot = {0.0f, 1.0f};
    hrt->anchoredPosition = {FPS_MARGIN, -FPS_MARGIN};
    auto* backing = holder->addComponent<Image>();
    backing->color = UiKit::BACKING;
    backing->raycastTarget = false;
    Text* label = UiKit::makeLabel(holder, "FPS Label", {}, {FPS_SIZE.x - 16, FPS_SIZE.y - 8}, 24);
    label->text = "FPS: --";
    c->fps = canvas->addComponent<FPS>();
    c->fps->fpsHolder = holder;
    c->fps->fpsLabel = label;

    c->dim = &UiKit::makeFullScreen(canvas, "Console Dim", UiKit::OVERLAY)->gameObject();
    c->dim->setActive(false);
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Console Panel", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    c->uiElment = panel;
    c->txtConsole = UiKit::makeLabel(p, "Output", {0, OUTPUT_Y}, OUTPUT_SIZE, OUTPUT_FONT, TextAnchor::UpperLeft);
    c->txtConsole->supportRichText = true;

    Button* field = UiKit::makeButton(p, "Command Field", "", {0, FIELD_Y}, FIELD_SIZE);
    c->txtInputCommand = field;
    c->txtCommand = UiKit::buttonLabel(field);
    if (c->txtCommand) {
        c->txtCommand->alignment = TextAnchor::MiddleLeft;
        c->txtCommand->supportRichText = false;  // typed text is shown as typed
        c->txtCommand->fontSize = 26;
    }
    const float step = BUTTON_SIZE.x / 2 + 20;
    c->btnEnter = UiKit::makeButton(p, "Enter", "Enter", {-step, BUTTONS_Y}, BUTTON_SIZE);
    c->btnClose = UiKit::makeButton(p, "Close", "Close", {step, BUTTONS_Y}, BUTTON_SIZE);
    UiKit::chain({c->btnEnter.get(), c->btnClose.get()}, true);
    for (Button* b : {c->btnEnter.get(), c->btnClose.get()}) b->navigation.selectOnUp = Ref<Selectable>(field);
    field->navigation.mode = Navigation::Mode::Explicit;
    field->navigation.selectOnDown = Ref<Selectable>(c->btnEnter.get());
    p->setActive(false);

    Ref<ConsolePanel> ref(c);
    c->btnEnter->onClick.addListener([ref] {
        if (ref) ref->enter();
    });
    c->btnClose->onClick.addListener([ref] {
        if (ref) ref->hide();
    });
    panel->inAnimationsFinished.addListener([ref] {
        if (ref && ref->open_) WindowHelper::SetFocusOnButton(ref->txtInputCommand.get(), FOCUS_FRAMES);
    });
    panel->outAnimationsFinished.addListener([ref] {
        if (!ref) return;
        if (ref->dim) ref->dim->setActive(false);
        if (Selectable* back = ref->opener_.get(); back && back->gameObject().activeInHierarchy())
            WindowHelper::SetFocusOnButton(back, FOCUS_FRAMES);
        ref->opener_.reset();
    });
    // A scene load empties the back-button stack: an open console closes at once, popping nothing.
    c->sceneLoadedListener_ = SceneManager::AddSceneLoaded([ref](Scene&) {
        if (!ref) return;
        ref->pendingOpen_ = false;
        if (!ref->open_) return;
        ref->open_ = false;
        TextInput::end();
        ref->opener_.reset();
        if (ref->uiElment) ref->uiElment->hide(true);
    });
    return c;
}

bool ConsolePanel::MayOpen() {
    return ConsoleCommands::IsConsoleEnabled() || ConsoleAdmission::ReadSetting(DataDirectory::Get()).has_value();
}

// ---- opening and closing --------------------------------------------------------

void ConsolePanel::show() {
    AnimatedPanel* panel = uiElment.get();
    if (!panel || open_) return;
    open_ = true;
    command_.clear();
    replies_.clear();
    firstLine_ = ConsoleCommands::IsConsoleEnabled() ? ConsoleCommands::HelpLine() : ConsoleCommands::ADMISSION_PROMPT;
    redraw();
    TextInput::begin();
    opener_ = WindowHelper::GetSelectedButton();
    WindowHelper::SetFocusToNothing();
    if (dim) dim->setActive(true);
    panel->transform().setAsLastSibling();
    // The frame rate stays readable over the dim and the panel.
    if (fps && fps->fpsHolder) fps->fpsHolder->transform().setAsLastSibling();
    panel->show();
    // Back closes the console, not the window under it (which would resume a level behind it).
    Ref<ConsolePanel> ref(this);
    GameController::StackBackButtonCallback([ref] {
        if (ref) ref->hide();
    }, &gameObject());
}

void ConsolePanel::hide() {
    AnimatedPanel* panel = uiElment.get();
    if (!open_ || !panel) return;
    open_ = false;
    TextInput::end();
    WindowHelper::SetFocusToNothing();
    panel->hide();
    GameController::RemoveBackButtonCallback();
}

void ConsolePanel::onDestroy() {
    SceneManager::RemoveSceneLoaded(sceneLoadedListener_);
    if (open_) TextInput::end();
    open_ = false;
    if (Instance == this) Instance.reset();
}

// ---- the command line -----------------------------------------------------------

void ConsolePanel::type(const std::string& utf8, int backspaces) {
    for (int i = 0; i < backspaces; ++i) popCharacter(command_);
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F) continue;  // control characters are no part of a command
        if (command_.size() >= MAX_COMMAND_BYTES) break;
        command_ += ch;
    }
    // A character cut at the limit leaves no broken bytes behind.
    while (!command_.empty() && (static_cast<unsigned char>(command_.back()) & 0xC0) == 0xC0) command_.pop_back();
    redraw();
}

void ConsolePanel::enter() {
    if (!open_) return;
    const bool enabledBefore = ConsoleCommands::IsConsoleEnabled();
    bool admitted = false;
    const std::string reply =
        ConsoleCommands::Enter(command_, enabledBefore ? std::nullopt : ConsoleAdmission::ReadSetting(DataDirectory::Get()),
                               admitted);
    command_.clear();
    if (admitted) {
        hide();
        return;
    }
    if (!enabledBefore) {
        replies_ = {NOT_ADMITTED};
    } else if (!reply.empty()) {
        replies_.push_back(reply);
        if (replies_.size() > OUTPUT_REPLIES) replies_.erase(replies_.begin());
        // The display is there in every scene: it shows from now on, not only from the next one.
        if (ConsoleWindow::ShowFPS) FPS::ShowFPS();
    }
    redraw();
}

void ConsolePanel::redraw() {
    if (txtConsole) {
        std::string out = firstLine_;
        for (const std::string& r : replies_) out += "\n" + r;
        txtConsole->text = out;
    }
    if (txtCommand) {
        // Before admission the line is the secret: shown as one star a character, never in clear.
        std::string shown = command_;
        if (!ConsoleCommands::IsConsoleEnabled()) {
            shown.clear();
            for (char ch : command_)
                if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) shown += '*';
        }
        txtCommand->text = "> " + shown + CARET;
    }
}

// ---- every frame ----------------------------------------------------------------

bool ConsolePanel::openRequested() {
    if (Input::GetKeyDown(KeyCode::BackQuote)) return true;
    // Taps and pad presses while a level is being played belong to the controls.
    if (LevelController::Instance && Time::timeScale() > 0.0f) {
        taps_ = 0;
        return false;
    }
    // The hidden gesture, on every profile: corner taps (a mouse's clicks are
    // taps too) or the pad's Back button, which nothing else uses.
    const float corner = GESTURE_CORNER * static_cast<float>(Screen::height());
    auto counted = [this](bool inGesture) {
        const float now = Time::unscaledTime();
        if (!inGesture || (taps_ > 0 && now - lastTapAt_ > GESTURE_GAP)) taps_ = 0;
        if (!inGesture) return false;
        ++taps_;
        lastTapAt_ = now;
        if (taps_ < GESTURE_TAPS) return false;
        taps_ = 0;
        return true;
    };
    if (Input::GetPadButtonDown(PadButton::Back) && counted(true)) return true;
    for (const Touch& t : Input::touches()) {
        if (t.phase != TouchPhase::Began) continue;
        const bool inCorner = t.position.x <= corner && t.position.y >= static_cast<float>(Screen::height()) - corner;
        if (counted(inCorner)) return true;
    }
    return false;
}

void ConsolePanel::update() {
    if (pendingOpen_) {
        // Once the pause window has come in (and focused its button), the console goes over it.
        const LevelController* level = LevelController::Instance;
        const PauseWindowBase* pause = level ? level->pauseWindow.get() : nullptr;
        if (pause && !pause->isVisible() && Time::timeScale() == 0.0f) return;
        pendingOpen_ = false;
        show();
        return;
    }
    if (!open_) {
        if (!openRequested() || !MayOpen()) return;
        // A level stops first: its pause window opens under the console.
        if (LevelController::Instance && Time::timeScale() > 0.0f) {
            ConsoleHelper::Raise(ConsoleHelper::OnForcePause);
            pendingOpen_ = true;
            return;
        }
        show();
        return;
    }
    const std::string& typed = TextInput::typedThisFrame();
    if (!typed.empty() || TextInput::backspacesThisFrame() > 0) type(typed, TextInput::backspacesThisFrame());
    // Return runs the line, unless a button has the focus (then Return presses that button).
    if (Input::GetKeyDown(KeyCode::Return)) {
        EventSystem* es = EventSystem::current();
        GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
        const bool onButton = selected && ((btnEnter && selected == &btnEnter->gameObject()) ||
                                           (btnClose && selected == &btnClose->gameObject()));
        if (!onButton) enter();
    }
}
