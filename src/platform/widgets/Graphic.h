#pragma once
// Base of everything a canvas draws (images, text). A graphic fills its
// object's RectTransform (added when missing). The drawn colour is
// color × the state tint a Selectable sets × the canvas groups' alpha.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/RenderTypes.h"
#include "platform/widgets/Rect.h"

class RenderDevice;
class RectTransform;

/// What a graphic needs to draw itself.
struct WidgetDrawContext {
    float alpha = 1.0f;          ///< canvas groups' alpha, 0 … 1
    float targetHeight = 0.0f;   ///< device target height in pixels (to flip y)
    float canvasScale = 1.0f;    ///< screen pixels per canvas unit of the canvas being drawn

    /// A screen rect (pixels, y up) as a device rect (y down).
    DeviceRect toDevice(const Rect& screen) const {
        return {screen.x, targetHeight - screen.yMax(), screen.width, screen.height};
    }
    /// A rect in canvas units as a device rect.
    DeviceRect canvasToDevice(const Rect& canvas) const {
        return toDevice({canvas.x * canvasScale, canvas.y * canvasScale, canvas.width * canvasScale,
                         canvas.height * canvasScale});
    }
};

class Graphic : public Component {
public:
    Color color = Color::white();
    /// Whether the pointer can hit this graphic.
    bool raycastTarget = true;

    void awake() override;

    RectTransform* rectTransform() const;

    /// Colour set by a Selectable for its state look (white = none).
    void setStateTint(Color tint) { stateTint_ = tint; }
    Color stateTint() const { return stateTint_; }
    /// color × state tint, with the canvas groups' alpha.
    Color drawColor(float groupAlpha) const;

    virtual void draw(RenderDevice& device, const WidgetDrawContext& ctx) = 0;
    /// Whether a screen point (pixels, y up) hits this graphic.
    virtual bool raycastHit(Vector2 screenPoint) const;

private:
    Color stateTint_ = Color::white();
    /// The object's first RectTransform, found once: components are only ever
    /// appended, so it stays the first until it is destroyed (then looked up again).
    mutable Ref<RectTransform> rectTransform_;
};
