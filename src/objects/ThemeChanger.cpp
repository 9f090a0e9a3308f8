/*
 * Keeps a list of the theme changers that are awake and repaints them all when the world changes.
 * awake adds a changer, start gives it its first colours and onDestroy removes it; selection
 * changes repaint only the changer concerned.
 */
#include "objects/ThemeChanger.h"

#include <algorithm>

#include "objects/ThemeSetting.h"
#include "platform/core/Log.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "shell/EventListeners.h"

namespace {
// Created on first use, so it exists however early a changer asks for it.
std::vector<ThemeChanger*>& live() {
    static std::vector<ThemeChanger*> list;
    return list;
}
}  // namespace

const std::vector<ThemeChanger*>& ThemeChanger::ThemeChangers() { return live(); }

void ThemeChanger::Register() { EventListeners::receivers().ThemeChanger_WorldThemeChanged = &ThemeChanger::WorldThemeChanged; }

void ThemeChanger::WorldThemeChanged(int worldNo) {
    if (worldNo < 1 || worldNo > 3) {
        Log::warningf("ThemeChanger.WorldThemeChanged: world {} has no colours; the theme stays world {}", worldNo, WorldNo);
        return;
    }
    WorldNo = worldNo;
    const auto changers = live();  // repainting never adds or removes, but stay safe
    for (ThemeChanger* c : changers) c->changeTheme();
}

void ThemeChanger::awake() {
    live().push_back(this);
    isSelected_ = false;
}

void ThemeChanger::start() { changeTheme(); }

void ThemeChanger::onDestroy() {
    // Must run before the object goes, since the list holds bare pointers that WorldThemeChanged
    // calls through.
    auto& l = live();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void ThemeChanger::OnSelect() {
    isSelected_ = true;
    changeTheme();
}

void ThemeChanger::OnDeselect() {
    if (forceSelected_) return;
    isSelected_ = false;
    changeTheme();
}

void ThemeChanger::setAsSelected(bool val) {
    // Sets both flags, so unpinning also drops the highlight, even on a widget that still has the
    // focus.
    forceSelected_ = isSelected_ = val;
    changeTheme();
}

void ThemeChanger::changeTheme() {
    const ThemeSetting& theme = themeSetting ? *themeSetting : ThemeSetting::Shipped();
    const Color* background = theme.background(WorldNo, isSelected_);
    const Color* text = theme.text(WorldNo, isSelected_);
    // Both colours are needed before anything is painted, so a widget never ends up half
    // recoloured.
    if (!background || !text) return;
    if (Image* img = imgBackground.get()) img->color = *background;
    for (const Ref<Text>& t : texts)
        if (Text* label = t.get()) label->color = *text;
}
