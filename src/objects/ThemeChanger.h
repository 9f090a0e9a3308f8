#pragma once
// Paints a widget's background image and labels with the current world's
// interface colours, in a normal and a highlighted (selected) variant. Every
// theme changer follows one world number, changed through the world-theme
// event; a changer created later reads it from its first frame.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/widgets/EventHandlers.h"

class Image;
class Text;
struct ThemeSetting;

class ThemeChanger : public Component, public SelectHandler, public DeselectHandler {
public:
    /// Optional: the widget's background.
    Ref<Image> imgBackground;
    /// Labels to colour; entries that are gone are skipped.
    std::vector<Ref<Text>> texts;
    /// The colours; the shipped theme unless set.
    const ThemeSetting* themeSetting = nullptr;

    /// The world whose colours every theme changer shows (1 to 3).
    static inline int WorldNo = 1;
    /// Every live theme changer.
    static const std::vector<ThemeChanger*>& ThemeChangers();

    /// Sets WorldNo and repaints every theme changer. A world outside 1 to 3 is
    /// refused with a warning and changes nothing, so changers made later still
    /// agree with the ones on screen.
    static void WorldThemeChanged(int worldNo);
    /// Fills the world-theme slot of the event fan-out.
    static void Register();

    void awake() override;
    void start() override;
    void onDestroy() override;

    /// Focus notifications (also called by code that moves the focus).
    void onSelect(SelectEventData&) override { OnSelect(); }
    void onDeselect(SelectEventData&) override { OnDeselect(); }
    void OnSelect();
    /// Unless pinned: back to the normal colours.
    void OnDeselect();
    /// Pins (true) or unpins (false) the highlight.
    void setAsSelected(bool val);
    bool isSelected() const { return isSelected_; }

    void changeTheme();

private:
    bool isSelected_ = false;
    bool forceSelected_ = false;
};
