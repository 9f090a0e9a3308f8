#pragma once
// One tier of a world's level grid: a "Tier: N" header and the tier's level
// buttons, five to a row, coloured by their state (locked, open, completed
// with one to three stars). The statics hold the grid of the world being
// built, so pad and keyboard navigation can be wired across tiers, and the
// tier labels for a language change.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

class Button;
class GameObject;
class Selectable;
class Text;

class LevelByBlock {
public:
    static constexpr int COLUMNS = 5;
    /// The name of a locked level's padlock, a child of its button.
    static constexpr const char* LOCK_ICON = "Lock";
    // Grid cells and the tier header, canvas units.
    static constexpr float CELL = 96.0f;
    static constexpr float SPACING = 18.0f;
    static constexpr float HEADER = 44.0f;
    /// Width the five columns take.
    static constexpr float GRID_WIDTH = COLUMNS * CELL + (COLUMNS - 1) * SPACING;

    /// Six colours per world.
    struct BlockColors {
        Color clrCostLine, clrLocked, clrUnlocked, clrCompleted, clrStar, clrNoStar;
    };
    static const BlockColors& ColorsOfWorld(int worldNo);

    /// How a level button looks.
    enum class Look { Locked, Open, Completed };
    /// Locked when above the unlocked count, completed with stars ≥ 1.
    static Look LookOf(int levelNo, int unlockedCount, int stars);
    /// "01" … "09", then "10", "11" …
    static std::string LevelLabel(int levelNo);
    /// Level number read back from a button's name; 0 when it is not a level button.
    static int LevelNoOf(const GameObject& button);

    /// Starts the grid of a world of totalLevel levels.
    static void InitButtonNavigation(int totalLevel);
    /// Builds the header and the buttons of levels levelStart+1 … levelEnd at top (units from
    /// content's top) under content; returns the height used. onClick / onSelect get the level number.
    static float addEverything(GameObject* content, float contentHeight, float top, int world, int tier, int levelStart,
                               int levelEnd, const std::function<void(int)>& onClick,
                               const std::function<void(int, bool)>& onSelect);
    /// Height of a tier of count levels.
    static float HeightOf(int count);
    /// Wires up, down, left and right between the world's buttons: left of the first column is
    /// the world tab, down from the last row is below (the close button).
    static void FinalizeButtonNavigation(int worldNo, Selectable* worldTab, Selectable* below);
    /// The button of level 1 of a world (nullptr before its grid is built).
    static Button* FirstButtonOf(int worldNo);
    static Button* ButtonOf(int worldNo, int levelNo);
    static void RemoveTxtCostTiers();
    static void OnLanguageChanged(const std::string& language);

private:
    static inline std::vector<Ref<Button>> _BtnArr;  ///< the world being built, in level order
    static inline std::map<int, std::vector<Ref<Button>>> _ButtonsOfWorld;
    static inline std::vector<std::pair<Ref<Text>, int>> _TxtCostTiers;
};
