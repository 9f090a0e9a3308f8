/*
 * Turns a frame of input into handler calls on widgets. process() updates layouts, sends
 * navigation to the selected object, then runs the pointers through hover, press, drag and
 * release, and finally drops pointers that ended. A PointerState carries what a pointer entered,
 * pressed and may drag from frame to frame, while the selection is shared by navigation and
 * presses. Enabled systems sit in one list whose newest usable entry is current.
 */
#include "platform/widgets/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/ExecuteEvents.h"
#include "platform/widgets/Graphic.h"

namespace {

// Raw pointers in enabling order, newest last. onDisable and the destructor both remove the entry,
// so none outlives its system.
std::vector<EventSystem*>& enabledSystems() {
    static std::vector<EventSystem*> list;
    return list;
}

/// Dead zone of the navigation axes.
constexpr float MOVE_DEAD_ZONE = 0.5f;

// The larger axis decides and a tie goes to the horizontal: (0.6, 0.6) is Right, (0.6, 0.8) is Up.
// A value of exactly 0.5 still counts as no move.
MoveDirection directionOf(Vector2 move) {
    if (std::fabs(move.x) >= std::fabs(move.y)) {
        if (move.x > MOVE_DEAD_ZONE) return MoveDirection::Right;
        if (move.x < -MOVE_DEAD_ZONE) return MoveDirection::Left;
    }
    if (move.y > MOVE_DEAD_ZONE) return MoveDirection::Up;
    if (move.y < -MOVE_DEAD_ZONE) return MoveDirection::Down;
    if (move.x > MOVE_DEAD_ZONE) return MoveDirection::Right;
    if (move.x < -MOVE_DEAD_ZONE) return MoveDirection::Left;
    return MoveDirection::None;
}

}  // namespace

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() {
    auto& list = enabledSystems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void EventSystem::onEnable() {
    auto& list = enabledSystems();
    // Removing first keeps the list free of duplicates and moves a re-enabled system to the end,
    // where current() looks first.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
}

void EventSystem::onDisable() {
    auto& list = enabledSystems();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Pressed widgets must not stay pressed while nobody routes their release.
    for (PointerState& s : pointers_) {
        if (GameObject* e = s.enter.get()) {
            PointerEventData d = eventData(s, {});
            ExecuteEvents::Execute<PointerExitHandler>(e, [&](PointerExitHandler& h) { h.onPointerExit(d); });
        }
        // With nothing under the pointer no click can follow: the pressed object gets its up event
        // and a running drag its end.
        if (s.down) releasePointer(s, nullptr);
    }
    pointers_.clear();
}

EventSystem* EventSystem::current() {
    auto& list = enabledSystems();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->isDestroyed() && (*it)->isActiveAndEnabled()) return *it;
    return nullptr;
}

// Selecting the object that is already selected sends no events. Handlers of onDeselect still see
// the old object as selected, those of onSelect the new one.
void EventSystem::setSelectedGameObject(GameObject* obj, SelectionSource source) {
    if (selecting_) {
        Log::warning("EventSystem: a selection was requested while another selection change was running; ignored");
        return;
    }
    if (obj == selected_.get()) return;
    selecting_ = true;
    SelectEventData e{source};
    if (GameObject* old = selected_.get())
        ExecuteEvents::Execute<DeselectHandler>(old, [&](DeselectHandler& h) { h.onDeselect(e); });
    selected_ = obj;
    if (obj) ExecuteEvents::Execute<SelectHandler>(obj, [&](SelectHandler& h) { h.onSelect(e); });
    selecting_ = false;
}

GameObject* EventSystem::RaycastObject(Vector2 screenPoint) {
    Graphic* g = Canvas::RaycastAll(screenPoint);
    return g ? &g->gameObject() : nullptr;
}

// Casts again at the pointer's last processed position, so widgets that moved since then count
// where they are now. An unknown id gives false.
bool EventSystem::isPointerOverGameObject(int pointerId) const {
    for (const PointerState& s : pointers_)
        if (s.id == pointerId) return RaycastObject(s.position) != nullptr;
    return false;
}

// Adds a state for an unknown id. The reference holds until the list next grows or shrinks.
EventSystem::PointerState& EventSystem::stateFor(int id) {
    for (PointerState& s : pointers_)
        if (s.id == id) return s;
    PointerState s;
    s.id = id;
    pointers_.push_back(s);
    return pointers_.back();
}

// A snapshot: later changes to s don't reach it, so callers build a new one after changing the
// press or drag state.
PointerEventData EventSystem::eventData(const PointerState& s, Vector2 delta) const {
    PointerEventData e;
    e.pointerId = s.id;
    e.position = s.position;
    e.delta = delta;
    e.pressPosition = s.pressPosition;
    e.isTouch = s.isTouch;
    e.dragging = s.dragging;
    e.pointerPress = s.press.get();
    e.pointerDrag = s.drag.get();
    return e;
}

// Compares the nearest enter handlers, not the objects hit, so moving between two children of one
// button sends nothing. A null over just leaves the old object.
void EventSystem::handleEnterExit(PointerState& s, GameObject* over, PointerEventData& e) {
    GameObject* target = ExecuteEvents::GetEventHandler<PointerEnterHandler>(over);
    GameObject* old = s.enter.get();
    if (target == old) return;
    if (old) ExecuteEvents::Execute<PointerExitHandler>(old, [&](PointerExitHandler& h) { h.onPointerExit(e); });
    s.enter = target;
    if (target) ExecuteEvents::Execute<PointerEnterHandler>(target, [&](PointerEnterHandler& h) { h.onPointerEnter(e); });
}

// Sends up, then click, then end of drag, and clears the state last so that the events still name
// the pressed and dragged objects.
void EventSystem::releasePointer(PointerState& s, GameObject* over) {
    PointerEventData e = eventData(s, {});
    GameObject* press = s.press.get();
    if (press) ExecuteEvents::Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
    GameObject* clickTarget = ExecuteEvents::GetEventHandler<PointerClickHandler>(over);
    // The click handler is searched upwards from the release point, so pressing a button's label
    // and releasing over its icon still clicks the button.
    if (press && press == clickTarget && s.eligibleForClick)
        ExecuteEvents::Execute<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.onPointerClick(e); });
    if (s.dragging)
        if (GameObject* d = s.drag.get())
            ExecuteEvents::Execute<EndDragHandler>(d, [&](EndDragHandler& h) { h.onEndDrag(e); });
    s.down = false;
    s.press.reset();
    s.drag.reset();
    s.dragging = false;
    s.eligibleForClick = false;
}

void EventSystem::processPointer(PointerState& s, const WidgetPointer& p) {
    bool fresh = s.isNew;
    s.isNew = false;
    // A new pointer has no earlier position; without this its first delta would be the distance
    // from the origin.
    Vector2 delta = fresh ? Vector2{} : p.position - s.position;
    s.position = p.position;
    s.isTouch = p.isTouch;
    GameObject* over = RaycastObject(p.position);
    PointerEventData e = eventData(s, delta);

    // A finger that went down and up within one frame still taps.
    bool tapInOneFrame = fresh && p.isTouch && !p.down;
    if ((!s.down && p.down) || tapInOneFrame) {
        s.down = true;
        s.pressPosition = p.position;
        e = eventData(s, delta);
        if (p.isTouch) handleEnterExit(s, over, e);
        // Pressing something that cannot be selected takes the focus away.
        GameObject* selectTarget = ExecuteEvents::GetEventHandler<SelectHandler>(over);
        // Runs before the down event, so a widget that selects itself in onPointerDown keeps the
        // selection. Pressing inside the selected object leaves it selected.
        if (selectTarget != selected_.get()) setSelectedGameObject(nullptr, SelectionSource::Pointer);
        GameObject* pressed = ExecuteEvents::ExecuteHierarchy<PointerDownHandler>(
            over, [&](PointerDownHandler& h) { h.onPointerDown(e); });
        // A widget that handles clicks but not presses still has to be remembered, or the release
        // would find nothing to click.
        if (!pressed) pressed = ExecuteEvents::GetEventHandler<PointerClickHandler>(over);
        s.press = pressed;
        s.eligibleForClick = true;
        // Just a candidate: no drag event goes out until the pointer has moved far enough.
        s.drag = ExecuteEvents::GetEventHandler<DragHandler>(over);
        s.dragging = false;
        if (tapInOneFrame) {
            releasePointer(s, over);
            PointerEventData ex = eventData(s, {});
            handleEnterExit(s, nullptr, ex);
        }
        return;
    }
    if (s.down && p.down) {
        if (p.isTouch) handleEnterExit(s, over, e);
        GameObject* drag = s.drag.get();
        // Measured from the press position, not per frame: with a threshold of 10, two steps of 6
        // pixels the same way start the drag on the second.
        if (drag && !s.dragging && (p.position - s.pressPosition).magnitude() >= dragThreshold) {
            s.dragging = true;
            e = eventData(s, delta);
            ExecuteEvents::Execute<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.onBeginDrag(e); });
            if (GameObject* press = s.press.get(); press && press != drag) {
                ExecuteEvents::Execute<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.onPointerUp(e); });
                s.press.reset();
            }
            // Needed even when the pressed object is the dragged one, which keeps its press and
            // would otherwise be clicked on release.
            s.eligibleForClick = false;
        }
        // The frame that begins a drag also sends its first onDrag if the pointer moved in it; a
        // pointer held still sends none.
        if (s.dragging && drag && !(delta == Vector2{})) {
            e = eventData(s, delta);
            ExecuteEvents::Execute<DragHandler>(drag, [&](DragHandler& h) { h.onDrag(e); });
        }
        return;
    }
    if (s.down && !p.down) {
        releasePointer(s, over);
        // A lifted finger hovers over nothing, so it leaves its widget after the up and click
        // events. A mouse stays entered.
        if (p.isTouch) {
            PointerEventData ex = eventData(s, {});
            handleEnterExit(s, nullptr, ex);
        }
        return;
    }
    // Hovering (the mouse without a button).
    if (!p.isTouch) handleEnterExit(s, over, e);
}

void EventSystem::processNavigation(const WidgetInput& input, float dt) {
    MoveDirection dir = directionOf(input.move);
    bool fire = false;
    if (dir == MoveDirection::None) {
        heldDirection_ = MoveDirection::None;
        repeatCount_ = 0;
    } else if (dir != heldDirection_) {
        heldDirection_ = dir;
        repeatTimer_ = repeatDelay;
        repeatCount_ = 0;
        fire = true;
    } else {
        // With a delay of 0.5 and 10 actions per second, a held direction fires at 0, 0.5, 0.6 and
        // 0.7 seconds.
        repeatTimer_ -= dt;
        if (repeatTimer_ <= 0.0f) {
            fire = true;
            ++repeatCount_;
            float interval = inputActionsPerSecond > 0.0f ? 1.0f / inputActionsPerSecond : repeatDelay;
            // Adding the interval keeps the overshoot, so -0.02 becomes 0.08 and the average rate
            // holds. The clamp stops a long frame from building up a backlog of repeats.
            repeatTimer_ = std::max(repeatTimer_ + interval, 0.0f);
        }
    }
    GameObject* sel = selected_.get();
    if (fire && sel) {
        AxisEventData a{dir, input.move};
        ExecuteEvents::Execute<MoveHandler>(sel, [&](MoveHandler& h) { h.onMove(a); });
        return;  // one navigation action per frame
    }
    sel = selected_.get();
    if (!sel) return;
    // Submit wins when both are set in one frame.
    if (input.submit) ExecuteEvents::Execute<SubmitHandler>(sel, [](SubmitHandler& h) { h.onSubmit(); });
    else if (input.cancel) ExecuteEvents::Execute<CancelHandler>(sel, [](CancelHandler& h) { h.onCancel(); });
}

void EventSystem::process(const WidgetInput& input, float unscaledDelta) {
    // Comes first so that the raycasts below hit widgets where this frame's layout puts them.
    Canvas::UpdateAllLayouts();
    if (sendNavigationEvents) processNavigation(input, unscaledDelta);
    for (PointerState& s : pointers_) s.seen = false;
    for (const WidgetPointer& p : input.pointers) {
        PointerState& s = stateFor(p.id);
        processPointer(s, p);
        // Looked up by id again because handlers may have changed the list in the meantime.
        stateFor(p.id).seen = true;
    }
    // Pointers that went away: release what they held and leave what they hovered.
    for (size_t i = 0; i < pointers_.size();) {
        PointerState& s = pointers_[i];
        // Keeps held pointers and a hovering mouse. A lifted finger is dropped, so a later touch
        // with the same id starts as new.
        if (s.seen && (s.down || !s.isTouch)) { ++i; continue; }
        // A pointer that vanished while down is released at its last position, where it can still
        // click.
        if (s.down) releasePointer(s, RaycastObject(s.position));
        if (!s.seen || s.isTouch) {
            PointerEventData e = eventData(s, {});
            handleEnterExit(s, nullptr, e);
        }
        pointers_.erase(pointers_.begin() + static_cast<long>(i));
    }
}

void EventSystem::update() {
    // Systems that are not current stay idle. Unscaled time keeps navigation repeating while game
    // time is paused.
    if (!readPlatformInput || current() != this) return;
    process(WidgetInput::fromPlatformInput(inputModule), Time::unscaledDeltaTime());
}
