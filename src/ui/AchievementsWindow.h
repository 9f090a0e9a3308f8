#pragma once
// The game's own achievements screen: every achievement in a scrolling list,
// each row with an icon drawn from shapes (steps for a tier, a star for a
// star milestone, three stars for a world's stars), its name, what earns it
// and whether it is earned, in words and in the icon (filled or outlined), so
// the state never rests on colour alone. Rows take focus one by one (arrows,
// d-pad), the list follows the focus, a drag or a flick scrolls it; Close,
// Esc or B closes it. Texts come through the term lookup each time it opens
// (the language cannot change while it is open).
//
// It is the local game services' achievements screen: Open() is the
// achievements button (it goes through the achievement manager, which signs
// in first), and the services show this window with the earned state they
// keep.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "shell/AchievementType.h"

class AnimatedPanel;
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Selectable;
class StarShape;
class Text;

class AchievementsWindow : public Component {
public:
    /// Over the level's windows (500), under the dialogs (1000).
    static constexpr int SORTING_ORDER = 600;
    /// Height of one row, canvas units.
    static constexpr float ROW_HEIGHT = 88.0f;
    /// Frames after the in-animation before the first row is focused again.
    static constexpr int FOCUS_FRAMES = 4;

    struct Row {
        AchievementType type = AchievementType::World1Tier1;
        std::string id;
        Ref<Button> button;
        Ref<Text> txtName, txtDetail, txtState;
        /// The icon's shapes: lit when earned, outlined or dim when not.
        std::vector<Ref<StarShape>> stars;
        std::vector<Ref<Image>> steps;
        bool earned = false;
    };

    static inline Ref<AchievementsWindow> Instance;

    Ref<AnimatedPanel> uiElmAchievements;
    Ref<GameObject> dim;
    Ref<Text> txtTitle, txtCount;
    Ref<ScrollRect> scroll;
    Ref<RectTransform> content;
    Ref<Image> imgScrollThumb;
    Ref<Button> btnClose;
    std::vector<Row> rows;

    /// The achievements button: asks the achievement manager to show the
    /// screen (the first press may only sign in; a later one opens it).
    static void Open();
    /// The screen the local game services show: the window with the earned state, closed when it has gone.
    static void ShowScreen(std::function<bool(const std::string& id)> isEarned, std::function<void()> closed);
    /// Builds the window on a canvas of its own that lives for the whole run.
    static AchievementsWindow* Build();
    static bool IsOpen();

    void show(std::function<bool(const std::string& id)> isEarned, std::function<void()> closed);
    void hide();
    /// The rows' texts and looks from the current language and earned state.
    void refresh();
    /// Scrolls so that row i is wholly in view.
    void scrollToRow(std::size_t i);

    void update() override;
    void onDestroy() override;

private:
    void onOutFinished();
    /// Closed at once, the back-button stack left alone (a scene load has emptied it).
    void closeForSceneLoad();
    int sceneLoadedListener_ = -1;
    void updateThumb();

    std::function<bool(const std::string&)> isEarned_;
    std::function<void()> closed_;
    Ref<Selectable> opener_;
    Ref<Selectable> lastFocused_;
    bool open_ = false;
};
