/*
 * Builds the level select and keeps its tabs, grids and details pane in step with the chosen world
 * and level. Build creates the widgets with empty grids, and resetLevelList fills them from the
 * catalogue. Choosing a tab runs worldSelected, which goes through reset to scrollTo and
 * updateInfo; choosing a level runs levelSelected, which ends in updateInfo too. They share
 * currentWorldNo and currentLevelNo, from which updateInfo derives currentLevelBuildIndex and
 * whether Play can be pressed. play relies on both, so a change of world or level must be followed
 * by updateInfo.
 */
#include "ui/LevelLandscapeWindow.h"

#include <algorithm>
#include <cmath>

#include "level/LevelController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Tween.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/ButtonEvents.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/StarShape.h"
#include "platform/widgets/Text.h"
#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/SceneController.h"
#include "progress/WorldInfo.h"
#include "shell/EventListeners.h"
#include "shell/GameController.h"
#include "ui/AlertWindow.h"
#include "ui/LevelByBlock.h"
#include "ui/MenuController.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"
#include "ui/WindowHelper.h"
#include "platform/core/StaticState.h"

namespace {
// Layout, canvas units: the panel fits a 4:3 canvas (960 wide).
constexpr Vector2 PANEL_SIZE{940.0f, 680.0f};
/// Four tabs and Close in a row: 4 × 168 + 160 + 4 × 12 + 2 × 20 = 920 of 940 units.
constexpr Vector2 TAB_SIZE{168.0f, 52.0f};
constexpr float TAB_GAP = 12.0f;
constexpr float TAB_MARGIN = 20.0f;
constexpr Vector2 CLOSE_SIZE{160.0f, 52.0f};
// These positions grow downwards from the panel's centre: -300 is near the top edge at -340, and
// the bottom text sits at +304.
constexpr float TAB_Y = -300.0f;
constexpr Vector2 GRID_AT{-150.0f, 10.0f};
constexpr Vector2 GRID_SIZE{600.0f, 500.0f};
// The grid spans -450 to 150 and the details 175 to 455, which leaves 25 units between them and
// stays inside the panel's half width of 470.
constexpr float DETAILS_X = 315.0f;
constexpr float DETAILS_WIDTH = 280.0f;
constexpr float DETAIL_STAR = 52.0f;
constexpr Vector2 PLAY_SIZE{240.0f, 64.0f};
/// A Play that cannot be pressed is drawn at this opacity.
constexpr float INACTIVE_ALPHA = 0.5f;
/// Levels near the top (or the bottom) of a world scroll the grid all the way.
constexpr int SCROLL_EDGE_LEVELS = 6;
/// How much of a row's place the grid scrolls beyond the eased value.
constexpr float SCROLL_LEAD = 0.2f;
}  // namespace

namespace {
// Gives the centre of a tab counted from 1. Tab 1 is at -470 + 20 + 84 = -366, and each further
// tab is 168 + 12 = 180 units to the right, so tab 4 is at 174.
float tabX(int tab) {
    return -PANEL_SIZE.x * 0.5f + TAB_MARGIN + TAB_SIZE.x * 0.5f + static_cast<float>(tab - 1) * (TAB_SIZE.x + TAB_GAP);
}
}  // namespace

int WorldSetting::getTotalLevels() const { return SceneController::TotalLevelsInWorld(worldNo); }

// The handlers made here capture a Ref to the window and test it before use, in place of a bare
// pointer. The grids stay empty until resetLevelList runs.
LevelLandscapeWindow* LevelLandscapeWindow::Build(GameObject* canvas) {
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Level Select", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    auto* w = p->addComponent<LevelLandscapeWindow>();
    Instance = w;
    Ref<LevelLandscapeWindow> ref(w);

    // Collected in the order the row is drawn (worlds, coming world, Close), because the chain
    // call below links them as one row.
    std::vector<Button*> tabs;
    for (int world = 1; world <= SceneController::TotalWorldCount(); ++world) {
        WorldSetting ws;
        ws.worldNo = world;
        ws.info = SceneController::GetWorldInfo(world);
        const float x = tabX(world);
        Button* tab = UiKit::makeButton(p, "World Tab " + std::to_string(world),
                                        UiTerms::text("World") + " " + std::to_string(world), {x, TAB_Y}, TAB_SIZE);
        tab->onClick.addListener([ref, world] {
            if (ref) ref->worldSelected(world);
        });
        // Moving onto a tab with the pad or keys opens its world.
        auto* events = tab->gameObject().addComponent<ButtonEvents>();
        // Mouse hover is left out, so sweeping the pointer across the tabs does not switch worlds.
        // The current world is left out as well, so focus coming back to its own tab, as back()
        // arranges, does not reset the grid.
        events->onButtonSelected = [ref, world](GameObject&, bool mouseHover) {
            if (ref && !mouseHover && ref->currentWorldNo != world) ref->worldSelected(world);
        };
        ws.btnShow = tab;
        tabs.push_back(tab);

        GameObject* viewport = UiKit::makeRect(p, "World " + std::to_string(world) + " Grid", GRID_AT, GRID_SIZE);
        auto* catcher = viewport->addComponent<Image>();
        catcher->color = {0, 0, 0, 0};  // takes the drags that scroll the grid
        viewport->addComponent<RectMask2D>();
        auto* scroll = viewport->addComponent<ScrollRect>();
        GameObject* content = GameObject::Create("Levels");
        content->transform().setParent(&viewport->transform(), false);
        auto* rt = content->getComponent<RectTransform>();
        if (!rt) rt = content->addComponent<RectTransform>();
        // Anchored and pivoted at the top centre, the content hangs from the viewport's top edge
        // and grows downwards when resetLevelList makes it taller.
        rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 1.0f};
        rt->sizeDelta = {GRID_SIZE.x, GRID_SIZE.y};
        scroll->setContent(rt);
        ws.worldCanvas = viewport;
        ws.levelsHolder = content;
        ws.scrollRect = scroll;
        // Entries are added in world order from 1, so the vector's size is also the highest world
        // number; worldSelected's range check depends on that.
        w->worldSettings.push_back(ws);
    }
    // The next world's tab: a press only tells that it is coming.
    const int comingWorld = SceneController::TotalWorldCount() + 1;
    // This tab has no WordSetting entry, so showWorld and worldSelected do not treat it as a
    // world. Its number follows the catalogue: with three worlds it reads 4.
    w->btnLevel4 = UiKit::makeButton(p, "World Tab " + std::to_string(comingWorld),
                                     UiTerms::text("World") + " " + std::to_string(comingWorld), {tabX(comingWorld), TAB_Y},
                                     TAB_SIZE);
    w->btnLevel4->onClick.addListener([ref, comingWorld] {
        if (!ref) return;
        Ref<Button> tab = ref->btnLevel4;
        AlertWindow::ShowMsg(UiTerms::withParams("World Coming Soon", {std::to_string(comingWorld)}), "", "Okay", [tab] {
            if (tab) WindowHelper::SetFocusOnButton(tab.get(), MenuWindow::FOCUS_FRAMES);
        });
    });
    tabs.push_back(w->btnLevel4.get());
    w->btnClose = UiKit::makeButton(p, "Close", UiTerms::text("Close"),
                                    {PANEL_SIZE.x * 0.5f - TAB_MARGIN - CLOSE_SIZE.x * 0.5f, TAB_Y}, CLOSE_SIZE);
    tabs.push_back(w->btnClose.get());
    UiKit::chain(tabs, true);
    w->btnClose->onClick.addListener([ref] {
        if (ref) ref->hide(false);
    });

    GameObject* d = UiKit::makeRect(p, "Details", {DETAILS_X, 10}, {DETAILS_WIDTH, GRID_SIZE.y});
    w->txtTitle = UiKit::makeLabel(d, "Title", {0, -200}, {DETAILS_WIDTH, 50}, 36);
    for (int i = 0; i < 3; ++i) {
        // The three stars sit at -62.4, 0 and 62.4 (52 × 1.2 apart). Outline and filled star share
        // one place, and updateInfo shows exactly one of each pair.
        const Vector2 at{(static_cast<float>(i) - 1.0f) * DETAIL_STAR * 1.2f, -120};
        w->imgStarOutline[i] = UiKit::makeStar(d, "Star Outline " + std::to_string(i + 1), at, DETAIL_STAR, true);
        w->imgStar[i] = UiKit::makeStar(d, "Star " + std::to_string(i + 1), at, DETAIL_STAR, false);
    }
    w->txtTime = UiKit::makeLabel(d, "Time", {0, -50}, {DETAILS_WIDTH, 40}, 26, TextAnchor::MiddleCenter, UiKit::INK_DIM);
    w->txtExtraInfo = UiKit::makeLabel(d, "Extra Info", {0, 40}, {DETAILS_WIDTH, 110}, 24);
    w->btnPlay = UiKit::makeButton(d, "Play", UiTerms::text("Play"), {0, 160}, PLAY_SIZE);
    w->cgPlay = w->btnPlay->gameObject().addComponent<CanvasGroup>();
    w->btnPlay->onClick.addListener([ref] {
        if (ref) ref->play();
    });
    w->txtBottomText = UiKit::makeLabel(p, "Bottom Text", {0, PANEL_SIZE.y * 0.5f - 36.0f}, {PANEL_SIZE.x - 40, 40}, 24,
                                        TextAnchor::MiddleCenter, UiKit::INK_DIM);
    w->bindPanel(panel);
    return w;
}

// Instance is cleared only while it still points here, so destroying an old window after a new one
// was built leaves the new one registered.
void LevelLandscapeWindow::onDestroy() {
    if (Instance == this) Instance = nullptr;
}

float LevelLandscapeWindow::ScrollTargetFor(int levelNo, int totalLevels) {
    if (levelNo < SCROLL_EDGE_LEVELS) return 1.0f;
    if (totalLevels - levelNo < SCROLL_EDGE_LEVELS) return 0.0f;
    const float rows = static_cast<float>(totalLevels) / static_cast<float>(LevelByBlock::COLUMNS);
    // The integer division yields a row counted from 0, so levels of one row share a target.
    // Reaching this line takes at least 12 levels, so rows is above zero.
    const float p = static_cast<float>((levelNo - 1) / LevelByBlock::COLUMNS) / rows;
    return 1.0f - std::clamp(SCROLL_LEAD * p + Evaluate(Ease::InOutCubic, p), 0.0f, 1.0f);
}

// World 1 has no world before it to name, so it gets the progress text even with nothing unlocked.
// Other worlds name their gate until a level opens. The clamp keeps a stored count of 32 in a
// world of 30 from showing as more than 30.
std::string LevelLandscapeWindow::UnlockText(int worldNo, int unlockedCount, int totalLevels, int unlocksAt) {
    if (unlockedCount > 0 || worldNo == 1)
        return UiTerms::withNamed("Unlock Bottom Text 2", {{"{UNLOCKED_COUNT}", std::to_string(std::clamp(unlockedCount, 0, totalLevels))},
                                                           {"{TOTAL}", std::to_string(totalLevels)}});
    return UiTerms::withNamed("Unlock Bottom Text 1", {{"{THIS_WORLD_NO}", std::to_string(worldNo)},
                                                       {"{PREVIOUS_LEVEL}", std::to_string(unlocksAt)},
                                                       {"{PREVIOUS_WORLD}", std::to_string(worldNo - 1)}});
}

// With 5 levels unlocked, level 5 gives no note, level 6 asks for the previous level, and level 7
// gets the general text. Level 1 of a world with nothing unlocked also gets the general text,
// since it has no previous level.
std::string LevelLandscapeWindow::LockedReason(int levelNo, int unlockedCount) {
    if (levelNo <= unlockedCount) return "";
    return UiTerms::text(levelNo == unlockedCount + 1 && levelNo > 1 ? "Play Previous to Unlock"
                                                                     : "Complete Previous to Unlock With Star");
}

// Throws away each world's buttons and builds them again. For each world the navigation is
// initialised before its tiers are added and finalised after the last one, so keep that order.
void LevelLandscapeWindow::resetLevelList() {
    LevelByBlock::RemoveTxtCostTiers();
    Ref<LevelLandscapeWindow> ref(this);
    for (WorldSetting& ws : worldSettings) {
        GameObject* content = ws.levelsHolder.get();
        if (!content) continue;
        // Counting down keeps the remaining indices valid even if a destroyed child leaves the
        // list at once.
        for (int i = content->transform().childCount() - 1; i >= 0; --i)
            GameObject::Destroy(&content->transform().getChild(i)->gameObject());
        const int total = ws.getTotalLevels();
        // The tiers of the world's asset, cut at the catalogue's level count.
        std::vector<std::pair<int, int>> tiers;
        int start = 0;
        if (ws.info)
            for (const WorldInfo::LevelCost& c : ws.info->cost) {
                // Tiers are half-open ranges counted from 0. With 30 levels and tiers up to 10, 20
                // and 40 they become 0-10, 10-20 and 20-30. A tier that ends at or before the
                // previous end adds nothing and is dropped.
                const int end = std::min(c.tillLevel, total);
                if (end > start) tiers.emplace_back(start, end);
                start = std::max(start, end);
            }
        // Without a WorldInfo, start is still 0 here, so the whole world becomes a single tier.
        if (start < total) tiers.emplace_back(start, total);  // levels past the last tier
        float height = 0.0f;
        for (const auto& [a, b] : tiers) height += LevelByBlock::HeightOf(b - a);
        // The content is never shorter than the viewport: 320 units of tiers still give 500, while
        // 900 stay 900. The same height is passed to addEverything below, so the two must agree.
        if (auto* rt = content->getComponent<RectTransform>()) rt->sizeDelta = {GRID_SIZE.x, std::max(height, GRID_SIZE.y)};
        const float contentHeight = std::max(height, GRID_SIZE.y);
        LevelByBlock::InitButtonNavigation(total);
        // Each addEverything call returns the amount to move down by, so the next tier starts
        // below the one before.
        float top = 0.0f;
        const int world = ws.worldNo;
        for (std::size_t i = 0; i < tiers.size(); ++i)
            top += LevelByBlock::addEverything(content, contentHeight, top, world, static_cast<int>(i) + 1, tiers[i].first,
                                               tiers[i].second,
                                               [ref](int level) {
                                                   if (ref) ref->levelPressed(level);
                                               },
                                               [ref, world](int level, bool hover) {
                                                   // levelSelected files the level under
                                                   // currentWorldNo, so an event from another world's
                                                   // grid would be remembered against the wrong world.
                                                   if (ref && ref->currentWorldNo == world) ref->levelSelected(level, hover);
                                               });
        LevelByBlock::FinalizeButtonNavigation(world, ws.btnShow.get(), btnClose.get());
    }
    // An open window needs its scroll position and details matched to the new buttons. A closed
    // one gets that from show(), through worldSelected.
    if (isOpen()) reset();
}

void LevelLandscapeWindow::show() {
    if (isOpen()) return;
    MenuWindow::show();
    worldSelected(SceneController::GetLastPlayedWorld());
    ConsoleHelper::OnRichPresenceChange(RichPresenceType::InStageSelectScreen);
}

// The world is saved before closing because show() reads it back to reopen on the same tab. When
// the window is already closed, only the request to clear closedForThis is carried out.
void LevelLandscapeWindow::hide(bool clearClosedForThis) {
    if (!isOpen()) {
        if (clearClosedForThis) closedForThis.clear();
        return;
    }
    SceneController::SetLastPlayedWorld(currentWorldNo);
    MenuWindow::hide(clearClosedForThis);
}

// Prefers the current level's button, then the world's tab if that button does not exist, and
// Close when no world matches.
Selectable* LevelLandscapeWindow::focusTarget() {
    for (const WorldSetting& ws : worldSettings)
        if (ws.worldNo == currentWorldNo) {
            if (Button* b = LevelByBlock::ButtonOf(currentWorldNo, currentLevelNo)) return b;
            return ws.btnShow.get();
        }
    return btnClose.get();
}

void LevelLandscapeWindow::back() {
    Selectable* selected = WindowHelper::GetSelectedButton();
    // A level number above 0 marks the selected object as a level button; anything else, or no
    // selection, closes the window.
    if (selected && LevelByBlock::LevelNoOf(selected->gameObject()) > 0) {
        for (const WorldSetting& ws : worldSettings)
            if (ws.worldNo == currentWorldNo) WindowHelper::SetFocusOnButton(ws.btnShow.get(), 1);
        return;
    }
    hide(false);
}

void LevelLandscapeWindow::showWorld(int worldNo) {
    for (WorldSetting& ws : worldSettings) {
        const bool shown = ws.worldNo == worldNo;
        if (ws.worldCanvas) ws.worldCanvas->setActive(shown);
        if (ws.btnShow) UiKit::setButtonColors(ws.btnShow.get(), shown ? UiKit::BUTTON_PRESSED : UiKit::BUTTON, UiKit::BUTTON_PRESSED);
    }
}

// A number outside the built worlds, such as a stale saved one, falls back to 1. currentWorldNo
// has to be set before reset(), because reset, scrollTo and updateInfo all read it.
void LevelLandscapeWindow::worldSelected(int worldNo) {
    if (worldNo < 1 || worldNo > static_cast<int>(worldSettings.size())) worldNo = 1;
    currentWorldNo = worldNo;
    if (MenuController* menu = MenuController::Instance) menu->openWorld(worldNo);
    showWorld(worldNo);
    reset();
    lastWorldIsHighlighted = true;
    // Right from any tab goes into the world's grid, at its current level.
    Button* level = LevelByBlock::ButtonOf(worldNo, currentLevelNo);
    // The Down link changes on each tab, not just the shown one, because focus may be on any of
    // them while only this world's grid is visible.
    for (WorldSetting& ws : worldSettings)
        if (ws.btnShow) ws.btnShow->navigation.selectOnDown = Ref<Selectable>(level);
    EventListeners::WorldThemeChanged(worldNo);
}

// Returns to the level last chosen in this world. Without one it takes the furthest unlocked level
// but does not remember it, so the default keeps following progress until the player chooses.
void LevelLandscapeWindow::reset() {
    const auto it = lastSelectedLevel_.find(currentWorldNo);
    currentLevelNo = it != lastSelectedLevel_.end() ? it->second : 1;
    if (it == lastSelectedLevel_.end()) {
        // The furthest open level of the world is where the player carries on.
        const int unlocked = SceneController::GetLevelUnlockedInWorld(currentWorldNo);
        const int total = SceneController::TotalLevelsInWorld(currentWorldNo);
        // 0 unlocked gives level 1, and 35 unlocked of 30 gives 30. The inner max keeps the
        // clamp's bounds in order for a world with no levels.
        currentLevelNo = std::clamp(unlocked, 1, std::max(total, 1));
    }
    scrollTo(currentLevelNo);
    updateInfo();
}

void LevelLandscapeWindow::levelSelected(int levelNo, bool mouseHover) {
    const auto it = lastSelectedLevel_.find(currentWorldNo);
    // A repeated event for the same level stops here. The first event on a default level still
    // goes on, since that level is not in the map yet.
    if (it != lastSelectedLevel_.end() && it->second == levelNo && currentLevelNo == levelNo) return;
    lastSelectedLevel_[currentWorldNo] = levelNo;
    lastWorldIsHighlighted = false;
    // The time is stamped only when the level changes, so a second tap on the same level is
    // measured from the first one.
    if (levelNo != currentLevelNo) {
        levelSelectedAt_ = Time::unscaledTime();
        levelSelectedViaTouch_ = mouseHover;
    }
    currentLevelNo = levelNo;
    // Hover does not scroll, because a grid moving under the pointer would bring another level
    // beneath it.
    if (!mouseHover) scrollTo(levelNo);
    for (WorldSetting& ws : worldSettings)
        if (ws.btnShow) ws.btnShow->navigation.selectOnDown = Ref<Selectable>(LevelByBlock::ButtonOf(currentWorldNo, levelNo));
    updateInfo();
}

void LevelLandscapeWindow::levelPressed(int levelNo) {
    LevelController::IsRestartedLevel = false;
    LevelController::AttemptCount = 1;
    // A negative build index means there is no such level, so the current selection is left alone.
    if (SceneController::GetBuildIndex(currentWorldNo, levelNo) < 0) return;
    // Selecting first refreshes Play for the pressed level, so the check below judges that level
    // and a locked one only shows its details. Passing true avoids scrolling and marks the choice
    // for play()'s touch guard.
    if (levelNo != currentLevelNo) levelSelected(levelNo, true);
    if (btnPlay && btnPlay->interactable()) play();
}

// Starts the level that updateInfo last resolved. On touch, a tap at 10.0 s that picks a new level
// does not start it, one at 10.3 s is refused too, and one at 10.5 s plays.
void LevelLandscapeWindow::play() {
    if (!btnPlay || !btnPlay->interactable() || currentLevelBuildIndex < 0) return;
    // On a touch screen the first tap on a level only chooses it.
    if (Helper::IsTouchDevice() && levelSelectedViaTouch_ && Time::unscaledTime() - levelSelectedAt_ < TOUCH_PLAY_GUARD)
        return;
    // Disabled at once, so another press while the panel animates out cannot add a second listener
    // and load twice.
    btnPlay->setInteractable(false);
    const int buildIndex = currentLevelBuildIndex;
    // Saved here because panel->hide() below bypasses this window's own hide(), which otherwise
    // does it.
    SceneController::SetLastPlayedWorld(currentWorldNo);
    AnimatedPanel* panel = uiMyElement.get();
    // The load waits for the panel's out animation, so the listener is added before the hide
    // starts. It holds its own copy of the index and does not need the window.
    panel->outAnimationsFinished.addListener([buildIndex] {
        LevelController::StartingFresh();
        SceneController::LoadSceneByIndex(buildIndex);
    });
    WindowHelper::SetFocusToNothing();
    panel->hide();
}

void LevelLandscapeWindow::scrollTo(int levelNo) {
    for (WorldSetting& ws : worldSettings) {
        if (ws.worldNo != currentWorldNo || !ws.scrollRect) continue;
        const float target = ScrollTargetFor(levelNo, ws.getTotalLevels());
        Ref<ScrollRect> scroll = ws.scrollRect;
        // The tween starts from wherever the grid is now, and both callbacks test the Ref in case
        // the scroll view goes away before it ends.
        Tweens::To([scroll] { return scroll ? scroll->verticalNormalizedPosition() : 0.0f; },
                   [scroll](float v) {
                       if (scroll) scroll->setVerticalNormalizedPosition(v);
                   },
                   target, SCROLL_TIME)
            .setEase(Ease::InOutCubic)
            .setUpdate(true)
            .setTarget(scroll.get());
    }
}

// Redraws the details from the current world and level, and sets the tab, Play and Close labels
// again, so calling it is enough to show those in a new language.
void LevelLandscapeWindow::updateInfo() {
    const int world = currentWorldNo, level = currentLevelNo;
    currentLevelBuildIndex = SceneController::GetBuildIndex(world, level);
    const int unlocked = SceneController::GetLevelUnlockedInWorld(world);
    if (txtTitle) txtTitle->text = UiTerms::text("World") + " " + std::to_string(world) + "-" + std::to_string(level);
    const bool open = level <= unlocked && currentLevelBuildIndex >= 0;
    // Kept apart from open so the note can tell a locked level from one that cannot be played. The
    // callback is asked even for a negative index, so it has to accept one.
    const bool available = !LevelAvailable || LevelAvailable(currentLevelBuildIndex);
    if (btnPlay) {
        btnPlay->setInteractable(open && available);
        if (Text* t = UiKit::buttonLabel(btnPlay.get())) t->text = UiTerms::text("Play");
    }
    if (cgPlay) cgPlay->alpha = open && available ? 1.0f : INACTIVE_ALPHA;
    if (txtExtraInfo) {
        // Being locked takes precedence over being unavailable, and an empty note hides its label.
        const std::string why = !open ? LockedReason(level, unlocked) : available ? "" : UiTerms::text("Level Not Built");
        txtExtraInfo->text = why;
        txtExtraInfo->gameObject().setActive(!why.empty());
    }
    const float best = currentLevelBuildIndex >= 0 ? SceneController::GetBestTimeForLevel(currentLevelBuildIndex) : 0.0f;
    if (txtTime)
        txtTime->text = UiTerms::text("Best") + ": " + (best > 0.0f ? Helper::GetFormattedTime(best, true) : "--:--:---");
    const int stars = currentLevelBuildIndex >= 0 ? SceneController::GetLevelCompletionStat(currentLevelBuildIndex) : 0;
    for (int i = 0; i < 3; ++i) {
        // With 2 stars, the first two places show the filled star and the third its outline.
        if (imgStar[i]) imgStar[i]->gameObject().setActive(stars > i);
        if (imgStarOutline[i]) imgStarOutline[i]->gameObject().setActive(stars <= i);
    }
    for (const WorldSetting& ws : worldSettings) {
        if (ws.worldNo != world) continue;
        if (txtBottomText)
            txtBottomText->text = UnlockText(world, unlocked, ws.getTotalLevels(), ws.info ? ws.info->unlocksAt : 0);
    }
    for (const WorldSetting& ws : worldSettings)
        if (Text* t = UiKit::buttonLabel(ws.btnShow.get())) t->text = UiTerms::text("World") + " " + std::to_string(ws.worldNo);
    if (Text* t = UiKit::buttonLabel(btnLevel4.get()))
        t->text = UiTerms::text("World") + " " + std::to_string(SceneController::TotalWorldCount() + 1);
    if (Text* t = UiKit::buttonLabel(btnClose.get())) t->text = UiTerms::text("Close");
}

namespace {
// The callback is static and would outlive whoever set it, so it is registered for reset here;
// Instance is cleared by onDestroy instead.
const StaticState::Registration levelLandscapeWindowStatics("LevelLandscapeWindow", [] { LevelLandscapeWindow::LevelAvailable = nullptr; });
}  // namespace
