#pragma once
// The main menu, the scene "Main": the title, Play (which opens the level
// select at the last played world), Settings, Achievements, Credits and Quit,
// and the windows they open. It hands the worlds' unlock levels to the
// catalogue, builds every world's level grid from the stored progress, picks
// the music of the world shown and answers language changes. Back with no
// window open asks whether to quit.
#include <functional>
#include <set>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class Button;
class ControlsWindow;
class CreditsWindow;
class GameObject;
class LanguageWindow;
class LevelLandscapeWindow;
class ResolutionWindow;
class Scene;
class SettingsPanel;
class Text;

class MenuController : public Component {
public:
    static constexpr const char* SCENE_NAME = "Main";
    static inline MenuController* Instance = nullptr;

    /// Seconds after the menu opens before the level select opens for a world just unlocked,
    /// and before that world's tab is pressed.
    static constexpr float NEW_WORLD_OPEN_DELAY = 1.0f;
    static constexpr float NEW_WORLD_TAB_DELAY = 2.0f;
    static constexpr int FOCUS_FRAMES = 4;

    /// Opens the achievements view; the services layer may put its own window here.
    /// Unset: the platform's achievements view (AchievementManager).
    static inline std::function<void()> OpenAchievements;

    Ref<GameObject> homeUI;
    Ref<Text> txtLogo;
    Ref<Button> btnPlay, btnSettings, btnAchievements, btnCredits, btnQuit;
    Ref<LevelLandscapeWindow> levelSelect;
    Ref<SettingsPanel> settings;
    Ref<LanguageWindow> language;
    Ref<ResolutionWindow> resolution;
    Ref<CreditsWindow> credits;
    Ref<ControlsWindow> controls;

    /// The world shown (1..3); starts as the last played world.
    int currentWorld = 1;

    /// Builds the main menu into the scene being made (a scene factory).
    static void BuildScene(Scene& scene);

    void start() override;
    void onEnable() override;
    void onDestroy() override;

    /// Rebuilds every world's level grid from the stored progress.
    void resetLevelList();
    /// Shows world worldNo: its music and colours.
    void openWorld(int worldNo);
    static void ShowLevelLandscapeWindow();
    void openSettings();
    void openCredits();
    void askToQuit();
    /// The newer-version notice: with a store page set, a Download button that opens it
    /// (and the notice stays); without one, no button.
    static void ShowUpdateNotice();
    /// Fan-out receiver: re-labels the menu and its windows.
    static void OnLanguageChanged(const std::string& language);
    /// Re-labels the title screen's buttons.
    void updateLabels();

private:
    static inline std::set<int> _WorldVisited;
};
