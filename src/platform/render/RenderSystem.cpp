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
    const int id = nextOverlayId_++;
    overlays_.push_back({id, order, std::move(drawer)});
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
    const float ppu = h / (2.0f * cam->orthographicSize());
    Affine2D m;
    m.a = ppu * right.x;
    m.b = ppu * right.y;
    m.c = -ppu * up.x;
    m.d = -ppu * up.y;
    m.tx = w * 0.5f - (m.a * camPos.x + m.b * camPos.y);
    m.ty = h * 0.5f - (m.c * camPos.x + m.d * camPos.y);

    const float halfH = cam->orthographicSize();
    const float halfW = halfH * w / h;
    // The box around the (rotated) view rectangle: nothing outside it reaches a pixel.
    const float reachX = std::fabs(right.x) * halfW + std::fabs(up.x) * halfH;
    const float reachY = std::fabs(right.y) * halfW + std::fabs(up.y) * halfH;
    WorldDrawContext ctx{device, *cam, m, ppu, {camPos.x - reachX, camPos.y - reachY}, {camPos.x + reachX, camPos.y + reachY},
                         Time::time()};

    struct Item { int rank; int order; std::uint64_t id; Renderer* r; };
    std::vector<Item> items;
    items.reserve(Renderer::all().size());
    for (Renderer* r : Renderer::all()) {
        if (r->isDestroyed() || !r->isActiveAndEnabled()) continue;
        items.push_back({r->sortingLayerRank(), r->sortingOrder(), r->instanceId(), r});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        if (a.order != b.order) return a.order < b.order;
        return a.id < b.id;
    });
    for (const Item& it : items) it.r->draw(ctx);
    lastDrawn_ = static_cast<int>(items.size());
}

void RenderSystem::reset() {
    device_ = nullptr;
    overlays_.clear();
    lastDrawn_ = 0;
}
