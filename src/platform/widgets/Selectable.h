#pragma once
// Base of the widgets the player can select and press (buttons, toggles).
// It tracks hover, press and selection, shows the look of its state on its
// target graphic (a colour tint, or a sprite swap on an Image), and answers
// navigation moves with the selectable to go to.
//
// A selectable is interactable when its flag is set and every canvas group
// above allows interaction; otherwise it shows the disabled look, ignores
// clicks and is skipped by automatic navigation.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/widgets/EventHandlers.h"
#include "platform/widgets/Navigation.h"
#include "platform/widgets/WidgetEvent.h"

class Graphic;
class RectTransform;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

/// Sprites shown by a sprite-swap transition ("" keeps the image's own sprite).
struct SpriteState {
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string selectedSprite;
    std::string disabledSprite;
};

class Selectable : public Component,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler,
                   public MoveHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Selectable();
    ~Selectable() override;

    Navigation navigation;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;

    /// The graphic whose look follows the state (default: the Graphic on this object).
    void setTargetGraphic(Graphic* g);
    Graphic* targetGraphic() const;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    /// The flag and every canvas group above allow interaction, and the component is active.
    bool isInteractable() const;

    SelectionState currentSelectionState() const;
    /// "Normal", "Highlighted", "Pressed", "Selected" or "Disabled".
    static const char* StateName(SelectionState state);
    /// Fires when the shown state changes (to drive animated looks).
    WidgetEvent<SelectionState> stateChanged;
    bool isSelected() const { return hasSelection_; }
    bool isPressed() const { return isPointerDown_; }

    /// Makes this the event system's selected object.
    void select();

    /// The selectable navigation goes to from here in a direction; nullptr when none.
    Selectable* findSelectableOnUp() const;
    Selectable* findSelectableOnDown() const;
    Selectable* findSelectableOnLeft() const;
    Selectable* findSelectableOnRight() const;
    /// Nearest interactable selectable in direction dir (screen space, y up), automatic rule.
    Selectable* findSelectable(Vector2 dir) const;

    /// Every enabled selectable on an active object, in the order they were enabled.
    static std::vector<Selectable*> AllSelectables();

    // Events from the event system.
    void onPointerEnter(PointerEventData& e) override;
    void onPointerExit(PointerEventData& e) override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;
    void onSelect(SelectEventData& e) override;
    void onDeselect(SelectEventData& e) override;
    void onMove(AxisEventData& e) override;

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

protected:
    /// Re-applies the state's look (called on every state change and each frame).
    void refreshLook();
    /// A short pressed look after a submit from keyboard or pad, seconds of real time.
    void flashPressed(float seconds = 0.1f);

private:
    Selectable* navigateExplicitOr(const Ref<Selectable>& target, Vector2 dir, bool allowedByMode) const;

    Ref<Graphic> targetGraphic_;
    bool interactable_ = true;
    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;
    float pressedFlashLeft_ = 0.0f;
    SelectionState shownState_ = SelectionState::Normal;
};
