#pragma once
// The level select: the world tabs, each world's scrolling grid of tiers and
// level buttons, and the details of the chosen level (its name, best time,
// stars, and Play or why it is still locked). Moving onto a level shows its
// details; pressing it plays it. Back from a level moves to the world tab,
// back from the tab closes the window.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "ui/MenuWindow.h"

class Button;
class CanvasGroup;
class GameObject;
class ScrollRect;
class StarShape;
class Text;
class WorldInfo;

/// One world's tab and grid.
struct WorldSetting {
    int worldNo = 0;
    const WorldInfo* info = nullptr;
    Ref<Button> btnShow;
    Ref<GameObject> worldCanvas;  ///< the grid's viewport, shown only for the world shown
    Ref<GameObject> levelsHolder;  ///< the grid's content
    Ref<ScrollRect> scrollRect;
    /// Levels of the world: the catalogue's count (the tiers may name more).
    int getTotalLevels() const;
};

class LevelLandscapeWindow : public MenuWindow {
public:
    static inline LevelLandscapeWindow* Instance = nullptr;

    /// Seconds the grid takes to scroll to the level moved to (InOutCubic).
    static constexpr float SCROLL_TIME = 0.2f;
    /// On touch, a second tap within this many seconds of the first only selects (s).
    static constexpr float TOUCH_PLAY_GUARD = 0.4f;

    /// Whether a build index can be played (its level scene can be built); unset: all can.
    static inline std::function<bool(int)> LevelAvailable;

    std::vector<WorldSetting> worldSettings;
    Ref<Button> btnClose, btnPlay;
    /// The tab of the world after the shipped ones: it only says that world is coming.
    Ref<Button> btnLevel4;
    Ref<CanvasGroup> cgPlay;
    Ref<Text> txtTitle, txtTime, txtExtraInfo, txtBottomText;
    Ref<StarShape> imgStar[3], imgStarOutline[3];

    int currentWorldNo = 1;
    int currentLevelNo = 1;
    int currentLevelBuildIndex = -1;
    bool lastWorldIsHighlighted = false;

    /// Builds the window under canvas (hidden).
    static LevelLandscapeWindow* Build(GameObject* canvas);

    void show() override;
    void hide(bool clearClosedForThis = false) override;
    void updateInfo() override;
    /// Rebuilds every world's grid from the stored progress.
    void resetLevelList();
    void worldSelected(int worldNo);
    void levelSelected(int levelNo, bool mouseHover);
    /// A level button was pressed: play it when it is open.
    void levelPressed(int levelNo);
    void play();
    /// Where the grid scrolls for level L of a world of N levels (1 = top, 0 = bottom).
    static float ScrollTargetFor(int levelNo, int totalLevels);
    /// The unlock text under the grid of a world.
    static std::string UnlockText(int worldNo, int unlockedCount, int totalLevels, int unlocksAt);
    /// The details' note for a locked level ("" when it is open).
    static std::string LockedReason(int levelNo, int unlockedCount);

    void onDestroy() override;

protected:
    Selectable* focusTarget() override;
    void back() override;

private:
    void reset();
    void scrollTo(int levelNo);
    void showWorld(int worldNo);
    std::map<int, int> lastSelectedLevel_;
    float levelSelectedAt_ = -1.0f;
    bool levelSelectedViaTouch_ = false;
};
