#pragma once
// A pressable widget: a click (pointer or touch released over it) or a submit
// while it is selected invokes onClick, unless it is not interactable.
#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetEvent.h"

class Button : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    WidgetEvent<> onClick;

    /// Presses the button from code (same checks as a click).
    void press();

    void onPointerClick(PointerEventData& e) override;
    void onSubmit() override;
};
