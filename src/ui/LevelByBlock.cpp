/*
 * Builds a world's level grid out of tiers, gives each button its look from the stored progress
 * and links the buttons for pad and keyboard. One grid takes three steps in order:
 * InitButtonNavigation empties the working list, addEverything runs once per tier in ascending
 * level order, and FinalizeButtonNavigation links the whole list and files it under the world's
 * number. ButtonOf then finds buttons by level number, which works only because the list is in
 * level order. Tier headers are kept in a separate list, so a language change can rewrite them
 * without rebuilding the grid.
 */
#include "ui/LevelByBlock.h"

#include <charconv>
#include <cstdio>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ButtonEvents.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/IconShape.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/StarShape.h"
#include "platform/widgets/Text.h"
#include "progress/SceneController.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"

namespace {
/// Prefix of a level button's name; the rest is its label.
constexpr const char* BUTTON_PREFIX = "Level ";
constexpr float STAR = 22.0f;
/// The padlock of a locked level: a little taller than a star, in the labels' dim ink (about 9:1 on the cell).
constexpr float LOCK_SIZE = 30.0f;
constexpr float LABEL_FONT = 36.0f;
constexpr float HEADER_FONT = 24.0f;
/// The number sits in the upper part of the cell, the stars under it (units from the cell's centre).
constexpr float LABEL_Y = -12.0f;
constexpr float STARS_Y = 28.0f;

// Shared by addEverything and OnLanguageChanged, so a header reads the same after a language
// change as when it was built.
std::string tierText(int tier) { return UiTerms::text("Tier") + ": " + std::to_string(tier); }
}  // namespace

// The values in each row follow the field order of BlockColors: header, locked, unlocked,
// completed, star, missing star. Reordering the struct would silently swap colours.
const LevelByBlock::BlockColors& LevelByBlock::ColorsOfWorld(int worldNo) {
    // Completed levels take the world's hue; locked ones sink into the backing.
    static const BlockColors worlds[3] = {
        {{0.45f, 0.75f, 0.8f, 1}, {0.1f, 0.11f, 0.15f, 1}, UiKit::BUTTON, {0.13f, 0.38f, 0.42f, 1}, UiKit::ACCENT,
         {0.34f, 0.36f, 0.44f, 1}},
        {{0.7f, 0.6f, 0.9f, 1}, {0.1f, 0.11f, 0.15f, 1}, UiKit::BUTTON, {0.33f, 0.24f, 0.5f, 1}, UiKit::ACCENT,
         {0.34f, 0.36f, 0.44f, 1}},
        {{0.9f, 0.65f, 0.45f, 1}, {0.1f, 0.11f, 0.15f, 1}, UiKit::BUTTON, {0.5f, 0.28f, 0.15f, 1}, UiKit::ACCENT,
         {0.34f, 0.36f, 0.44f, 1}},
    };
    // A world outside 1 to 3 takes the first world's colours, so the index never leaves the table:
    // world 3 gives 2, world 4 gives 0.
    const int i = worldNo >= 1 && worldNo <= 3 ? worldNo - 1 : 0;
    return worlds[i];
}

// The lock is tested first, so a level above the unlocked count stays Locked whatever stars it
// has. With 7 unlocked, level 8 is Locked and level 7 without stars is Open.
LevelByBlock::Look LevelByBlock::LookOf(int levelNo, int unlockedCount, int stars) {
    if (levelNo > unlockedCount) return Look::Locked;
    return stars >= SceneController::LEVEL_STAT_1_STAR ? Look::Completed : Look::Open;
}

std::string LevelByBlock::LevelLabel(int levelNo) {
    return levelNo <= 9 ? "0" + std::to_string(levelNo) : std::to_string(levelNo);
}

int LevelByBlock::LevelNoOf(const GameObject& button) {
    const std::string& name = button.name();
    const std::string prefix = BUTTON_PREFIX;
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    if (name.rfind(prefix, 0) != 0) return 0;
    int n = 0;
    const char* b = name.data() + prefix.size();
    const char* e = name.data() + name.size();
    const auto r = std::from_chars(b, e, n);
    // The number must reach the end of the name: "Level 07" gives 7, while "Level 7b", a bare
    // prefix, zero or a number too large for an int gives 0.
    return r.ec == std::errc() && r.ptr == e && n > 0 ? n : 0;
}

// Without the clear, the last world's buttons would stay in front and shift every index. A
// negative total counts as 0, because the cast would turn it into a huge size.
void LevelByBlock::InitButtonNavigation(int totalLevel) {
    _BtnArr.clear();
    _BtnArr.reserve(static_cast<std::size_t>(totalLevel > 0 ? totalLevel : 0));
}

// Rounds up to whole rows and counts a gap after the last one: 12 levels take 3 rows, 44 + 3 * 114
// = 386. No levels leave just the header's 44.
float LevelByBlock::HeightOf(int count) {
    const int rows = (count + COLUMNS - 1) / COLUMNS;
    return HEADER + static_cast<float>(rows) * (CELL + SPACING);
}

float LevelByBlock::addEverything(GameObject* content, float contentHeight, float top, int world, int tier,
                                  int levelStart, int levelEnd, const std::function<void(int)>& onClick,
                                  const std::function<void(int, bool)>& onSelect) {
    const BlockColors& colors = ColorsOfWorld(world);
    // Positions under content count from its centre, with y growing downwards, while top counts
    // from its upper edge. For a height of 1000 and top 0 the header's centre lands at -500 + 22 =
    // -478.
    const float toCentre = -contentHeight * 0.5f;
    Text* header = UiKit::makeLabel(content, "Tier " + std::to_string(tier), {0, toCentre + top + HEADER * 0.5f},
                                    {GRID_WIDTH, HEADER - 8}, HEADER_FONT);
    header->text = tierText(tier);
    header->color = colors.clrCostLine;
    // The tier number is stored with the label because the translated text has to be put together
    // again from it.
    _TxtCostTiers.emplace_back(header, tier);

    const int unlocked = SceneController::GetLevelUnlockedInWorld(world);
    for (int level = levelStart + 1; level <= levelEnd; ++level) {
        const int i = level - levelStart - 1;
        const int row = i / COLUMNS, column = i % COLUMNS;
        // The columns are centred on content: the grid is 552 wide, so the first column sits at
        // -276 + 48 = -228 and the fifth at 228.
        const Vector2 at{-GRID_WIDTH * 0.5f + CELL * 0.5f + static_cast<float>(column) * (CELL + SPACING),
                         toCentre + top + HEADER + CELL * 0.5f + static_cast<float>(row) * (CELL + SPACING)};
        const std::string label = LevelLabel(level);
        Button* b = UiKit::makeButton(content, BUTTON_PREFIX + label, label, at, {CELL, CELL});
        if (Text* t = UiKit::buttonLabel(b)) {
            t->fontSize = LABEL_FONT;
            // LABEL_Y counts downwards like the other positions here, but anchoredPosition counts
            // upwards, hence the changed sign.
            if (auto* rt = t->gameObject().getComponent<RectTransform>()) rt->anchoredPosition = {0, -LABEL_Y};
        }
        const int buildIndex = SceneController::GetBuildIndex(world, level);
        // A level without a build index has no stored result to ask for and counts as having no
        // stars.
        const int stars = buildIndex >= 0 ? SceneController::GetLevelCompletionStat(buildIndex) : 0;
        const Look look = LookOf(level, unlocked, stars);
        const Color face = look == Look::Locked ? colors.clrLocked
                           : look == Look::Open ? colors.clrUnlocked
                                                : colors.clrCompleted;
        UiKit::setButtonColors(b, face, UiKit::BUTTON_PRESSED);
        if (look == Look::Locked)
            if (Text* t = UiKit::buttonLabel(b)) t->color = colors.clrNoStar;
        if (look == Look::Locked) {
            // A padlock where the stars would be: closed reads by shape, not by colour alone.
            UiKit::makeIcon(&b->gameObject(), LOCK_ICON, {0, STARS_Y}, LOCK_SIZE,
                            static_cast<int>(IconShape::Kind::Lock), UiKit::INK_DIM);
        } else {
            // The three stars sit at -24.2, 0 and 24.2 and fill from the left: with 2 stars
            // earned, s = 0 and s = 1 take the star colour.
            for (int s = 0; s < 3; ++s) {
                StarShape* star = UiKit::makeStar(&b->gameObject(), "Star " + std::to_string(s + 1),
                                                  {(static_cast<float>(s) - 1.0f) * STAR * 1.1f, STARS_Y}, STAR, false);
                star->color = stars > s ? colors.clrStar : colors.clrNoStar;
            }
        }
        // The callbacks are captured by copy, because the parameters are references that may no
        // longer be valid when the button is pressed.
        b->onClick.addListener([onClick, level] {
            if (onClick) onClick(level);
        });
        auto* events = b->gameObject().addComponent<ButtonEvents>();
        events->onButtonSelected = [onSelect, level](GameObject&, bool mouseHover) {
            if (onSelect) onSelect(level, mouseHover);
        };
        // Level n must end up at index n - 1, so the tiers have to be added from level 1 upwards
        // without gaps.
        _BtnArr.emplace_back(b);
    }
    return HeightOf(levelEnd - levelStart);
}

void LevelByBlock::FinalizeButtonNavigation(int worldNo, Selectable* worldTab, Selectable* below) {
    // Each tier starts a new row and a tier's last row may be short (a level
    // count that is not a multiple of 5): up and down go to the nearest
    // button of the row above or below, by position.
    const int n = static_cast<int>(_BtnArr.size());
    std::vector<Vector2> at(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const auto* rt = _BtnArr[static_cast<std::size_t>(i)]->gameObject().getComponent<RectTransform>();
        at[static_cast<std::size_t>(i)] = rt ? rt->anchoredPosition : Vector2{};
    }
    // Passes over the rest of its own row, then picks the closest x in the next row met. From the
    // fifth column into a row of two it picks the second button, 342 away against 456.
    auto nearestInRow = [&](int from, int direction) -> Selectable* {
        // The next row in direction (+1 down the list, -1 up): the first button past this row.
        const float y = at[static_cast<std::size_t>(from)].y;
        int best = -1;
        float rowY = 0.0f;
        for (int j = from + direction; j >= 0 && j < n; j += direction) {
            const Vector2 p = at[static_cast<std::size_t>(j)];
            // Exact comparison works because the buttons of a row get their y from the same
            // calculation.
            if (p.y == y) continue;
            if (best < 0) rowY = p.y;
            if (p.y != rowY) break;
            if (best < 0 || std::abs(p.x - at[static_cast<std::size_t>(from)].x) <
                                std::abs(at[static_cast<std::size_t>(best)].x - at[static_cast<std::size_t>(from)].x))
                best = j;
        }
        return best < 0 ? nullptr : _BtnArr[static_cast<std::size_t>(best)].get();
    };
    for (int i = 0; i < n; ++i) {
        Navigation& nav = _BtnArr[static_cast<std::size_t>(i)]->navigation;
        nav.mode = Navigation::Mode::Explicit;
        const Vector2 p = at[static_cast<std::size_t>(i)];
        const bool firstInRow = i == 0 || at[static_cast<std::size_t>(i - 1)].y != p.y;
        const bool lastInRow = i + 1 == n || at[static_cast<std::size_t>(i + 1)].y != p.y;
        // Left from a row's first button leads to the world tab, and right from its last one leads
        // nowhere instead of wrapping into the next row.
        nav.selectOnLeft = Ref<Selectable>(firstInRow ? worldTab : _BtnArr[static_cast<std::size_t>(i - 1)].get());
        nav.selectOnRight = Ref<Selectable>(lastInRow ? nullptr : _BtnArr[static_cast<std::size_t>(i + 1)].get());
        Selectable* up = nearestInRow(i, -1);
        Selectable* down = nearestInRow(i, +1);
        nav.selectOnUp = Ref<Selectable>(up ? up : worldTab);
        nav.selectOnDown = Ref<Selectable>(down ? down : below);
    }
    // Stored as a copy, so starting the next world's grid does not empty this one. Building the
    // same world again replaces its entry.
    _ButtonsOfWorld[worldNo] = _BtnArr;
}

Button* LevelByBlock::FirstButtonOf(int worldNo) { return ButtonOf(worldNo, 1); }

// Uses find instead of the index operator, which would add an empty entry for a world that has not
// been built.
Button* LevelByBlock::ButtonOf(int worldNo, int levelNo) {
    const auto it = _ButtonsOfWorld.find(worldNo);
    if (it == _ButtonsOfWorld.end() || levelNo < 1 || levelNo > static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<std::size_t>(levelNo - 1)].get();
}

// addEverything only appends, so headers of earlier grids stay listed until this is called.
void LevelByBlock::RemoveTxtCostTiers() { _TxtCostTiers.clear(); }

void LevelByBlock::OnLanguageChanged(const std::string&) {
    for (auto& [label, tier] : _TxtCostTiers)
        if (label) label->text = tierText(tier);
}
