/*
 * Registers one overlay callback with the render system and remembers its id, so that installing
 * twice adds it once and uninstalling can remove it.
 */
#include "platform/widgets/WidgetSystem.h"

#include "platform/render/RenderSystem.h"
#include "platform/widgets/Canvas.h"

namespace {
// 0 means not installed.
int overlayId = 0;
/// After world overlays that want to sit under the interface (negative orders).
constexpr int WIDGET_OVERLAY_ORDER = 0;
}  // namespace

void WidgetSystem::Install() {
    if (overlayId != 0) return;
    overlayId = RenderSystem::instance().addOverlay(
        [](RenderDevice& device) {
            // Layout runs before drawing so that the canvases are drawn with this frame's
            // positions.
            Canvas::UpdateAllLayouts();
            Canvas::DrawAll(device);
        },
        WIDGET_OVERLAY_ORDER);
}

void WidgetSystem::Uninstall() {
    if (overlayId == 0) return;
    RenderSystem::instance().removeOverlay(overlayId);
    overlayId = 0;
}

bool WidgetSystem::installed() { return overlayId != 0; }
