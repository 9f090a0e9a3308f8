#pragma once
// Pointer, drag and selection events the event system sends to components.
// A component takes part by also deriving from the handler interfaces it needs;
// the event system finds handlers on the object under the pointer or, walking
// up the parents, the nearest object that has one. Every component of that
// object that implements the interface receives the event, in component order.
#include <vector>

#include "platform/core/Math.h"

class GameObject;

struct PointerEventData {
    int pointerId = 0;          ///< the finger id; HOVER_POINTER_ID for the mouse without a button
    Vector2 position;           ///< screen pixels, y up
    Vector2 delta;              ///< pixels moved since the last frame
    Vector2 pressPosition;      ///< where the pointer went down
    bool isTouch = false;       ///< a finger (or the mouse acting as one), not a hover
    bool dragging = false;
    GameObject* pointerPress = nullptr;  ///< object that received the press
    GameObject* pointerDrag = nullptr;   ///< object receiving the drag
};

inline constexpr int HOVER_POINTER_ID = -1;

/// How a selection came about.
enum class SelectionSource { Code = 0, Pointer = 1, Navigation = 2 };

struct SelectEventData {
    SelectionSource source = SelectionSource::Code;
};

enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

struct AxisEventData {
    MoveDirection moveDir = MoveDirection::None;
    Vector2 moveVector;
};

struct PointerEnterHandler { virtual ~PointerEnterHandler() = default; virtual void onPointerEnter(PointerEventData& e) = 0; };
struct PointerExitHandler { virtual ~PointerExitHandler() = default; virtual void onPointerExit(PointerEventData& e) = 0; };
struct PointerDownHandler { virtual ~PointerDownHandler() = default; virtual void onPointerDown(PointerEventData& e) = 0; };
struct PointerUpHandler { virtual ~PointerUpHandler() = default; virtual void onPointerUp(PointerEventData& e) = 0; };
struct PointerClickHandler { virtual ~PointerClickHandler() = default; virtual void onPointerClick(PointerEventData& e) = 0; };
struct BeginDragHandler { virtual ~BeginDragHandler() = default; virtual void onBeginDrag(PointerEventData& e) = 0; };
struct DragHandler { virtual ~DragHandler() = default; virtual void onDrag(PointerEventData& e) = 0; };
struct EndDragHandler { virtual ~EndDragHandler() = default; virtual void onEndDrag(PointerEventData& e) = 0; };
struct SelectHandler { virtual ~SelectHandler() = default; virtual void onSelect(SelectEventData& e) = 0; };
struct DeselectHandler { virtual ~DeselectHandler() = default; virtual void onDeselect(SelectEventData& e) = 0; };
struct MoveHandler { virtual ~MoveHandler() = default; virtual void onMove(AxisEventData& e) = 0; };
struct SubmitHandler { virtual ~SubmitHandler() = default; virtual void onSubmit() = 0; };
struct CancelHandler { virtual ~CancelHandler() = default; virtual void onCancel() = 0; };
