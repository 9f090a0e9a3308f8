/*
 * Holds the parts that devices share. The rectangle helpers reduce to drawGeometry(), nested clips
 * reduce to setClipRect() through a stack, and optional features get defaults that report them as
 * unsupported. Text is passed on to the installed drawer.
 */
#include "RenderDevice.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace {
// Counting starts at 1, so a renderer whose remembered serial is still 0 matches no device.
std::uint64_t g_nextSerial = 1;
}

RenderDevice::RenderDevice() : serial_(g_nextSerial++) {}

void RenderDevice::fillRect(const DeviceRect& r, Color color) {
    const Vertex v[4] = {
        {{r.x, r.y}, color, {0, 0}},
        {{r.x + r.width, r.y}, color, {1, 0}},
        {{r.x + r.width, r.y + r.height}, color, {1, 1}},
        {{r.x, r.y + r.height}, color, {0, 1}},
    };
    // The corners run from top left through top right, and both triangles share the diagonal from
    // 0 to 2.
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    drawGeometry(0, v, 4, idx, 6);
}

// Returning 0 tells the caller to draw the circle as a polygon; uv is left untouched.
TextureId RenderDevice::discTexture(float, DeviceRect&) { return 0; }

bool RenderDevice::updateTextureRegion(TextureId, const RectInt&, const std::uint8_t*) { return false; }

void RenderDevice::drawTexture(TextureId texture, const DeviceRect& dst, const DeviceRect& uv, Color tint) {
    const Vertex v[4] = {
        {{dst.x, dst.y}, tint, {uv.x, uv.y}},
        {{dst.x + dst.width, dst.y}, tint, {uv.x + uv.width, uv.y}},
        {{dst.x + dst.width, dst.y + dst.height}, tint, {uv.x + uv.width, uv.y + uv.height}},
        {{dst.x, dst.y + dst.height}, tint, {uv.x, uv.y + uv.height}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    drawGeometry(texture, v, 4, idx, 6);
}

float RenderDevice::drawText(const TextRun& run) {
    TextDrawer* drawer = TextDrawer::current();
    if (!drawer) {
        // The flag is shared by all devices, so text drawn every frame logs this once per run.
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::warning("RenderDevice: no text drawer installed; text is not drawn");
        }
        return 0.0f;
    }
    return drawer->drawText(*this, run);
}

void RenderDevice::pushClipRect(const RectInt& clip) {
    RectInt r = clip;
    if (!clipStack_.empty()) {
        const RectInt& top = clipStack_.back();
        int x0 = std::max(r.x, top.x), y0 = std::max(r.y, top.y);
        int x1 = std::min(r.x + r.width, top.x + top.width);
        int y1 = std::min(r.y + r.height, top.y + top.height);
        // Clip (0, 0, 100, 100) with a pushed (80, 80, 50, 50) leaves (80, 80, 20, 20). Rects that
        // do not overlap would give a negative size, hence the lower bound of 0.
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    // The stored rect is already intersected with its parents, so a pop only has to reapply the
    // one below.
    clipStack_.push_back(r);
    // The pointer leads into the stack and can dangle after a later push or pop, so a device has
    // to copy the rect during the call.
    setClipRect(&clipStack_.back());
}

void RenderDevice::popClipRect() {
    if (clipStack_.empty()) {
        Log::warning("RenderDevice: popClipRect without a matching pushClipRect");
        return;
    }
    clipStack_.pop_back();
    setClipRect(clipStack_.empty() ? nullptr : &clipStack_.back());
}
