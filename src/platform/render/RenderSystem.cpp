/*
 * Draws one frame: a world pass, then the overlays on top, both between the device's beginFrame
 * and endFrame. The world pass builds the world-to-pixel map from the main camera, brings its
 * cached list of renderers up to date and hands each active one the same context to draw with.
 * That list persists between frames and is rebuilt only when the renderer registry's generation
 * moves. Without a device nothing is drawn; without a camera the frame is cleared to black and
 * overlays still draw.
 */
#include "RenderSystem.h"

#include <algorithm>
#include <cmath>

#include "Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "RenderDevice.h"
#include "Renderer.h"

RenderSystem& RenderSystem::instance() {
    static RenderSystem s;
    return s;
}

int RenderSystem::addOverlay(OverlayDrawer drawer, int order) {
    // Ids only count up, and reset() leaves the counter alone, so an old id does not match an
    // overlay added later.
    const int id = nextOverlayId_++;
    overlays_.push_back({id, order, std::move(drawer)});
    // Stable, so overlays with equal order keep the order they were added in.
    std::stable_sort(overlays_.begin(), overlays_.end(), [](const Overlay& a, const Overlay& b) { return a.order < b.order; });
    return id;
}

void RenderSystem::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

void RenderSystem::drawFrame() {
    if (!device_) return;
    const Camera* cam = Camera::main();
    device_->beginFrame(cam ? cam->backgroundColor() : Color::black());
    drawWorld(*device_);
    // Copy: an overlay may add or remove overlays while drawing.
    const auto overlays = overlays_;
    for (const auto& o : overlays) o.drawer(*device_);
    device_->endFrame();
}

void RenderSystem::drawWorld(RenderDevice& device) {
    lastDrawn_ = 0;
    const Camera* cam = Camera::main();
    if (!cam || device.targetWidth() <= 0 || device.targetHeight() <= 0) return;

    // World → device: centre of the target at the camera, ppu pixels per unit,
    // device y down; right/up axes carry the camera's rotation and mirroring.
    const Transform& ct = cam->transform();
    const Vector2 camPos = Vector2(ct.position()) + cam->drawOffset();
    const Vector2 right = ct.right();
    const Vector2 up = ct.up();
    const float w = static_cast<float>(device.targetWidth());
    const float h = static_cast<float>(device.targetHeight());
    // The orthographic size is half the view's height: 720 pixels at size 5 give 72 pixels per
    // unit.
    const float ppu = h / (2.0f * cam->orthographicSize());
    Affine2D m;
    m.a = ppu * right.x;
    m.b = ppu * right.y;
    m.c = -ppu * up.x;
    m.d = -ppu * up.y;
    // Solved so that camPos lands exactly on the target's centre, whatever the rotation.
    m.tx = w * 0.5f - (m.a * camPos.x + m.b * camPos.y);
    m.ty = h * 0.5f - (m.c * camPos.x + m.d * camPos.y);

    const float halfH = cam->orthographicSize();
    const float halfW = halfH * w / h;
    // The box around the (rotated) view rectangle: nothing outside it reaches a pixel.
    const float reachX = std::fabs(right.x) * halfW + std::fabs(up.x) * halfH;
    const float reachY = std::fabs(right.y) * halfW + std::fabs(up.y) * halfH;
    WorldDrawContext ctx{device, *cam, m, ppu, {camPos.x - reachX, camPos.y - reachY}, {camPos.x + reachX, camPos.y + reachY},
                         Time::time()};

    // Renderers made or destroyed since last frame: list them again.
    if (itemsGeneration_ != Renderer::allGeneration()) {
        items_.clear();
        items_.reserve(Renderer::all().size());
        // Rank and order are placeholders; the loop below fills them in before anything compares
        // them.
        for (Renderer* r : Renderer::all()) items_.push_back({0, 0, r->instanceId(), r});
        itemsGeneration_ = Renderer::allGeneration();
    }
    auto before = [](const DrawItem& a, const DrawItem& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        return a.id < b.id;
    };
    bool sorted = true;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        DrawItem& it = items_[i];
        it.rank = it.r->sortingLayerRank();
        it.order = it.r->sortingOrder();
        // The previous item is already refreshed, so checking neighbours is enough to prove the
        // whole list ordered.
        if (i > 0 && before(it, items_[i - 1])) sorted = false;
    }
    if (!sorted) std::sort(items_.begin(), items_.end(), before);
    int drawn = 0;
    for (const DrawItem& it : items_) {
        // Inactive renderers are skipped but stay listed, so switching one back on needs no
        // rebuild.
        if (it.r->isDestroyed() || !it.r->isActiveAndEnabled()) continue;
        it.r->draw(ctx);
        ++drawn;
    }
    lastDrawn_ = drawn;
}

void RenderSystem::reset() {
    device_ = nullptr;
    overlays_.clear();
    lastDrawn_ = 0;
    items_.clear();
    // Must differ from the registry's generation, or the next drawWorld would take the emptied
    // list as current.
    itemsGeneration_ = ~0u;
}
