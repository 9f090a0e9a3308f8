/*
 * Keeps a toggle's value, its check graphic and its group in step. Value changes go through set,
 * which stores the flag, lets the group switch the others off, updates the graphic and calls the
 * listeners last. The group holds plain pointers, so toggles register and unregister themselves.
 */
#include "platform/widgets/Toggle.h"

#include <algorithm>

#include "platform/widgets/Graphic.h"

// Leaves the group, which would otherwise keep a pointer to a destroyed toggle.
Toggle::~Toggle() {
    if (ToggleGroup* g = group_.get()) g->unregisterToggle(this);
}

void Toggle::setGraphic(Graphic* g) {
    graphic_ = g;
    showGraphic();
}

// The old group is left first, so a toggle is in one group at a time; nullptr just leaves. A
// toggle that joins while on switches the others off.
void Toggle::setGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.get()) old->unregisterToggle(this);
    group_ = group;
    if (group) {
        group->registerToggle(this);
        if (isOn_) group->notifyToggleOn(this);
    }
}

ToggleGroup* Toggle::group() const { return group_.get(); }

void Toggle::showGraphic() {
    if (Graphic* g = graphic_.get()) g->setEnabled(isOn_);
}

void Toggle::set(bool on, bool notify) {
    if (isOn_ == on) return;
    isOn_ = on;
    if (on)
        if (ToggleGroup* g = group_.get()) g->notifyToggleOn(this);
    showGraphic();
    if (notify) onValueChanged.invoke(on);
}

void Toggle::setIsOn(bool on) { set(on, true); }
void Toggle::setIsOnWithoutNotify(bool on) { set(on, false); }

// Clicks and submits come through here; setIsOn called from code skips these checks and can leave
// a group with none on.
void Toggle::flip() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    ToggleGroup* g = group_.get();
    if (isOn_ && g && !g->allowSwitchOff) return;  // the last one on stays on
    setIsOn(!isOn_);
}

void Toggle::onPointerClick(PointerEventData&) { flip(); }

void Toggle::onSubmit() {
    flashPressed();
    flip();
}

void Toggle::onEnable() {
    Selectable::onEnable();
    showGraphic();
}

void ToggleGroup::registerToggle(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::unregisterToggle(Toggle* t) { toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), t), toggles_.end()); }

void ToggleGroup::notifyToggleOn(Toggle* on) {
    // Loops over a copy because setIsOn runs listeners, and one that adds or removes a toggle
    // would invalidate the loop.
    for (Toggle* t : std::vector<Toggle*>(toggles_))
        if (t != on && t->isOn()) t->setIsOn(false);
}

bool ToggleGroup::anyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::activeToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : toggles_)
        if (t->isOn()) out.push_back(t);
    return out;
}
