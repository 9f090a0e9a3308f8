/*
 * Fires onClick for clicks, presses from code and submits while the button is active and
 * interactable; a submit also flashes it.
 */
#include "platform/widgets/Button.h"

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

void Button::onPointerClick(PointerEventData&) { press(); }

void Button::onSubmit() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    flashPressed();
    onClick.invoke();
}
