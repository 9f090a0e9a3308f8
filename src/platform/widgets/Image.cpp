/*
 * Draws the active sprite, or a plain fill when its path is empty, tinted with the colour from the
 * base class. The texture handle is kept between frames together with the device serial and path
 * it was loaded for.
 */
#include "platform/widgets/Image.h"

#include "platform/core/Assets.h"
#include "platform/render/RenderDevice.h"
#include "platform/widgets/RectTransform.h"

void Image::draw(RenderDevice& device, const WidgetDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = drawColor(ctx.alpha);
    if (c.a <= 0.0f) return;
    DeviceRect dst = ctx.canvasToDevice(rt->canvasRect());
    const std::string& path = activeSprite();
    if (path.empty()) {
        device.fillRect(dst, c);
        return;
    }
    // Textures belong to one device; reload when drawn on another or the path changed.
    if (texture_ == 0 || loadedDevice_ != device.serial() || loadedPath_ != path) {
        texture_ = device.loadTexture(Assets::path(path));
        loadedDevice_ = device.serial();
        loadedPath_ = path;
    }
    if (preserveAspect) {
        Vector2 ts = device.textureSize(texture_);
        if (ts.x > 0 && ts.y > 0 && dst.width > 0 && dst.height > 0) {
            // The smaller ratio makes both sides fit: a 200×100 picture in a 100×100 rect gets s =
            // 0.5, becomes 100×50 and moves down 25 to stay centred.
            float s = std::min(dst.width / ts.x, dst.height / ts.y);
            Vector2 size{ts.x * s, ts.y * s};
            dst = {dst.x + (dst.width - size.x) * 0.5f, dst.y + (dst.height - size.y) * 0.5f, size.x, size.y};
        }
    }
    device.drawTexture(texture_, dst, DeviceRect(0, 0, 1, 1), c);
}
