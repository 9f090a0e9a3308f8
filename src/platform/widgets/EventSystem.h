#pragma once
// Routes input to the widgets: the selected object (focus for gamepad and
// keyboard), pointer presses, clicks, hover and drags, navigation moves with
// key repeat, submit and cancel. Lives on an object of the scene (named
// "EventSystem" by convention); the most recently enabled one is current.
//
// Every frame (in its update, before other components' updates) it reads a
// WidgetInput (the platform's, unless readPlatformInput is false) and:
//  - pointers: presses go to the nearest PointerDownHandler above the topmost
//    graphic hit (a press on nothing selectable clears the selection); a
//    release over the pressed object clicks it; moving a pressed pointer more
//    than dragThreshold pixels starts a drag on the nearest drag handler,
//    which cancels the press (a scroll view's drag never clicks a button);
//  - navigation: a move (dead zone 0.5) goes to the selected object's
//    MoveHandler at once, then repeats after repeatDelay every 1/inputActionsPerSecond;
//  - submit and cancel go to the selected object's handlers.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/widgets/EventHandlers.h"
#include "platform/widgets/WidgetInput.h"

class GameObject;

class EventSystem : public Component {
public:
    EventSystem();
    ~EventSystem() override;

    /// Pixels a pressed pointer moves before a drag starts.
    float dragThreshold = 10.0f;
    /// Seconds (real time) before a held direction repeats.
    float repeatDelay = 0.5f;
    /// Repeats per second after the delay.
    float inputActionsPerSecond = 10.0f;
    bool sendNavigationEvents = true;
    /// Read Input each frame; tests and drivers turn it off and call process().
    bool readPlatformInput = true;
    /// The fixed keys only, until the game hands navigation to the player's bindings.
    WidgetInputModule inputModule = WidgetInputModule::Standalone;

    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    /// Deselects the old object and selects obj (nullptr clears). Ignored while a selection change is running.
    void setSelectedGameObject(GameObject* obj, SelectionSource source = SelectionSource::Code);
    /// True while setSelectedGameObject is delivering its events.
    bool alreadySelecting() const { return selecting_; }

    /// One frame of input; unscaledDelta in seconds.
    void process(const WidgetInput& input, float unscaledDelta);

    /// The object under a screen point (pixels, y up) that the pointer would hit; nullptr when none.
    static GameObject* RaycastObject(Vector2 screenPoint);
    /// Whether a pointer is over a widget that takes raycasts.
    bool isPointerOverGameObject(int pointerId) const;

    int executionOrder() const override { return -1000; }
    void update() override;
    void onEnable() override;
    void onDisable() override;

private:
    struct PointerState {
        int id = 0;
        bool isTouch = true;
        bool down = false;
        Vector2 position;
        Vector2 pressPosition;
        Ref<GameObject> enter;   ///< object under the pointer that got onPointerEnter
        Ref<GameObject> press;
        Ref<GameObject> drag;
        bool dragging = false;
        bool eligibleForClick = false;
        bool seen = false;
        bool isNew = true;  ///< not processed yet (no previous position)
    };
    PointerState& stateFor(int id);
    void processPointer(PointerState& s, const WidgetPointer& p);
    void releasePointer(PointerState& s, GameObject* over);
    void handleEnterExit(PointerState& s, GameObject* over, PointerEventData& e);
    PointerEventData eventData(const PointerState& s, Vector2 delta) const;
    void processNavigation(const WidgetInput& input, float unscaledDelta);

    Ref<GameObject> selected_;
    bool selecting_ = false;
    std::vector<PointerState> pointers_;
    MoveDirection heldDirection_ = MoveDirection::None;
    float repeatTimer_ = 0.0f;
    int repeatCount_ = 0;
    std::uint64_t enableIndex_ = 0;
};
