#pragma once
// An on/off widget: a click or submit flips isOn (unless its group forbids
// switching the last one off) and calls onValueChanged with the new value.
// The check graphic is shown while on.
#include "platform/core/Object.h"
#include "platform/widgets/Selectable.h"
#include "platform/widgets/WidgetEvent.h"

class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler, public SubmitHandler {
public:
    ~Toggle() override;

    WidgetEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    /// Sets the value and calls onValueChanged when it changed.
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    /// Shown while on (usually a check mark); may be none.
    void setGraphic(Graphic* g);
    void setGroup(ToggleGroup* group);
    ToggleGroup* group() const;

    void onPointerClick(PointerEventData& e) override;
    void onSubmit() override;
    void onEnable() override;

private:
    void set(bool on, bool notify);
    void flip();
    void showGraphic();

    bool isOn_ = false;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
};

/// Keeps at most one of its toggles on.
class ToggleGroup : public Component {
public:
    /// Whether the on toggle may be switched off, leaving none on.
    bool allowSwitchOff = false;

    /// Called by toggles that join, leave or turn on.
    void registerToggle(Toggle* t);
    void unregisterToggle(Toggle* t);
    void notifyToggleOn(Toggle* t);
    bool anyTogglesOn() const;
    /// Toggles in the group that are on.
    std::vector<Toggle*> activeToggles() const;

private:
    std::vector<Toggle*> toggles_;
};
