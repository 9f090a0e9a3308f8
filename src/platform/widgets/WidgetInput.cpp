/*
 * Merges touches, mouse, keys, pad and the player's bindings into one frame of widget input.
 * Pointers are gathered first, then the move axes, then submit and cancel. Each axis keeps its
 * strongest source instead of adding them up.
 */
#include "platform/widgets/WidgetInput.h"

#include <cmath>
#include <string>

#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/widgets/EventHandlers.h"

WidgetInput WidgetInput::fromPlatformInput(WidgetInputModule module) {
    WidgetInput in;
    bool fingerDown = false;
    for (const Touch& t : Input::touches()) {
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Released this frame: reported at its last position, not down.
            in.pointers.push_back({t.fingerId, t.position, false, true});
            continue;
        }
        in.pointers.push_back({t.fingerId, t.position, true, true});
        fingerDown = true;
    }
    // The mouse hovers; it presses too when it is not already reported as a finger.
    bool mouseDown = !Input::simulateMouseWithTouches() && Input::GetMouseButton(0);
    // The mouse is left out only while a finger is down and the mouse isn't pressing itself. When
    // touches are simulated from the mouse, mouseDown stays false, so a press isn't reported
    // twice.
    if (!fingerDown || mouseDown) in.pointers.push_back({HOVER_POINTER_ID, Input::mousePosition(), mouseDown, false});

    float x = 0.0f, y = 0.0f;
    // Opposite directions held together cancel to 0, which leaves the axis to the stick or a
    // binding.
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetPadButton(PadButton::DpadLeft)) x -= 1.0f;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetPadButton(PadButton::DpadRight)) x += 1.0f;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetPadButton(PadButton::DpadDown)) y -= 1.0f;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetPadButton(PadButton::DpadUp)) y += 1.0f;
    float sx = Input::GetPadAxis(PadAxis::LeftX), sy = Input::GetPadAxis(PadAxis::LeftY);
    // The larger deflection wins and a tie keeps the earlier source: a held right arrow (1) beats
    // a stick at -0.6, while with no key down the stick's -0.6 is used.
    if (std::fabs(sx) > std::fabs(x)) x = sx;
    if (std::fabs(sy) > std::fabs(y)) y = sy;
    // The player's own bindings of the movement actions navigate too.
    static const std::string HORIZONTAL = "Horizontal", VERTICAL = "Vertical", BACK = "Back";
    const bool remapped = module == WidgetInputModule::Remapped;
    if (remapped && InputActions::hasAction(HORIZONTAL)) {
        float ax = InputActions::getAxisRaw(HORIZONTAL);
        if (std::fabs(ax) > std::fabs(x)) x = ax;
    }
    if (remapped && InputActions::hasAction(VERTICAL)) {
        float ay = InputActions::getAxisRaw(VERTICAL);
        if (std::fabs(ay) > std::fabs(y)) y = ay;
    }
    in.move = {x, y};
    // Submit and cancel react to the press itself, so holding the key doesn't repeat them, while
    // the moves above read held keys.
    in.submit = Input::GetKeyDown(KeyCode::Return) || Input::GetPadButtonDown(PadButton::A);
    in.cancel = Input::GetKeyDown(KeyCode::Escape) || Input::GetPadButtonDown(PadButton::B) ||
                (remapped && InputActions::hasAction(BACK) && InputActions::getButtonDown(BACK));
    return in;
}
