#pragma once
// Base of everything drawn in the world: a component with a sorting layer and an
// order inside it. The render system draws every active, enabled renderer of the
// loaded scenes each frame, through the camera, sorted by (layer rank, order, creation).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "RenderTypes.h"

class RenderDevice;
class Camera;

/// What a renderer needs to draw one frame.
struct WorldDrawContext {
    RenderDevice& device;
    const Camera& camera;
    Affine2D worldToDevice;        ///< world units → device pixels (y down) for this frame
    float pixelsPerUnit = 1.0f;    ///< device pixels per world unit
    Vector2 viewMin, viewMax;      ///< world-space box around the view, for culling
    float now = 0.0f;              ///< game time, seconds
};

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void setSortingLayerName(const std::string& name);
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    /// Draw rank of the sorting layer (layers may be added later; the rank is
    /// looked up again only then).
    int sortingLayerRank() const;

    /// Draws this renderer in world space (called by the render system).
    virtual void draw(WorldDrawContext& ctx) = 0;

    /// Every live renderer, in creation order.
    static const std::vector<Renderer*>& all();
    /// Changes whenever a renderer is made or destroyed.
    static unsigned allGeneration();

private:
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    mutable int rank_ = 0;
    mutable unsigned rankGeneration_ = 0;  ///< SortingLayers::generation() of rank_; 0 = none yet
};
