#include "app/LevelDressing.h"

#include <algorithm>
#include <string>

#include "app/LevelScenes.h"
#include "level/HudElements.h"
#include "level/InputController.h"
#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "progress/Helper.h"
#include "progress/SaveStatus.h"
#include "ui/LevelCompletedWindow.h"
#include "ui/LevelWindows.h"

namespace {

/// The canvas layout is authored for this size (canvas units); the canvas
/// matches the window's height, so the width follows the window's shape.
constexpr Vector2 REFERENCE_RESOLUTION{1280.0f, 720.0f};
/// Near-white text on a dark backing: at the backings' alphas below the pair
/// stays above 7:1 luminance contrast even over a white sky.
const Color INK{0.96f, 0.97f, 1.0f, 1.0f};
const Color BACKING{0.04f, 0.05f, 0.08f, 0.72f};
/// The restart message sits on a denser backing: it appears over
/// the busiest moment (a death burst, the goal's glow).
const Color DENSE_BACKING{0.04f, 0.05f, 0.08f, 0.86f};
/// Space between a text and the edge of its backing, in font heights.
constexpr float PAD_X = 0.8f;
constexpr float PAD_Y = 0.25f;
/// A label never grows wider than this share of the canvas; a longer text
/// (another language, a narrow window) is drawn smaller instead.
constexpr float MAX_WIDTH_SHARE = 0.92f;
/// A label too long for the canvas is drawn down to this share of its size, then wrapped.
constexpr float MIN_SHRINK = 0.7f;
/// Height of a line of text in font sizes.
constexpr float LINE_HEIGHT = 1.3f;

/// Where a label sits: anchor and pivot (fractions), offset (canvas units, y up).
struct Placement {
    Vector2 anchor;
    Vector2 pivot;
    Vector2 offset;
};

/// Shows a level label: its text on a backing sized to the text, shrunk to
/// fit the canvas's width, raised by the label's anchoredY, faded by its alpha.
/// The label's object is the widget, so hiding the label hides the widget.
class HudLabelView : public Component {
public:
    Ref<HudLabel> label;
    Text* text = nullptr;
    Image* backing = nullptr;
    Color color = INK;
    Placement place;
    float fontSize = 30.0f;  ///< canvas units, before any shrinking

    void lateUpdate() override {
        HudLabel* l = label.get();
        auto* rt = getComponent<RectTransform>();
        if (!l || !text || !rt) return;
        text->text = l->text;
        Color c = color;
        c.a *= l->alpha;
        text->color = c;
        if (backing) {
            if (backingAlpha < 0.0f) backingAlpha = backing->color.a;
            backing->color.a = backingAlpha * l->alpha;
            backing->setEnabled(!l->text.empty());
        }
        rt->anchoredPosition = {place.offset.x, place.offset.y + l->anchoredY};
        fit(*rt);
    }

private:
    void fit(RectTransform& rt) {
        Canvas* canvas = rt.rootCanvas();
        const float canvasWidth = canvas ? canvas->canvasSize().x : REFERENCE_RESOLUTION.x;
        if (text->text == fittedText_ && canvasWidth == fittedWidth_) return;
        fittedText_ = text->text;
        fittedWidth_ = canvasWidth;
        const float room = canvasWidth * MAX_WIDTH_SHARE - 2.0f * PAD_X * fontSize;
        float size = fontSize;
        text->fontSize = size;
        text->horizontalOverflow = HorizontalWrapMode::Overflow;
        float width = text->preferredWidth();
        // Glyph widths do not scale exactly with the size (hinting): measure again.
        for (int pass = 0; pass < 3 && width > room && width > 0.0f && size > fontSize * MIN_SHRINK; ++pass) {
            size = std::max(fontSize * MIN_SHRINK, size * room / width);
            text->fontSize = size;
            width = text->preferredWidth();
        }
        const float padX = PAD_X * size, padY = PAD_Y * size;
        text->rectTransform()->stretchToParent(padX, padY, padX, padY);
        float height = LINE_HEIGHT * size;
        if (width > room) {
            // Still too long at the smallest size that reads well: wrap onto more lines.
            text->horizontalOverflow = HorizontalWrapMode::Wrap;
            width = room;
            rt.sizeDelta = {width + 2.0f * padX, height + 2.0f * padY};
            height = std::max(height, text->preferredHeight());
        }
        rt.sizeDelta = {width + 2.0f * padX, height + 2.0f * padY};
    }
    std::string fittedText_;
    float fittedWidth_ = -1.0f;
    float backingAlpha = -1.0f;  ///< the backing's own alpha, before the label's fade
};

/// The controls, shown on the first levels of world 1 (and the level built in
/// code) until the player first runs or jumps in the attempt: it tells a new
/// player the keys, then gets out of the way of the level for good.
class ControlsHintView : public Component {
public:
    Ref<HudLabel> label;
    /// Levels of world 1 that show the hint: the first ones, where the moves are taught.
    static constexpr int HINT_LEVELS = 2;
    /// Seconds the hint takes to fade once the player acts (real time).
    static constexpr float FADE_TIME = 0.3f;

    // Before the label views copy their texts (lateUpdate), so the hint shows from the first frame.
    void update() override {
        HudLabel* l = label.get();
        if (!l) return;
        const LevelController* session = LevelController::Instance;
        const bool firstLevel = session && (session->worldNo == 0 || (session->worldNo == 1 && session->levelNo <= HINT_LEVELS));
        if (InputController::IsMoveButtonPressed || InputController::IsJumpButtonPressed) acted_ = true;
        const bool playing = Time::timeScale() > 0.0f && !PlayerController::IsDead && !PlayerController::EndPointReached;
        const bool wanted = firstLevel && !acted_ && (playing || !started_);
        if (Time::timeScale() > 0.0f) started_ = true;
        const float step = Time::unscaledDeltaTime() / FADE_TIME;
        l->alpha = wanted ? 1.0f : std::max(0.0f, l->alpha - step);
        l->text = l->alpha > 0.0f ? hintText() : "";
    }

private:
    std::string hintText() {
        // A desktop starts in the touch scheme until a key is pressed; it shows
        // the keys until a finger or the mouse has actually touched the view.
        if (Input::touchCount() > 0) touchSeen_ = true;
        if (InputController::CurrentControlSchemeIsTouch && (Helper::IsTouchDevice() || touchSeen_))
            return "Drag on the left half to run   Press on the right half to jump   Push away from a wall to wall-jump";
        if (Input::gamepadCount() > 0)
            return "Stick or d-pad: run   A: jump, also off a wall   Start: pause";
        return "Arrows or A D: run   Space, W or Up: jump, also off a wall   R: restart   Esc: pause";
    }
    bool acted_ = false;
    bool started_ = false;
    bool touchSeen_ = false;
};

/// Draws the touch joystick: a square around its anchor and a knob that follows the command.
class JoystickView : public Component {
public:
    Image* base = nullptr;
    Image* knob = nullptr;
    Ref<Canvas> canvas;
    void lateUpdate() override {
        InputController* input = InputController::Instance;
        if (!base || !knob) return;
        // Keys and pads also hold the move button (wall hugs need it), but only a finger has a joystick to see.
        const bool touch = InputController::CurrentControlSchemeIsTouch;
        const float alpha = (input && input->showJoystickPosition && touch) ? input->joystickAlpha : 0.0f;
        base->color.a = 0.35f * alpha;
        knob->color.a = alpha;
        const Canvas* c = canvas.get();
        if (!input || !c) return;
        // Screen pixels (y up) to canvas units (y down).
        const float toCanvas = 1.0f / c->scaleFactor();
        const float pixelHeight = c->pixelSize().y;
        const Vector2 anchor{input->joystickOrigin.x * toCanvas, (pixelHeight - input->joystickOrigin.y) * toCanvas};
        // The graphic's own scale (smaller on larger screens) sizes what is drawn.
        const float scale = transform().localScale().x;
        const float radius = input->joystickRadius * toCanvas * scale;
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

/// A label the level session drives: the label's object is a widget with a
/// canvas group (the session fades it), a backing and the text on top.
HudLabel* addLabel(GameObject* canvas, const std::string& name, const Placement& place, float fontSize,
                   Color backing) {
    GameObject* go = GameObject::Create(name);
    go->transform().setParent(&canvas->transform(), false);
    auto* back = go->addComponent<Image>();
    back->color = backing;
    back->raycastTarget = false;
    auto* rt = go->getComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = place.anchor;
    rt->pivot = place.pivot;
    rt->anchoredPosition = place.offset;
    go->addComponent<CanvasGroup>();
    auto* label = go->addComponent<HudLabel>();

    GameObject* textObj = GameObject::Create(name + " Text");
    textObj->transform().setParent(&go->transform(), false);
    auto* text = textObj->addComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->raycastTarget = false;

    auto* view = go->addComponent<HudLabelView>();
    view->label = label;
    view->text = text;
    view->backing = back;
    view->place = place;
    view->fontSize = fontSize;
    return label;
}

}  // namespace

namespace LevelDressing {

std::function<void(LevelController&)> add() {
    GameObject* canvasObj = GameObject::Create(CANVAS);
    auto* canvas = canvasObj->addComponent<Canvas>();
    auto* scaler = canvasObj->addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = REFERENCE_RESOLUTION;
    scaler->matchWidthOrHeight = 1.0f;

    const Vector2 top{0.5f, 1.0f}, middle{0.5f, 0.5f}, bottom{0.5f, 0.0f};
    // The run time: top centre, large enough to read at a glance (40 of 720 units).
    HudLabel* timer = addLabel(canvasObj, "Timer", {top, top, {0, -16}}, 40, BACKING);
    // The level's name rises into place under the timer, the attempt below it.
    HudLabel* level = addLabel(canvasObj, "Level Label", {top, top, {0, -120}}, 44, BACKING);
    HudLabel* attempt = addLabel(canvasObj, "Attempt Label", {top, top, {0, -206}}, 30, BACKING);
    // After a death, in the middle of the view, where the eye already is.
    HudLabel* tapToRestart = addLabel(canvasObj, "Tap To Restart", {middle, middle, {0, 0}}, 44, DENSE_BACKING);
    HudLabel* hint = addLabel(canvasObj, "Controls Hint", {bottom, bottom, {0, 14}}, 20, BACKING);
    hint->gameObject().addComponent<ControlsHintView>()->label = hint;
    timer->text = "";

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
    joystickView->canvas = canvas;

    // The pause, level-completed and tutorial windows, and the dialogs.
    const LevelWindows::Built windows = LevelWindows::build();
    windows.completed->levelLoads = &LevelScenes::loadsLevel;

    return [=](LevelController& session) {
        session.txtLevel = level;
        session.txtAttempt = attempt;
        session.txtTimer = timer;
        session.txtTapToRestart = tapToRestart;
        session.uiTapToRestart = &tapToRestart->gameObject();
        session.hudRect = canvasObj;
        session.canvas = canvas;
        LevelWindows::wire(windows, canvasObj, session);
        if (auto* input = session.gameObject().getComponent<InputController>()) input->joystick = joystick;
    };
}

}  // namespace LevelDressing
