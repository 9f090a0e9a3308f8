#pragma once
// Reports the start and the end of a drag on a scroll view to listeners bound in the scene.
#include "platform/core/Component.h"
#include "platform/widgets/EventHandlers.h"
#include "platform/widgets/WidgetEvent.h"

class ScrollDrag : public Component, public BeginDragHandler, public EndDragHandler {
public:
    WidgetEvent<> eventBeginDrag;
    WidgetEvent<> eventEndDrag;

    void onBeginDrag(PointerEventData&) override { eventBeginDrag.invoke(); }
    void onEndDrag(PointerEventData&) override { eventEndDrag.invoke(); }
};
