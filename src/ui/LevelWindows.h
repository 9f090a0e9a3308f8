#pragma once
// The windows a level scene holds, built in one go: the dialogs' canvas, the
// canvas of the pause, level-completed and tutorial windows (and, when first
// wanted, the settings) with the dim
// behind them, and the on-screen pause and restart buttons of the heads-up
// display, ready to hand to the level session.
#include <functional>

class GameObject;
class LevelCompletedWindow;
class LevelController;
class PauseWindow;
class TutorialController;

namespace LevelWindows {

/// Drawn over the heads-up display, under the dialogs.
inline constexpr int SORTING_ORDER = 500;
inline constexpr const char* CANVAS = "Windows Canvas";

struct Built {
    GameObject* canvas = nullptr;
    GameObject* modal = nullptr;
    PauseWindow* pause = nullptr;
    LevelCompletedWindow* completed = nullptr;
    TutorialController* tutorial = nullptr;
};

/// Builds the windows' canvas into the scene being made.
Built build();

/// Adds the pause and restart buttons (with their wider touch areas) to the
/// heads-up canvas and hands everything to the level session; also makes sure
/// the dialogs' canvas exists. Call when the level session is created.
void wire(const Built& built, GameObject* hudCanvas, LevelController& session);

}  // namespace LevelWindows
