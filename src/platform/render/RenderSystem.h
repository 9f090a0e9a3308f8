#pragma once
// Draws the world each frame: clears with the main camera's background, draws every
// renderer sorted by (sorting layer, order, creation), then the screen overlays
// (interface canvases) in the order they were added. Plugs into the frame loop's
// render step; owns nothing but a pointer to the device.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "RenderTypes.h"

class RenderDevice;

class RenderSystem : public EngineSystem {
public:
    /// Draws onto something in screen space after the world, e.g. the widgets.
    using OverlayDrawer = std::function<void(RenderDevice&)>;

    static RenderSystem& instance();

    /// The device frames are drawn to (not owned); nullptr = render nothing.
    void setDevice(RenderDevice* device) { device_ = device; }
    RenderDevice* device() const { return device_; }

    /// Returns an id for removeOverlay. Lower order draws first.
    int addOverlay(OverlayDrawer drawer, int order = 0);
    void removeOverlay(int id);

    /// Draws one frame onto the device (beginFrame … endFrame). Also usable outside the loop.
    void drawFrame();
    /// Draws the world part only (no begin/end), for composing.
    void drawWorld(RenderDevice& device);

    int systemOrder() const override { return 100; }
    void render() override { drawFrame(); }

    /// Counters of the last frame.
    int lastDrawnRenderers() const { return lastDrawn_; }

    /// Forgets device and overlays (tests).
    void reset();

private:
    struct Overlay { int id; int order; OverlayDrawer drawer; };
    /// Every renderer in last frame's drawing order, kept between frames: a frame
    /// whose order did not change sorts nothing.
    struct DrawItem {
        int rank;
        int order;
        std::uint64_t id;
        class Renderer* r;
    };
    std::vector<DrawItem> items_;
    unsigned itemsGeneration_ = ~0u;  ///< Renderer::allGeneration() items_ was made at
    RenderDevice* device_ = nullptr;
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    int lastDrawn_ = 0;
};
