#pragma once
// Tells a listener when its button is selected, and whether the selection came
// from a pointer or a finger (true) or from pad or keyboard navigation (false),
// so lists can scroll to what the player moved to without fighting a drag.
#include <functional>

#include "platform/widgets/EventHandlers.h"
#include "platform/core/Component.h"

class ButtonEvents : public Component, public SelectHandler, public PointerEnterHandler {
public:
    std::function<void(GameObject&, bool mouseHover)> onButtonSelected;
    /// Whether the device plays by touch (set by the platform; default: not).
    static inline bool IsTouchDevice = false;

    void onSelect(SelectEventData& e) override;
    void onPointerEnter(PointerEventData& e) override;
};
