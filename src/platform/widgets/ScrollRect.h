#pragma once
// A scroll view: dragging inside the viewport moves the content. The content
// stays inside its bounds (clamped) and keeps gliding after a flick when
// inertia is on. Drags raise beginDragEvent and endDragEvent; every movement raises
// onValueChanged with the normalised position (0 = bottom/left, 1 = top/right).
#include "platform/core/Object.h"
#include "platform/widgets/EventHandlers.h"
#include "platform/widgets/WidgetEvent.h"
#include "platform/core/Component.h"

class RectTransform;

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    enum class MovementType { Unrestricted = 0, Clamped = 1 };

    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Clamped;
    bool inertia = true;
    /// Fraction of the velocity kept after one second of gliding.
    float decelerationRate = 0.135f;

    WidgetEvent<Vector2> onValueChanged;
    WidgetEvent<> beginDragEvent;
    WidgetEvent<> endDragEvent;

    /// The moving content; a child of the viewport.
    void setContent(RectTransform* content);
    RectTransform* content() const;
    /// The visible window; default: this object's rect.
    void setViewport(RectTransform* viewport);
    RectTransform* viewport() const;

    /// 0 = content's bottom edge at the viewport's bottom, 1 = top edges aligned.
    /// Content no taller than the viewport reads 1 (its top is shown).
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float value);
    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float value);

    /// Scrolling speed, canvas units per second.
    Vector2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    void onBeginDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    void onEndDrag(PointerEventData& e) override;
    void lateUpdate() override;
    void onDisable() override;

private:
    /// Moves the content by delta (content's parent units), clamping when needed.
    void moveContent(Vector2 delta);
    /// How far the content may still move: the allowed offset range per axis.
    void bounds(Vector2& minOffset, Vector2& maxOffset) const;
    Vector2 normalizedPosition() const;
    float normalized(int axis) const;
    void setNormalized(int axis, float value);

    Ref<RectTransform> content_;
    Ref<RectTransform> viewport_;
    bool dragging_ = false;
    Vector2 velocity_;
};
