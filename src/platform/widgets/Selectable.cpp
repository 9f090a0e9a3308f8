/*
 * Tracks how a widget is being used and shows it. Pointer and selection handlers set flags,
 * currentSelectionState folds them into one state, and refreshLook puts that state on the target
 * graphic and announces changes. Enabled widgets enter a shared list, which findSelectable
 * searches for a neighbour in a given direction. onMove passes the neighbour to the EventSystem
 * instead of marking it itself; hasSelection_ is set in onSelect. lateUpdate refreshes again
 * because interactability also depends on canvas groups.
 */
#include "platform/widgets/Selectable.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/NavigationMath.h"
#include "platform/widgets/RectTransform.h"

namespace {
// Built on first use, so it is valid even for a caller that runs during static initialisation. It
// holds raw pointers, so a widget must leave it before it dies.
std::vector<Selectable*>& registry() {
    static std::vector<Selectable*> list;
    return list;
}

// Caps each channel at 1, alpha included: 0.8 times a multiplier of 1.5 would be 1.2 and becomes
// 1.
Color scaled(Color c, float m) { return {std::min(1.0f, c.r * m), std::min(1.0f, c.g * m), std::min(1.0f, c.b * m), std::min(1.0f, c.a * m)}; }
}  // namespace

Selectable::Selectable() = default;

// Usually onDisable has removed the entry already, and erasing an absent pointer does nothing; a
// leftover one would dangle.
Selectable::~Selectable() {
    auto& list = registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Selectable::onEnable() {
    auto& list = registry();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
    refreshLook();
}

void Selectable::onDisable() {
    auto& list = registry();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Cleared so that a hover, press or selection from before does not reappear at the next
    // enable.
    isPointerInside_ = false;
    isPointerDown_ = false;
    hasSelection_ = false;
    refreshLook();
}

// Returns a copy, so a caller may enable or disable widgets while looping without invalidating its
// iterators.
std::vector<Selectable*> Selectable::AllSelectables() {
    std::vector<Selectable*> out;
    for (Selectable* s : registry())
        if (!s->isDestroyed() && s->isActiveAndEnabled()) out.push_back(s);
    return out;
}

void Selectable::setTargetGraphic(Graphic* g) {
    // targetGraphic() may yield the fallback component, so that one is reset too when another
    // graphic replaces it. Without the white tint it would keep the colour of the last state.
    if (Graphic* old = targetGraphic(); old && old != g) {
        old->setStateTint(Color::white());
        if (auto* img = dynamic_cast<Image*>(old)) img->setOverrideSprite("");
    }
    targetGraphic_ = g;
    refreshLook();
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = targetGraphic_.get()) return g;
    return gameObject().getComponent<Graphic>();
}

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on && hasSelection_) {
        // A widget that cannot be used should not keep the focus highlight's pressed state.
        isPointerDown_ = false;
    }
    refreshLook();
}

// The widget's own switch is not enough: with interactable_ on, it still reads as disabled while
// inactive or while a canvas group forbids interaction.
bool Selectable::isInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::AllowsInteraction(gameObject());
}

// The order of the tests is the priority. A selected widget under the pointer reads Selected, a
// press or running flash hides both, and Disabled hides the flags without clearing them.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!isInteractable()) return SelectionState::Disabled;
    if (isPointerDown_ || pressedFlashLeft_ > 0.0f) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

const char* Selectable::StateName(SelectionState state) {
    switch (state) {
        case SelectionState::Highlighted: return "Highlighted";
        case SelectionState::Pressed: return "Pressed";
        case SelectionState::Selected: return "Selected";
        case SelectionState::Disabled: return "Disabled";
        default: return "Normal";
    }
}

void Selectable::refreshLook() {
    SelectionState state = currentSelectionState();
    // shownState_ is written before the event goes out, so a listener that leads back here with
    // the same state does not raise it again. Widgets without a graphic still report their
    // changes.
    if (state != shownState_) {
        shownState_ = state;
        stateChanged.invoke(state);
    }
    Graphic* g = targetGraphic();
    if (!g) return;
    if (transition == Transition::ColorTint) {
        Color c = colors.normalColor;
        switch (state) {
            case SelectionState::Highlighted: c = colors.highlightedColor; break;
            case SelectionState::Pressed: c = colors.pressedColor; break;
            case SelectionState::Selected: c = colors.selectedColor; break;
            case SelectionState::Disabled: c = colors.disabledColor; break;
            default: break;
        }
        // Applied on each call, not just on a state change, so edits to colors show at the next
        // refresh.
        g->setStateTint(scaled(c, colors.colorMultiplier));
    } else if (transition == Transition::SpriteSwap) {
        if (auto* img = dynamic_cast<Image*>(g)) {
            std::string s;
            switch (state) {
                case SelectionState::Highlighted: s = spriteState.highlightedSprite; break;
                case SelectionState::Pressed: s = spriteState.pressedSprite; break;
                case SelectionState::Selected: s = spriteState.selectedSprite; break;
                case SelectionState::Disabled: s = spriteState.disabledSprite; break;
                default: break;
            }
            img->setOverrideSprite(s);
        }
    }
}

void Selectable::flashPressed(float seconds) {
    // Replaces the time left from an earlier flash instead of adding to it, and leaves
    // isPointerDown_ alone.
    pressedFlashLeft_ = seconds;
    refreshLook();
}

void Selectable::lateUpdate() {
    // A flash of 0.5 s with frames of 0.2 s leaves 0.3, then 0.1, then 0, where max() stops it
    // going negative and the refresh below can drop Pressed.
    if (pressedFlashLeft_ > 0.0f) pressedFlashLeft_ = std::max(0.0f, pressedFlashLeft_ - Time::unscaledDeltaTime());
    refreshLook();  // canvas groups may have changed interactability
}

void Selectable::select() {
    EventSystem* es = EventSystem::current();
    if (!es) {
        // The flag is shared by all instances, so the warning appears once per run and names only
        // the first widget that hit it.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::warningf("Selectable: cannot select {}: no EventSystem is enabled", gameObject().name());
        }
        return;
    }
    es->setSelectedGameObject(&gameObject(), SelectionSource::Code);
}

Selectable* Selectable::findSelectable(Vector2 dir) const {
    auto* own = gameObject().getComponent<RectTransform>();
    if (!own) return nullptr;
    std::vector<Selectable*> candidates;
    std::vector<Rect> rects;
    for (Selectable* s : AllSelectables()) {
        // Mode None also takes a widget out of the search as a destination, not only as a starting
        // point.
        if (s == this || !s->isInteractable() || s->navigation.mode == Navigation::Mode::None) continue;
        auto* rt = s->gameObject().getComponent<RectTransform>();
        if (!rt) continue;
        // Both lists grow together, so the index found in rects also names the widget in
        // candidates; a negative index means no match.
        candidates.push_back(s);
        rects.push_back(rt->screenRect());
    }
    int i = NavigationMath::FindInDirection(own->screenRect(), dir.normalized(), rects);
    return i >= 0 ? candidates[static_cast<size_t>(i)] : nullptr;
}

// Explicit mode never falls back to the search: an unset or non-interactable target means no move.
// allowedByMode is read only for the remaining modes.
Selectable* Selectable::navigateExplicitOr(const Ref<Selectable>& target, Vector2 dir, bool allowedByMode) const {
    switch (navigation.mode) {
        case Navigation::Mode::None: return nullptr;
        case Navigation::Mode::Explicit: {
            Selectable* t = target.get();
            return t && t->isInteractable() ? t : nullptr;
        }
        default: return allowedByMode ? findSelectable(dir) : nullptr;
    }
}

Selectable* Selectable::findSelectableOnUp() const {
    // Horizontal mode blocks up and down, as Vertical mode blocks left and right further below.
    return navigateExplicitOr(navigation.selectOnUp, Vector2::up(), navigation.mode != Navigation::Mode::Horizontal);
}
Selectable* Selectable::findSelectableOnDown() const {
    return navigateExplicitOr(navigation.selectOnDown, Vector2::down(), navigation.mode != Navigation::Mode::Horizontal);
}
Selectable* Selectable::findSelectableOnLeft() const {
    return navigateExplicitOr(navigation.selectOnLeft, Vector2::left(), navigation.mode != Navigation::Mode::Vertical);
}
Selectable* Selectable::findSelectableOnRight() const {
    return navigateExplicitOr(navigation.selectOnRight, Vector2::right(), navigation.mode != Navigation::Mode::Vertical);
}

void Selectable::onMove(AxisEventData& e) {
    Selectable* next = nullptr;
    switch (e.moveDir) {
        case MoveDirection::Up: next = findSelectableOnUp(); break;
        case MoveDirection::Down: next = findSelectableOnDown(); break;
        case MoveDirection::Left: next = findSelectableOnLeft(); break;
        case MoveDirection::Right: next = findSelectableOnRight(); break;
        default: break;
    }
    // Without a neighbour in that direction, the selection stays where it is.
    if (next && next->isActiveAndEnabled())
        if (EventSystem* es = EventSystem::current()) es->setSelectedGameObject(&next->gameObject(), SelectionSource::Navigation);
}

void Selectable::onPointerEnter(PointerEventData&) {
    // Recorded even while the widget is not interactable, so it can turn Highlighted without a new
    // enter event once interaction returns.
    isPointerInside_ = true;
    refreshLook();
}

void Selectable::onPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    refreshLook();
}

void Selectable::onPointerDown(PointerEventData&) {
    if (!isInteractable()) return;
    // With mode None the press still shows, but the widget does not ask for the selection.
    if (navigation.mode != Navigation::Mode::None)
        if (EventSystem* es = EventSystem::current()) es->setSelectedGameObject(&gameObject(), SelectionSource::Pointer);
    isPointerDown_ = true;
    refreshLook();
}

void Selectable::onPointerUp(PointerEventData&) {
    // Not guarded by isInteractable(): a widget disabled in mid-press must still drop the flag, or
    // it would read Pressed once usable again.
    isPointerDown_ = false;
    refreshLook();
}

void Selectable::onSelect(SelectEventData&) {
    hasSelection_ = true;
    refreshLook();
}

void Selectable::onDeselect(SelectEventData&) {
    // With the pointer still inside and no press, the state falls back to Highlighted, not Normal.
    hasSelection_ = false;
    refreshLook();
}
