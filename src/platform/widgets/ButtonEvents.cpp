#include "platform/widgets/ButtonEvents.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"

void ButtonEvents::onSelect(SelectEventData&) {
    if (!onButtonSelected) return;
    onButtonSelected(gameObject(), IsTouchDevice && !Input::touches().empty());
}

void ButtonEvents::onPointerEnter(PointerEventData& e) {
    if (!onButtonSelected) return;
    // A pointer that did not move (the list scrolled under it) is no choice of the player's.
    if (e.delta.x != 0.0f || e.delta.y != 0.0f || IsTouchDevice) onButtonSelected(gameObject(), true);
}
