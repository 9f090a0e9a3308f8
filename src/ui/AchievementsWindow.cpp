/*
 * Builds a scrolling achievements list on a canvas that survives scene loads, and shows it on
 * request. ShowScreen() passes the earned-state query and a closed callback to show(), which
 * refreshes the rows, opens the panel and pushes a back-button entry. hide() starts the
 * out-animation, and onOutFinished() then restores the focus and runs the callback. open_ is
 * cleared as soon as closing starts, and update() follows focus and wheel only while it is set.
 */
#include "ui/AchievementsWindow.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/widgets/AnimatedPanel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/ScrollRect.h"
#include "platform/widgets/StarShape.h"
#include "platform/widgets/Text.h"
#include "progress/SceneController.h"
#include "progress/WorldInfo.h"
#include "shell/AchievementManager.h"
#include "shell/AchievementType.h"
#include "shell/GameController.h"
#include "ui/UiKit.h"
#include "ui/UiTerms.h"
#include "ui/WindowHelper.h"

namespace {
// Layout, canvas units: the panel fits the narrowest (4:3) canvas with margins.
constexpr Vector2 PANEL_SIZE{880.0f, 640.0f};
constexpr float TITLE_Y = -280.0f;
constexpr float COUNT_Y = -232.0f;
/// The list's viewport: centre and size; four and a half rows show, so a cut row says "there is more".
constexpr float LIST_Y = 10.0f;
constexpr Vector2 LIST_SIZE{800.0f, 400.0f};
constexpr float ROW_GAP = 8.0f;
constexpr float ICON = 64.0f;
constexpr float SCROLL_BAR_WIDTH = 8.0f;
/// Rows one wheel notch scrolls.
constexpr float WHEEL_ROWS = 1.5f;
constexpr Vector2 CLOSE_SIZE{250.0f, 64.0f};
constexpr float CLOSE_Y = 264.0f;
/// Star milestones and the stars of a world: the totals each earns.
constexpr int STAR_MILESTONES[] = {10, 25, 50, 100, 200, 300, 400, 465};
/// An unearned icon's steps: the dim ink at half strength, clearly "not yet".
constexpr float UNEARNED_ALPHA = 0.5f;

using A = AchievementType;

/// Name and what earns it, through the term lookup.
struct Words {
    std::string name, detail;
    enum class Icon { Steps, Star, ThreeStars } icon = Icon::Star;
    // Equals the tier and is read only for the Steps icon.
    int steps = 0;
};

// The branches depend on the order of the enum: tiers world by world, then the star milestones,
// then one all-stars entry per world. Whatever lies past Stars465 is taken as an all-stars entry,
// so a new value in the wrong place would get wrong words without any error.
Words wordsFor(AchievementType type) {
    const int v = static_cast<int>(type);
    Words w;
    if (v <= static_cast<int>(A::World3Tier4)) {
        // Tiers: world 1 has five, worlds 2 and 3 four.
        const int world = v <= static_cast<int>(A::World1Tier5) ? 1 : v <= static_cast<int>(A::World2Tier4) ? 2 : 3;
        // The value of the world's first tier, so that the subtraction below counts from 1 within
        // the world: value 4 in world 1 is tier 4 - 0 + 1 = 5.
        const int first = world == 1 ? 0 : world == 2 ? static_cast<int>(A::World2Tier1) : static_cast<int>(A::World3Tier1);
        const int tier = v - first + 1;
        w.icon = Words::Icon::Steps;
        w.steps = tier;
        w.name = UiTerms::withParams("Achievement Tier", {std::to_string(world), std::to_string(tier)});
        const WorldInfo* info = SceneController::GetWorldInfo(world);
        // Without world info, or with a tier beyond the cost table, the detail stays empty while
        // the name is still shown.
        if (info && tier <= static_cast<int>(info->cost.size())) {
            // A tier begins one level after the previous tier's last, which sits at index tier -
            // 2. If the first two tiers end at levels 10 and 25, tier 2 covers 11 to 25. Tier 1
            // has no entry before it and starts at level 1.
            const int from = tier == 1 ? 1 : info->cost[static_cast<std::size_t>(tier - 2)].tillLevel + 1;
            const int to = info->cost[static_cast<std::size_t>(tier - 1)].tillLevel;
            w.detail = UiTerms::withParams("Achievement Tier Text",
                                           {std::to_string(from), std::to_string(to), std::to_string(world)});
        }
        return w;
    }
    if (v <= static_cast<int>(A::Stars465)) {
        // The table is indexed by the distance from Stars10, so it must hold one total for each
        // enum value from Stars10 to Stars465, in the same order.
        const std::string n = std::to_string(STAR_MILESTONES[v - static_cast<int>(A::Stars10)]);
        w.name = UiTerms::withParams("Achievement Stars", {n});
        w.detail = UiTerms::withParams("Achievement Stars Text", {n});
        return w;
    }
    const std::string world = std::to_string(v - static_cast<int>(A::AllWorld1Stars) + 1);
    w.icon = Words::Icon::ThreeStars;
    w.name = UiTerms::withParams("Achievement All Stars", {world});
    w.detail = UiTerms::withParams("Achievement All Stars Text", {world});
    return w;
}

/// The icon: steps rising left to right, one per tier; a star; or three stars.
void buildIcon(GameObject* row, AchievementsWindow::Row& r, const Words& w) {
    GameObject* icon = UiKit::makeRect(row, "Icon", {-LIST_SIZE.x / 2 + ICON / 2 + 16, 0}, {ICON, ICON});
    if (w.icon == Words::Icon::Steps) {
        const float width = ICON / static_cast<float>(w.steps);
        for (int i = 0; i < w.steps; ++i) {
            // The steps share the edge at ICON / 2 and differ in height. Four steps get 16 units
            // of width each, 3 of them left as a gap, heights of 16, 32, 48 and 64, and centres at
            // 24, 16, 8 and 0.
            const float h = ICON * static_cast<float>(i + 1) / static_cast<float>(w.steps);
            GameObject* step = UiKit::makeRect(icon, "Step", {-ICON / 2 + width * (static_cast<float>(i) + 0.5f),
                                                              ICON / 2 - h / 2},
                                               {width - 3.0f, h});
            auto* image = step->addComponent<Image>();
            image->raycastTarget = false;
            r.steps.push_back(image);
        }
        return;
    }
    if (w.icon == Words::Icon::Star) {
        r.stars.push_back(UiKit::makeStar(icon, "Star", {}, ICON, true));
        return;
    }
    const float small = ICON * 0.55f;
    const Vector2 at[3] = {{-small * 0.55f, small * 0.35f}, {0, -small * 0.35f}, {small * 0.55f, small * 0.35f}};
    for (const Vector2& p : at) r.stars.push_back(UiKit::makeStar(icon, "Star", p, small, true));
}

// Expects r.earned to be up to date, which refresh() sees to just before the call. Shapes and
// labels that have gone are skipped.
void showEarned(AchievementsWindow::Row& r) {
    for (const Ref<StarShape>& s : r.stars) {
        if (!s) continue;
        s->color = r.earned ? UiKit::ACCENT : UiKit::INK_DIM;
        s->outlineWidth = r.earned ? 0.0f : 0.16f;
    }
    for (const Ref<Image>& i : r.steps) {
        if (!i) continue;
        i->color = r.earned ? UiKit::ACCENT : UiKit::INK_DIM;
        // Must follow the colour, because that assignment replaces the alpha as well.
        if (!r.earned) i->color.a = UNEARNED_ALPHA;
    }
    if (r.txtState) {
        r.txtState->text = UiTerms::text(r.earned ? "Earned" : "Not Earned");
        r.txtState->color = r.earned ? UiKit::ACCENT : UiKit::INK_DIM;
    }
}
}  // namespace

// ---- building -------------------------------------------------------------------

AchievementsWindow* AchievementsWindow::Build() {
    GameObject* canvas = UiKit::makeCanvas("Achievements Canvas", SORTING_ORDER);
    GameObject::DontDestroyOnLoad(canvas);
    auto* w = canvas->addComponent<AchievementsWindow>();
    Instance = w;
    w->dim = &UiKit::makeFullScreen(canvas, "Achievements Dim", UiKit::OVERLAY)->gameObject();
    w->dim->setActive(false);
    AnimatedPanel* panel = UiKit::makePanel(canvas, "Achievements Panel", PANEL_SIZE);
    GameObject* p = &panel->gameObject();
    w->uiElmAchievements = panel;
    w->txtTitle = UiKit::makeLabel(p, "Title", {0, TITLE_Y}, {800, 56}, 42);
    w->txtCount = UiKit::makeLabel(p, "Count", {0, COUNT_Y}, {800, 32}, 24, TextAnchor::MiddleCenter, UiKit::INK_DIM);

    GameObject* viewport = UiKit::makeRect(p, "List", {0, LIST_Y}, LIST_SIZE);
    viewport->addComponent<RectMask2D>();
    // A transparent backing: drags anywhere in the list scroll it, also between rows.
    viewport->addComponent<Image>()->color = {0, 0, 0, 0};
    w->scroll = viewport->addComponent<ScrollRect>();
    GameObject* contentObj = UiKit::makeRect(viewport, "Content", {}, {LIST_SIZE.x, 0});
    auto* content = contentObj->getComponent<RectTransform>();
    // Anchors and pivot sit on the viewport's top edge, so the content extends downwards from
    // there and position 0 shows the first row.
    content->anchorMin = {0.0f, 1.0f};
    content->anchorMax = {1.0f, 1.0f};
    content->pivot = {0.5f, 1.0f};
    content->anchoredPosition = {0, 0};
    // The anchors already span the viewport's width, so a width of 0 means exactly as wide as the
    // viewport. The height is 96 units a row, 88 for the row itself and 8 for the gap.
    content->sizeDelta = {0, ACHIEVEMENT_TYPE_COUNT * (ROW_HEIGHT + ROW_GAP)};
    w->content = content;
    w->scroll->setContent(content);
    w->scroll->setViewport(viewport->getComponent<RectTransform>());

    GameObject* track = UiKit::makeRect(p, "Scroll Track", {LIST_SIZE.x / 2 + 18, LIST_Y}, {SCROLL_BAR_WIDTH, LIST_SIZE.y});
    auto* trackImage = track->addComponent<Image>();
    trackImage->color = UiKit::BUTTON;
    trackImage->raycastTarget = false;
    GameObject* thumb = UiKit::makeRect(track, "Scroll Thumb", {}, {SCROLL_BAR_WIDTH, LIST_SIZE.y});
    w->imgScrollThumb = thumb->addComponent<Image>();
    w->imgScrollThumb->color = UiKit::INK_DIM;
    w->imgScrollThumb->raycastTarget = false;

    std::vector<Button*> order;
    // Rows are added in enum order without gaps, so a row's index equals its type's value and also
    // fixes its place in the content.
    for (int v = 0; v < ACHIEVEMENT_TYPE_COUNT; ++v) {
        const auto type = static_cast<AchievementType>(v);
        Row r;
        r.type = type;
        r.id = AchievementName(type);
        // Rows are laid out from the content's top edge down.
        const float y = -(static_cast<float>(v) + 0.5f) * (ROW_HEIGHT + ROW_GAP);
        // The row gets no click listener; being a button lets it take the focus and join the chain
        // below.
        Button* b = UiKit::makeButton(contentObj, "Row " + r.id, "", {0, 0}, {LIST_SIZE.x - 8, ROW_HEIGHT});
        auto* rt = b->gameObject().getComponent<RectTransform>();
        // Anchored to the content's top edge so that y counts from there: the first row's centre
        // is at -48, the second's at -144.
        rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
        rt->anchoredPosition = {0, y};
        GameObject* row = &b->gameObject();
        r.button = b;
        // Only the icon kind and the step count are used here. The words are set by refresh() at
        // each opening.
        buildIcon(row, r, wordsFor(type));
        const float textX = -LIST_SIZE.x / 2 + ICON + 40;
        // The text column starts at -400 + 64 + 40 = -296 and is 800 - 64 - 40 - 200 = 496 wide.
        // It ends at 200, short of the state label, which spans 212 to 388.
        const float textW = LIST_SIZE.x - ICON - 40 - 200;
        r.txtName = UiKit::makeLabel(row, "Name", {textX + textW / 2, -16}, {textW, 36}, 28, TextAnchor::MiddleLeft);
        r.txtDetail = UiKit::makeLabel(row, "Detail", {textX + textW / 2, 20}, {textW, 28}, 20, TextAnchor::MiddleLeft,
                                       UiKit::INK_DIM);
        r.txtState = UiKit::makeLabel(row, "State", {LIST_SIZE.x / 2 - 100, 0}, {176, 36}, 24, TextAnchor::MiddleRight);
        order.push_back(b);
        w->rows.push_back(std::move(r));
    }
    w->btnClose = UiKit::makeButton(p, "Close", UiTerms::text("Close"), {0, CLOSE_Y}, CLOSE_SIZE);
    order.push_back(w->btnClose.get());
    UiKit::chain(order, false);
    p->setActive(false);

    // The listeners hold a Ref and test it, so one that fires after the window has gone does
    // nothing.
    Ref<AchievementsWindow> ref(w);
    w->btnClose->onClick.addListener([ref] {
        if (ref) ref->hide();
    });
    // open_ is tested because hide() may have run while the panel was still coming in; the focus
    // must not land in a closing window.
    panel->inAnimationsFinished.addListener([ref] {
        if (ref && ref->open_ && !ref->rows.empty()) WindowHelper::SetFocusOnButton(ref->rows.front().button.get(), FOCUS_FRAMES);
    });
    panel->outAnimationsFinished.addListener([ref] {
        if (ref) ref->onOutFinished();
    });
    // A scene load empties the back-button stack and removes the button that opened it: it closes at once.
    w->sceneLoadedListener_ = SceneManager::AddSceneLoaded([ref](Scene&) {
        if (ref) ref->closeForSceneLoad();
    });
    return w;
}

// ---- opening and closing --------------------------------------------------------

void AchievementsWindow::Open() { AchievementManager::ShowAchievementWindow(); }

// With no window built, the closed callback still runs, so the caller is not left waiting for a
// screen that never appears.
void AchievementsWindow::ShowScreen(std::function<bool(const std::string&)> isEarned, std::function<void()> closed) {
    if (!Instance) {
        Log::warning("AchievementsWindow: no achievements window in this run; the screen is not shown");
        if (closed) closed();
        return;
    }
    Instance->show(std::move(isEarned), std::move(closed));
}

bool AchievementsWindow::IsOpen() { return Instance && Instance->open_; }

void AchievementsWindow::show(std::function<bool(const std::string&)> isEarned, std::function<void()> closed) {
    AnimatedPanel* panel = uiElmAchievements.get();
    if (!panel || open_) {
        if (closed) closed();  // already showing: this request is answered at once
        return;
    }
    // Stored before refresh() below, which asks this query about each row.
    isEarned_ = std::move(isEarned);
    closed_ = std::move(closed);
    // Read before SetFocusToNothing() clears the selection; onOutFinished() gives the focus back
    // to this button.
    opener_ = WindowHelper::GetSelectedButton();
    refresh();
    // 1 is the top of the list, so each opening starts at the first row wherever the last one was
    // left.
    if (scroll) scroll->setVerticalNormalizedPosition(1.0f);
    open_ = true;
    WindowHelper::SetFocusToNothing();
    if (dim) dim->setActive(true);
    panel->transform().setAsLastSibling();
    panel->show();
    Ref<AchievementsWindow> ref(this);
    GameController::StackBackButtonCallback([ref] {
        if (ref) ref->hide();
    }, &gameObject());
}

void AchievementsWindow::hide() {
    AnimatedPanel* panel = uiElmAchievements.get();
    // A second call during the out-animation stops here, because open_ is already false. That
    // keeps the back-button entry from being removed twice.
    if (!open_ || !panel || !panel->gameObject().activeSelf()) return;
    open_ = false;
    WindowHelper::SetFocusToNothing();
    panel->hide();
    // Pairs with the entry pushed by show(). The dim and the closed callback are left to
    // onOutFinished(), once the panel is out.
    GameController::RemoveBackButtonCallback();
}

void AchievementsWindow::closeForSceneLoad() {
    if (!open_) return;
    open_ = false;
    opener_.reset();  // gone with its scene
    // Without a panel no finished event would arrive, so the last part of closing is called
    // directly.
    if (uiElmAchievements) uiElmAchievements->hide(true);
    else onOutFinished();
}

void AchievementsWindow::onOutFinished() {
    if (dim) dim->setActive(false);
    // Focus goes back to the button that opened the window (the pause window's, the menu's).
    if (Selectable* back = opener_.get(); back && back->gameObject().activeInHierarchy())
        WindowHelper::SetFocusOnButton(back, FOCUS_FRAMES);
    opener_.reset();
    // Moved out and cleared before the call, because the callback may open the window again and
    // store a new closed_. Clearing it afterwards would lose that one.
    std::function<void()> closed = std::move(closed_);
    closed_ = nullptr;
    if (closed) closed();
}

void AchievementsWindow::refresh() {
    int earned = 0;
    for (Row& r : rows) {
        // With no query set, every row counts as not earned.
        r.earned = isEarned_ && isEarned_(r.id);
        earned += r.earned ? 1 : 0;
        const Words w = wordsFor(r.type);
        if (r.txtName) r.txtName->text = w.name;
        if (r.txtDetail) r.txtDetail->text = w.detail;
        showEarned(r);
    }
    if (txtTitle) txtTitle->text = UiTerms::text("Achievements");
    if (txtCount)
        txtCount->text = UiTerms::withParams("Achievements Earned", {std::to_string(earned), std::to_string(rows.size())});
    if (Text* t = UiKit::buttonLabel(btnClose.get())) t->text = UiTerms::text("Close");
}

// ---- scrolling with the focus ---------------------------------------------------

void AchievementsWindow::scrollToRow(std::size_t i) {
    // Moves the list by the least that brings the row into view, and not at all when it is in view
    // already. From the top, row 3 spans 288 to 384 and fits the 400 units shown; row 4 ends at
    // 480, so the offset becomes 80.
    if (!scroll || !content || i >= rows.size()) return;
    const float pitch = ROW_HEIGHT + ROW_GAP;
    const float total = static_cast<float>(rows.size()) * pitch;
    const float range = total - LIST_SIZE.y;
    // All rows fit, so there is nothing to scroll, and the divisions by range below stay clear of
    // zero.
    if (range <= 0.0f) return;
    // How far the content is scrolled from its top, units.
    float offset = (1.0f - scroll->verticalNormalizedPosition()) * range;
    const float top = static_cast<float>(i) * pitch;
    const float bottom = top + pitch;
    if (top < offset) offset = top;
    else if (bottom > offset + LIST_SIZE.y) offset = bottom - LIST_SIZE.y;
    // Ends any flick still running, which would otherwise carry the list on from the new position.
    scroll->stopMovement();
    // The normalized position runs from 1 at the top to 0 at the bottom, the reverse of the
    // offset. With 24 rows the range is 24 * 96 - 400 = 1904, and an offset of 80 gives about
    // 0.958.
    scroll->setVerticalNormalizedPosition(1.0f - std::clamp(offset / range, 0.0f, 1.0f));
}

void AchievementsWindow::updateThumb() {
    if (!imgScrollThumb || !scroll) return;
    const float total = static_cast<float>(rows.size()) * (ROW_HEIGHT + ROW_GAP);
    // The share of the list in view, capped at the whole track when the rows fit. With 24 rows it
    // is 400 / 2304, a thumb of about 69 units.
    const float shown = std::min(1.0f, LIST_SIZE.y / total);
    auto* rt = imgScrollThumb->gameObject().getComponent<RectTransform>();
    // The thumb's centre can travel LIST_SIZE.y - h, half of it to each side of the track's
    // middle. A thumb of 100 units moves between 150 at the top and -150 at the bottom.
    const float h = LIST_SIZE.y * shown;
    rt->sizeDelta = {SCROLL_BAR_WIDTH, h};
    // 1 = top of the track, 0 = bottom.
    rt->anchoredPosition = {0, (scroll->verticalNormalizedPosition() - 0.5f) * (LIST_SIZE.y - h)};
}

void AchievementsWindow::update() {
    if (!open_) return;
    // A row focused by arrows or the d-pad scrolls into view; a drag is left alone.
    EventSystem* es = EventSystem::current();
    GameObject* selected = es ? es->currentSelectedGameObject() : nullptr;
    Selectable* focused = selected ? selected->getComponent<Selectable>() : nullptr;
    // Acts only when the focus changes. Scrolling to the focused row on every frame would pull the
    // list back from wherever the wheel or a drag had moved it.
    if (focused != lastFocused_.get()) {
        // Recorded even during a drag, so a change that was skipped then is not made up for when
        // the drag ends. Close matches no row and leaves the list where it is.
        lastFocused_ = focused;
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].button.get() == focused && !(scroll && scroll->isDragging())) scrollToRow(i);
    }
    // The wheel over the list scrolls it, a row and a half a notch.
    if (const float notches = Input::mouseWheel(); notches != 0.0f && scroll && content) {
        const float range = static_cast<float>(rows.size()) * (ROW_HEIGHT + ROW_GAP) - LIST_SIZE.y;
        auto* view = scroll->gameObject().getComponent<RectTransform>();
        // The wheel counts only with the pointer over the viewport. A notch moves 1.5 * 96 = 144
        // units, divided by the range to fit the normalized scale; a positive one goes towards the
        // top.
        if (range > 0.0f && view && view->containsScreenPoint(Input::mousePosition())) {
            scroll->stopMovement();
            scroll->setVerticalNormalizedPosition(
                std::clamp(scroll->verticalNormalizedPosition() + notches * WHEEL_ROWS * (ROW_HEIGHT + ROW_GAP) / range,
                           0.0f, 1.0f));
        }
    }
    // Runs last and on each frame while open, so the thumb follows wheel, focus, drag and flick
    // alike.
    updateThumb();
}

void AchievementsWindow::onDestroy() {
    SceneManager::RemoveSceneLoaded(sceneLoadedListener_);
    // Instance is cleared only if it still points here, so a window registered later keeps its
    // place.
    if (Instance == this) Instance.reset();
}
