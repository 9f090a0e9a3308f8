/*
 * Lays out, draws and hit-tests trees of widgets, starting from a shared list of enabled canvases.
 * Each frame's work goes through ActiveRootCanvases(), which sorts that list back to front:
 * DrawAll() follows the order and RaycastAll() reverses it, so what is drawn on top is hit first.
 * Within one canvas, drawing and hit-testing walk the objects in the same order, parent before
 * children, handing alpha, clipping and blocking down. A nested canvas with its own sorting is
 * left out of its parent's walk and gets its own turn.
 */
#include "platform/widgets/Canvas.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Screen.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/ContentSizeFitter.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutGroup.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/RectTransform.h"

namespace {

// The list does not own its canvases. onEnable() adds them, and both onDisable() and the
// destructor take them out, so no pointer outlives its canvas.
std::vector<Canvas*>& enabledCanvases() {
    static std::vector<Canvas*> list;
    return list;
}
// Grows with each enabling and breaks ties between canvases of equal sortingOrder: the one enabled
// later is drawn later, on top.
std::uint64_t nextEnableIndex = 1;

/// A nested canvas with its own sorting is drawn and hit separately.
bool separateCanvas(GameObject& obj, bool isStart) {
    // The canvas a walk starts from is exempt; otherwise one with its own sorting would be skipped
    // in its own turn too.
    if (isStart) return false;
    auto* c = obj.getComponent<Canvas>();
    return c && c->enabled() && c->overrideSorting;
}

bool maskEnabled(GameObject& obj) {
    auto* m = obj.getComponent<RectMask2D>();
    return m && m->enabled();
}

/// What a component is to the canvas's walks.
enum class WidgetRole { Other, Graphic, RectTransform, CanvasGroup, RectMask, Canvas, SizeFitter, LayoutGroup };

// The first matching cast decides, and a class with no role costs all seven casts before it ends
// as Other.
WidgetRole findRole(Component* c) {
    if (dynamic_cast<Graphic*>(c)) return WidgetRole::Graphic;
    if (dynamic_cast<RectTransform*>(c)) return WidgetRole::RectTransform;
    if (dynamic_cast<CanvasGroup*>(c)) return WidgetRole::CanvasGroup;
    if (dynamic_cast<RectMask2D*>(c)) return WidgetRole::RectMask;
    if (dynamic_cast<Canvas*>(c)) return WidgetRole::Canvas;
    if (dynamic_cast<ContentSizeFitter*>(c)) return WidgetRole::SizeFitter;
    if (dynamic_cast<LayoutGroup*>(c)) return WidgetRole::LayoutGroup;
    return WidgetRole::Other;
}

/// The role of c's class, worked out once per class: the walks run every frame
/// over every component, and a chain of casts per component cost more than the drawing.
WidgetRole roleOf(Component* c) {
    struct Known {
        const std::type_info* type;
        WidgetRole role;
    };
    // Filled without a lock, so the walks that use it must stay on one thread.
    static std::vector<Known> known;
    const std::type_info* type = &typeid(*c);
    // By address only: a class seen under a second type_info just gets a second entry.
    for (const Known& k : known)
        if (k.type == type) return k.role;
    const WidgetRole role = findRole(c);
    known.push_back({type, role});
    return role;
}

// Goes from parent to children, so a size set on a parent is there when its children are laid out.
// Inactive objects are left out with everything below them.
void layoutTree(GameObject& obj) {
    if (!obj.activeSelf()) return;
    // Fitters before layout groups, each in component order.
    for (const auto& c : obj.components())
        if (!c->isDestroyed() && roleOf(c.get()) == WidgetRole::SizeFitter && c->enabled())
            static_cast<ContentSizeFitter*>(c.get())->applyFit();
    // A second loop, so that a group places its children within the size a fitter on the same
    // object has just set, even if the group comes first among the components.
    for (const auto& c : obj.components())
        if (!c->isDestroyed() && roleOf(c.get()) == WidgetRole::LayoutGroup && c->enabled())
            static_cast<LayoutGroup*>(c.get())->applyLayout();
    Transform& t = obj.transform();
    for (int i = 0; i < t.childCount(); ++i) layoutTree(t.getChild(i)->gameObject());
}

// ctx, with its alpha, comes by value, so a group's change reaches this object and its descendants
// but not its siblings. The object's own graphics are drawn before its children, which therefore
// appear over them.
void drawTree(GameObject& obj, RenderDevice& device, WidgetDrawContext ctx, const Rect& parentRect,
              const RectFrame& parentFrame, bool isStart) {
    if (!obj.activeSelf()) return;
    // One pass over the components instead of one lookup per kind.
    RectTransform* rt = nullptr;
    RectMask2D* mask = nullptr;
    Canvas* ownCanvas = nullptr;
    // Up to four enabled graphics are gathered without a heap allocation. A fifth sets
    // moreGraphics, and then all of them are looked up again and drawn from that list, the first
    // four included.
    constexpr int INLINE_GRAPHICS = 4;
    Graphic* graphics[INLINE_GRAPHICS];
    int graphicCount = 0;
    bool moreGraphics = false;
    // Nothing is drawn until this loop has ended, so a CanvasGroup counts even when it comes after
    // a Graphic in component order.
    for (const auto& c : obj.components()) {
        Component* comp = c.get();
        if (comp->isDestroyed()) continue;
        switch (roleOf(comp)) {
        case WidgetRole::Graphic: {
            auto* g = static_cast<Graphic*>(comp);
            if (!g->enabled()) break;
            if (graphicCount < INLINE_GRAPHICS) graphics[graphicCount++] = g;
            else moreGraphics = true;
            break;
        }
        case WidgetRole::RectTransform:
            if (!rt) rt = static_cast<RectTransform*>(comp);
            break;
        case WidgetRole::CanvasGroup: {
            auto* group = static_cast<CanvasGroup*>(comp);
            // A parent alpha of 0.5 and a group alpha of 0.5 give 0.25; with ignoreParentGroups
            // the result is 0.5.
            if (group->enabled())
                ctx.alpha = group->ignoreParentGroups ? Mathf::Clamp01(group->alpha)
                                                      : ctx.alpha * Mathf::Clamp01(group->alpha);
            break;
        }
        case WidgetRole::RectMask:
            if (comp->enabled()) mask = static_cast<RectMask2D*>(comp);
            break;
        case WidgetRole::Canvas: {
            auto* cv = static_cast<Canvas*>(comp);
            if (!isStart && cv->enabled() && cv->overrideSorting) return;  // drawn in its own turn
            if (!ownCanvas) ownCanvas = cv;
            break;
        }
        default: break;
        }
    }
    // An object without a RectTransform hands its parent's rectangle and frame on to its children
    // unchanged.
    Rect rect = parentRect;
    RectFrame frame = parentFrame;
    if (rt) {
        rt->cacheFromParent(parentRect, parentFrame, ownCanvas);
        rt->cachedRect(rect, frame);
    }
    if (!moreGraphics) {
        for (int i = 0; i < graphicCount; ++i) graphics[i]->draw(device, ctx);
    } else {
        for (auto* g : obj.getComponents<Graphic>())
            if (g->enabled()) g->draw(device, ctx);
    }
    bool clip = mask && rt;
    if (clip) {
        // The edges are rounded outwards so that no partly covered pixel is cut off: 10.4 to 20.2
        // becomes 10 to 21, a width of 11. The size is kept from going below zero.
        DeviceRect r = ctx.canvasToDevice(frame.apply(rect));
        int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
        int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
        device.pushClipRect({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
    }
    Transform& t = obj.transform();
    for (int i = 0; i < t.childCount(); ++i) drawTree(t.getChild(i)->gameObject(), device, ctx, rect, frame, false);
    // Each push needs its pop here, or the clip would stay on for the siblings drawn next.
    if (clip) device.popClipRect();
}

/// Last (topmost) hit wins; clip narrows to masks on the way down.
void raycastTree(GameObject& obj, Vector2 p, bool clipped, Rect clip, bool blocked, Graphic*& hit, bool isStart) {
    // Visits objects in the order drawTree() draws them, so a later hit lies over an earlier one
    // and simply replaces it.
    if (!obj.activeSelf()) return;
    if (separateCanvas(obj, isStart)) return;
    for (auto* g : obj.getComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        // A group that ignores its parents starts afresh: under a blocking parent, one with
        // blocksRaycasts set makes its own subtree hittable again.
        blocked = g->ignoreParentGroups ? !g->blocksRaycasts : (blocked || !g->blocksRaycasts);
    }
    if (maskEnabled(obj)) {
        if (auto* rt = obj.getComponent<RectTransform>()) {
            Rect r = rt->screenRect();
            clip = clipped ? clip.intersection(r) : r;
            clipped = true;
        }
    }
    // A blocked object skips its own graphics only. The walk still goes on to the children, since
    // a group further down may lift the block.
    if (!blocked && (!clipped || clip.contains(p))) {
        for (auto* g : obj.getComponents<Graphic>())
            if (g->enabled() && g->raycastTarget && g->raycastHit(p)) hit = g;
    }
    Transform& t = obj.transform();
    for (int i = 0; i < t.childCount(); ++i) raycastTree(t.getChild(i)->gameObject(), p, clipped, clip, blocked, hit, false);
}

}  // namespace

Canvas::Canvas() = default;

Canvas::~Canvas() {
    auto& list = enabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::onEnable() {
    if (!gameObject().getComponent<RectTransform>()) gameObject().addComponent<RectTransform>();
    // A new index on each enabling brings a canvas that was switched off and on again to the top
    // of those with the same sortingOrder.
    enableIndex_ = nextEnableIndex++;
    auto& list = enabledCanvases();
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Canvas::onDisable() {
    auto& list = enabledCanvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// Any Canvas component on an ancestor makes this one nested, whether that ancestor's canvas is
// enabled or not.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return false;
    return true;
}

// Nested canvases take the scale of their root, so a CanvasScaler counts only on the root. A
// result of zero or less becomes 1, because canvasSize() divides by it.
float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        for (const Transform* t = transform().parent(); t; t = t->parent())
            if (auto* c = t->gameObject().getComponent<Canvas>(); c && c->isRootCanvas()) return c->scaleFactor();
    }
    auto* scaler = gameObject().getComponent<CanvasScaler>();
    float s = scaler && scaler->enabled() ? scaler->scaleFor(pixelSize()) : 1.0f;
    return s > 0.0f ? s : 1.0f;
}

// The size in canvas units: 1920 × 1080 pixels at a scale of 1.5 give 1280 × 720.
Vector2 Canvas::canvasSize() const {
    float s = scaleFactor();
    Vector2 pixels = pixelSize();
    return {pixels.x / s, pixels.y / s};
}

// The camera's size counts only when both sides are above zero; without a camera or with an empty
// one the screen's size is used.
Vector2 Canvas::pixelSize() const {
    const Camera* cam = worldCamera.get();
    if (cam && cam->pixelWidth() > 0 && cam->pixelHeight() > 0)
        return {static_cast<float>(cam->pixelWidth()), static_cast<float>(cam->pixelHeight())};
    return ScreenSize();
}

Vector2 Canvas::ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

void Canvas::updateLayout() {
    // Twice: sizes set by fitters below a group reach the group's placement in the same frame.
    layoutTree(gameObject());
    layoutTree(gameObject());
}

void Canvas::draw(RenderDevice& device) {
    if (!gameObject().activeInHierarchy()) return;
    WidgetDrawContext ctx;
    ctx.targetHeight = static_cast<float>(device.targetHeight());
    // Groups above the canvas object count too.
    Transform* parent = transform().parent();
    ctx.alpha = parent ? CanvasGroup::EffectiveAlpha(parent->gameObject()) : 1.0f;
    ctx.canvasScale = scaleFactor();
    // A nested canvas starts from its parent's rectangle.
    Rect parentRect;
    RectFrame parentFrame;
    if (parent)
        if (auto* prt = parent->gameObject().getComponent<RectTransform>()) {
            parentRect = prt->rectInParent();
            parentFrame = prt->frame();
        }
    // Masks on the ancestors lie outside the walk that starts here, so their clips are pushed
    // first and counted, and the same number is popped at the end.
    int clips = 0;
    for (Transform* t = parent; t; t = t->parent()) {
        if (!maskEnabled(t->gameObject())) continue;
        if (auto* rt = t->gameObject().getComponent<RectTransform>()) {
            DeviceRect r = ctx.toDevice(rt->screenRect());
            int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
            int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
            device.pushClipRect({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
            ++clips;
        }
    }
    // The rectangles that drawTree() caches on each RectTransform belong to this pass, so the
    // whole walk must stay between Begin and End.
    RectTransform::BeginCachedPass();
    drawTree(gameObject(), device, ctx, parentRect, parentFrame, true);
    RectTransform::EndCachedPass();
    for (int i = 0; i < clips; ++i) device.popClipRect();
}

Graphic* Canvas::raycast(Vector2 screenPoint) {
    if (!gameObject().activeInHierarchy()) return nullptr;
    Transform* parent = transform().parent();
    // Groups above the canvas are not visited by raycastTree(), so their verdict is worked out
    // here and passed in as the starting value.
    bool blocked = parent && !CanvasGroup::AllowsRaycasts(parent->gameObject());
    // Masks above a nested canvas still clip it.
    bool clipped = false;
    Rect clip;
    for (Transform* t = parent; t; t = t->parent()) {
        if (!maskEnabled(t->gameObject())) continue;
        if (auto* rt = t->gameObject().getComponent<RectTransform>()) {
            clip = clipped ? clip.intersection(rt->screenRect()) : rt->screenRect();
            clipped = true;
        }
    }
    Graphic* hit = nullptr;
    raycastTree(gameObject(), screenPoint, clipped, clip, blocked, hit, true);
    return hit;
}

// Returns a list of its own, so a canvas enabled or disabled while a caller walks the result does
// not disturb that walk.
std::vector<Canvas*> Canvas::ActiveRootCanvases() {
    std::vector<Canvas*> out;
    for (Canvas* c : enabledCanvases())
        if (!c->isDestroyed() && c->isActiveAndEnabled() && c->drawsOnItsOwn()) out.push_back(c);
    // Back to front: with (order, index) pairs (10, 1), (0, 5) and (0, 3), the result is (0, 3),
    // (0, 5), (10, 1).
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableIndex_ < b->enableIndex_;
    });
    return out;
}

Graphic* Canvas::RaycastAll(Vector2 screenPoint) {
    auto canvases = ActiveRootCanvases();
    // From the topmost canvas down; the first one with a hit ends the search, so canvases below it
    // are never asked.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
        if (Graphic* g = (*it)->raycast(screenPoint)) return g;
    return nullptr;
}

void Canvas::UpdateAllLayouts() {
    // Only fitters and layout groups move anything: with none alive the walks
    // over every widget would change nothing.
    if (ContentSizeFitter::LiveCount() == 0 && LayoutGroup::LiveCount() == 0) return;
    // Layout runs through nested canvases, so only true roots start it.
    for (Canvas* c : ActiveRootCanvases())
        if (c->isRootCanvas()) c->updateLayout();
}

void Canvas::DrawAll(RenderDevice& device) {
    for (Canvas* c : ActiveRootCanvases()) c->draw(device);
}
