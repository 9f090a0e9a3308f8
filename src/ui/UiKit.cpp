/*
 * Creates the widgets the windows are assembled from and links them for pad and keyboard
 * navigation. Most builders start from makeRect, which pins a child at its parent's centre and
 * turns y-down offsets into the rect's y-up position, then add their own components and return the
 * one a caller needs. A button's look is kept by a ButtonLook component that listens to the
 * button's state changes and recolours the frame and face. The grid and chain functions work on
 * buttons already built and overwrite their navigation links.
 */
#include "ui/UiKit.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/BestFitText.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/IconShape.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/StarShape.h"
#include "platform/widgets/Text.h"
#include "ui/ResizeForIphoneX.h"

namespace UiKit {

namespace {
/// Width of the focus frame around a button, canvas units.
constexpr float FOCUS_FRAME = 4.0f;
/// Smallest readable label, canvas units (about 12 px at 800×600).
constexpr float MIN_FONT = 14.0f;
/// Star outlines: band width as a fraction of the star's radius.
constexpr float STAR_OUTLINE = 0.16f;
/// Panels pop in from this scale and fade, over IN_TIME seconds; fade out over OUT_TIME.
constexpr float PANEL_FROM_SCALE = 0.85f;
// Seconds; makePanel puts them first in the in and out animations.
constexpr float PANEL_IN_TIME = 0.3f;
constexpr float PANEL_OUT_TIME = 0.2f;

/// Shows the frame while the button is selected, hovered or pressed, and a lighter face while pressed.
class ButtonLook : public Component {
public:
    Image* frame = nullptr;
    Image* face = nullptr;
    // The face colours at rest and while pressed; setButtonColors replaces them for a single
    // button.
    Color normal = BUTTON;
    Color pressed = BUTTON_PRESSED;
    // Remembered so that setButtonColors can redraw the current state with new colours instead of
    // waiting for the next state change.
    Selectable::SelectionState last = Selectable::SelectionState::Normal;
    void show(Selectable::SelectionState s) {
        using S = Selectable::SelectionState;
        last = s;
        // Only alpha changes, so the frame keeps the colour makeButton gave it.
        if (frame) frame->color.a = (s == S::Selected || s == S::Highlighted || s == S::Pressed) ? 1.0f : 0.0f;
        if (face) {
            // The whole colour is assigned before alpha is lowered for Disabled, so a button that
            // is enabled again gets its full alpha back.
            face->color = s == S::Pressed ? pressed : normal;
            if (s == S::Disabled) face->color.a = 0.5f;
        }
    }
};
}  // namespace

GameObject* makeCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->addComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280.0f, CANVAS_HEIGHT};
    // A match of 1 scales by height alone: a window 1080 pixels high gets a scale of 1.5 whatever
    // its width, and the reference width of 1280 has no effect.
    scaler->matchWidthOrHeight = 1.0f;
    return go;
}

GameObject* makeRect(GameObject* parent, const std::string& name, Vector2 centreOffset, Vector2 size) {
    GameObject* go = GameObject::Create(name);
    // A null parent is allowed and leaves the object at the root. Passing false keeps the local
    // values instead of preserving the world position.
    if (parent) go->transform().setParent(&parent->transform(), false);
    auto* rt = go->getComponent<RectTransform>();
    // Reuses a RectTransform that is already there and adds one only when it is absent.
    if (!rt) rt = go->addComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the actual size and does not stretch with the
    // parent.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->pivot = {0.5f, 0.5f};
    // Callers count y downwards while the rect counts it upwards: an offset of {0, -215} becomes y
    // = 215, above the centre.
    rt->anchoredPosition = {centreOffset.x, -centreOffset.y};
    rt->sizeDelta = size;
    return go;
}

AnimatedPanel* makePanel(GameObject* parent, const std::string& name, Vector2 size) {
    GameObject* go = makeRect(parent, name, {}, size);
    auto* backing = go->addComponent<Image>();
    backing->color = BACKING;
    go->addComponent<ResizeForIphoneX>();
    auto* panel = go->addComponent<AnimatedPanel>();
    // These braces fill the animation by position, so the values must follow the order of its
    // fields. OutBack runs slightly past its end value before settling, which gives the pop.
    panel->inAnimation = {PANEL_IN_TIME, 0.0f, Ease::OutBack, true, 0.0f, true,
                          {PANEL_FROM_SCALE, PANEL_FROM_SCALE}, false, {}};
    panel->outAnimation = {PANEL_OUT_TIME, 0.0f, Ease::InQuad, true, 0.0f, false, {1.0f, 1.0f}, false, {}};
    return panel;
}

Text* makeLabel(GameObject* parent, const std::string& name, Vector2 centreOffset, Vector2 size, float fontSize,
                TextAnchor alignment, Color color) {
    GameObject* go = makeRect(parent, name, centreOffset, size);
    auto* text = go->addComponent<Text>();
    text->fontSize = fontSize;
    text->alignment = alignment;
    text->color = color;
    // Labels let the pointer through, so one lying on a button does not take its clicks.
    text->raycastTarget = false;
    text->horizontalOverflow = HorizontalWrapMode::Wrap;
    auto* fit = go->addComponent<BestFitText>();
    fit->maxSize = fontSize;
    // Keeps the range from inverting when a label is asked for below MIN_FONT: size 12 gives 12 to
    // 12, size 38 gives 14 to 38.
    fit->minSize = std::min(fontSize, MIN_FONT);
    return text;
}

Button* makeButton(GameObject* parent, const std::string& name, const std::string& label, Vector2 centreOffset,
                   Vector2 size) {
    GameObject* go = makeRect(parent, name, centreOffset, size);
    // The frame is the button's own graphic (it takes the pointer); the face sits inside it.
    auto* frame = go->addComponent<Image>();
    // Set up in the focus colour but fully transparent; ButtonLook later switches only the alpha.
    frame->color = FOCUS;
    frame->color.a = 0.0f;
    // Leaves the frame visible by 4 units on every side: a 240 by 60 button gets a face of 232 by
    // 52.
    GameObject* faceObj = makeRect(go, "Face", {}, {size.x - 2 * FOCUS_FRAME, size.y - 2 * FOCUS_FRAME});
    auto* face = faceObj->addComponent<Image>();
    face->color = BUTTON;
    face->raycastTarget = false;
    // The object name "Label" is what buttonLabel searches for, so the two must change together.
    // The font starts at half the button's height, 30 for a height of 60.
    makeLabel(go, "Label", {}, {size.x - 4 * FOCUS_FRAME, size.y - 2 * FOCUS_FRAME}, size.y * 0.5f)->text = label;
    auto* button = go->addComponent<Button>();
    // The built-in transition is off, so ButtonLook alone decides the colours.
    button->transition = Selectable::Transition::None;
    button->setTargetGraphic(frame);
    auto* look = go->addComponent<ButtonLook>();
    look->frame = frame;
    look->face = face;
    // The listener tests this Ref before use, so a state change that arrives after the look is
    // destroyed does nothing.
    Ref<ButtonLook> ref(look);
    button->stateChanged.addListener([ref](Selectable::SelectionState s) {
        if (ref) ref->show(s);
    });
    return button;
}

// Does nothing for a null button or one without a ButtonLook. Replaying the last state shows the
// new colours at once and keeps a disabled button half transparent.
void setButtonColors(Button* button, Color face, Color pressed) {
    auto* look = button ? button->gameObject().getComponent<ButtonLook>() : nullptr;
    if (!look) return;
    look->normal = face;
    look->pressed = pressed;
    look->show(look->last);
}

// Returns null for a null button, or when it has no child named "Label" carrying a Text, so
// callers need to check.
Text* buttonLabel(Button* button) {
    if (!button) return nullptr;
    Transform* t = button->transform().find("Label");
    return t ? t->gameObject().getComponent<Text>() : nullptr;
}

StarShape* makeStar(GameObject* parent, const std::string& name, Vector2 centreOffset, float size, bool outline) {
    GameObject* go = makeRect(parent, name, centreOffset, {size, size});
    auto* star = go->addComponent<StarShape>();
    star->color = outline ? INK_DIM : ACCENT;
    // A width of 0 means a filled star; otherwise the band is 0.16 of the radius.
    star->outlineWidth = outline ? STAR_OUTLINE : 0.0f;
    star->raycastTarget = false;
    return star;
}

IconShape* makeIcon(GameObject* parent, const std::string& name, Vector2 centreOffset, float size, int kind,
                    Color color) {
    GameObject* go = makeRect(parent, name, centreOffset, {size, size});
    auto* icon = go->addComponent<IconShape>();
    // The header only forward-declares IconShape and cannot name its nested Kind, so kind travels
    // as an int and must hold one of that enum's values.
    icon->kind = static_cast<IconShape::Kind>(kind);
    icon->color = color;
    icon->raycastTarget = false;
    return icon;
}

// Columns are placed around the middle of a full row: with 4 columns the middle is 1.5, so column
// 0 lies 1.5 steps to the left. With 5 columns index 7 is column 2 of row 1, at x = 0. A short
// last row still fills from the left. columns must be at least 1.
Vector2 Grid::at(int index) const {
    const int column = index % columns, row = index / columns;
    const float centre = 0.5f * static_cast<float>(columns - 1);
    return {(static_cast<float>(column) - centre) * step.x, firstY + step.y * static_cast<float>(row)};
}

float Grid::yAfter(int count) const {
    // Rounds up to whole rows: 7 buttons in 5 columns give 11 / 5 = 2 rows. A count of 0 gives no
    // rows and returns firstY.
    const int rows = (count + columns - 1) / columns;
    return firstY + step.y * static_cast<float>(rows);
}

void navigateGrid(const std::vector<Button*>& buttons, const Grid& grid, Button* below) {
    const int n = static_cast<int>(buttons.size()), cols = grid.columns;
    // Turns an index outside the list into null, so the links below can ask for neighbours past
    // either end.
    auto at = [&](int j) -> Selectable* { return j >= 0 && j < n ? buttons[static_cast<std::size_t>(j)] : nullptr; };
    for (int i = 0; i < n; ++i) {
        Navigation& nav = buttons[static_cast<std::size_t>(i)]->navigation;
        nav.mode = Navigation::Mode::Explicit;
        // The column checks stop left and right from running into the neighbouring row.
        nav.selectOnLeft = Ref<Selectable>(i % cols > 0 ? at(i - 1) : nullptr);
        nav.selectOnRight = Ref<Selectable>(i % cols < cols - 1 ? at(i + 1) : nullptr);
        nav.selectOnUp = Ref<Selectable>(at(i - cols));
        // A short last row: down from the row above it lands on its last button.
        Selectable* down = at(i + cols);
        // With 7 buttons in 5 columns, button 3 has nothing at index 8, but its row 0 lies above
        // the last row 1, so down goes to button 6. Button 6 is in the last row itself and goes to
        // below.
        if (!down && i / cols < (n - 1) / cols) down = at(n - 1);
        nav.selectOnDown = Ref<Selectable>(down ? down : below);
    }
    // Only the mode and the up link of below are set here; its other links stay as they were. An
    // empty grid leaves it untouched.
    if (below && n > 0) {
        Navigation& nav = below->navigation;
        nav.mode = Navigation::Mode::Explicit;
        nav.selectOnUp = Ref<Selectable>(at(n - 1));
    }
}

// Links each button to its neighbours in list order without wrapping, so the first and last have
// an empty link at their outer side. Only the two links along the chosen direction are written;
// the other two keep their values.
void chain(const std::vector<Button*>& buttons, bool horizontal) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        Navigation& n = buttons[i]->navigation;
        n.mode = Navigation::Mode::Explicit;
        Button* before = i > 0 ? buttons[i - 1] : nullptr;
        Button* after = i + 1 < buttons.size() ? buttons[i + 1] : nullptr;
        (horizontal ? n.selectOnLeft : n.selectOnUp) = Ref<Selectable>(before);
        (horizontal ? n.selectOnRight : n.selectOnDown) = Ref<Selectable>(after);
    }
}

// parent must not be null, unlike in makeRect. The rect is fetched after the image is added and
// then stretched, so the image follows the parent's size.
Image* makeFullScreen(GameObject* parent, const std::string& name, Color color) {
    GameObject* go = GameObject::Create(name);
    go->transform().setParent(&parent->transform(), false);
    auto* image = go->addComponent<Image>();
    image->color = color;
    go->getComponent<RectTransform>()->stretchToParent();
    return image;
}

}  // namespace UiKit
