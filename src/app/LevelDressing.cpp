#include "app/LevelDressing.h"

#include <string>

#include "app/LevelScenes.h"
#include "level/HudElements.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/SimpleLevelWindows.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "progress/SaveStatus.h"

namespace {

/// Height of the canvas layout (units); the width follows the screen's shape.
constexpr float CANVAS_HEIGHT = 720.0f;

/// Shows a level label through a text widget: its text, its alpha and whether it is active.
class HudLabelView : public Component {
public:
    Ref<HudLabel> label;
    Text* text = nullptr;
    Color color = Color::white();
    void lateUpdate() override {
        if (!text) return;
        HudLabel* l = label.get();
        const bool shown = l && l->gameObject().activeInHierarchy();
        text->text = shown ? l->text : "";
        Color c = color;
        c.a *= shown ? l->alpha : 0.0f;
        text->color = c;
    }
};

/// Draws the touch joystick: a square around its anchor and a knob that follows the command.
class JoystickView : public Component {
public:
    Image* base = nullptr;
    Image* knob = nullptr;
    void lateUpdate() override {
        InputController* input = InputController::Instance;
        if (!base || !knob) return;
        const float alpha = (input && input->showJoystickPosition) ? input->joystickAlpha : 0.0f;
        base->color.a = 0.35f * alpha;
        knob->color.a = alpha;
        if (!input || Screen::height() <= 0) return;
        // Screen pixels (y up) to canvas units (y down).
        const float toCanvas = CANVAS_HEIGHT / static_cast<float>(Screen::height());
        const Vector2 anchor{input->joystickOrigin.x * toCanvas,
                             (static_cast<float>(Screen::height()) - input->joystickOrigin.y) * toCanvas};
        const float radius = input->joystickRadius * toCanvas;
        base->gameObject().getComponent<RectTransform>()->placeFromTopLeft(anchor - Vector2{radius, radius},
                                                                            {2 * radius, 2 * radius});
        const float knobX = anchor.x + input->joystickKnobX / InputController::JOYSTICK_UI_RADIUS * radius;
        const float k = radius * 0.6f;
        knob->gameObject().getComponent<RectTransform>()->placeFromTopLeft({knobX - k * 0.5f, anchor.y - k * 0.5f},
                                                                            {k, k});
    }
};

/// Shows what the player must know about the save file (SaveStatus) until it is resolved.
class SaveNoticeView : public Component {
public:
    Text* text = nullptr;
    void lateUpdate() override {
        if (text) text->text = SaveStatus::Current();
    }
};

Image* addImage(GameObject* parent, const std::string& name, Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform().setParent(&parent->transform(), false);
    auto* image = go->addComponent<Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

/// A label the level session drives (its state object) and the text that shows it.
HudLabel* addLabel(GameObject* canvas, const std::string& name, Vector2 topLeft, Vector2 size, float fontSize,
                   Color color) {
    GameObject* holder = GameObject::Create(name + " State");
    auto* label = holder->addComponent<HudLabel>();

    GameObject* go = GameObject::Create(name);
    go->transform().setParent(&canvas->transform(), false);
    auto* text = go->addComponent<Text>();
    text->fontSize = fontSize;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    go->getComponent<RectTransform>()->placeFromTopLeft(topLeft, size);
    auto* view = go->addComponent<HudLabelView>();
    view->label = label;
    view->text = text;
    view->color = color;
    return label;
}

}  // namespace

namespace LevelDressing {

std::function<void(LevelController&)> add() {
    GameObject* canvasObj = GameObject::Create(CANVAS);
    canvasObj->addComponent<Canvas>();
    auto* scaler = canvasObj->addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, CANVAS_HEIGHT};
    scaler->matchWidthOrHeight = 1.0f;
    const Color ink{0.85f, 0.9f, 1.0f, 1.0f};
    // The level session writes the texts: the level's name, the attempt, the run time.
    HudLabel* level = addLabel(canvasObj, "Level Label", {40, 120}, {600, 40}, 30, ink);
    HudLabel* attempt = addLabel(canvasObj, "Attempt Label", {40, 160}, {600, 36}, 24, ink);
    HudLabel* timer = addLabel(canvasObj, "Timer", {40, 24}, {300, 40}, 30, ink);
    HudLabel* tapToRestart = addLabel(canvasObj, "Tap To Restart", {440, 320}, {600, 48}, 34, {1, 0.8f, 0.3f, 1});
    HudLabel* panel = addLabel(canvasObj, "Panel", {240, 260}, {900, 48}, 28, {1, 1, 1, 1});
    addLabel(canvasObj, "Help", {40, 680}, {1200, 26}, 16, {0.6f, 0.65f, 0.8f, 1.0f})->text =
        "Arrows / A D: run   Space / W / Up: jump (push off a wall: wall jump)   R: restart   Esc / P: pause   "
        "mouse: drag on the left half to run, click on the right to jump";
    timer->text = "00:000";

    GameObject* saveNotice = GameObject::Create("Save Notice");
    saveNotice->transform().setParent(&canvasObj->transform(), false);
    auto* saveNoticeText = saveNotice->addComponent<Text>();
    saveNoticeText->fontSize = 20;
    saveNoticeText->color = {1.0f, 0.75f, 0.35f, 1.0f};
    saveNoticeText->raycastTarget = false;
    saveNotice->getComponent<RectTransform>()->placeFromTopLeft({40, 600}, {1200, 60});
    saveNotice->addComponent<SaveNoticeView>()->text = saveNoticeText;

    GameObject* joystick = GameObject::Create("Joystick");
    joystick->transform().setParent(&canvasObj->transform(), false);
    auto* joystickView = joystick->addComponent<JoystickView>();
    joystickView->base = addImage(joystick, "Joystick Base", {0.8f, 0.85f, 1.0f, 0.0f});
    joystickView->knob = addImage(joystick, "Joystick Knob", {0.8f, 0.85f, 1.0f, 0.0f});

    // Both panels share one line of text; only one is open at a time.
    GameObject* windows = GameObject::Create(WINDOWS);
    auto* pause = windows->addComponent<SimplePauseWindow>();
    pause->label = panel;
    auto* completed = windows->addComponent<SimpleLevelCompletedWindow>();
    completed->label = panel;
    completed->levelLoads = &LevelScenes::loadsLevel;
    panel->gameObject().setActive(false);

    GameObject* pauseButton = GameObject::Create("Pause Button");
    auto* btnPause = pauseButton->addComponent<HudButton>();
    GameObject* tapHolder = GameObject::Create("Tap To Restart Holder");
    tapToRestart->gameObject().transform().setParent(&tapHolder->transform(), false);

    return [=](LevelController& session) {
        session.txtLevel = level;
        session.txtAttempt = attempt;
        session.txtTimer = timer;
        session.txtTapToRestart = tapToRestart;
        session.uiTapToRestart = tapHolder;
        session.pauseWindowLandscape = pause;
        session.levelCompletedWindow = completed;
        session.btnPause = btnPause;
        session.hudRect = canvasObj;
        if (auto* input = session.gameObject().getComponent<InputController>()) input->joystick = joystick;
    };
}

}  // namespace LevelDressing
