#pragma once
// A polyline with a width and colour that blend from start to end. Points are in
// the object's local space unless useWorldSpace. An optional texture repeats along
// the line; textureOffset scrolls it (the material offset of a flowing beam).
#include <string>
#include <vector>

#include "StrokeRenderer.h"

class LineRenderer : public StrokeRenderer {
public:
    LineRenderer() : StrokeRenderer(1.0f, Color::white()) {}

    bool useWorldSpace() const { return useWorldSpace_; }
    void setUseWorldSpace(bool on) { useWorldSpace_ = on; }

    int positionCount() const { return static_cast<int>(positions_.size()); }
    /// Resizes the point list (new points at the origin).
    void setPositionCount(int count);
    Vector3 getPosition(int index) const;  ///< out of range: warning, origin
    void setPosition(int index, Vector3 p); ///< out of range: warning, ignored
    void setPositions(const std::vector<Vector3>& points) { positions_ = points; }
    const std::vector<Vector3>& positions() const { return positions_; }


    /// PNG repeated along the line ("" = solid colour).
    void setTexture(const std::string& path) { texturePath_ = path; texture_ = 0; }
    /// Texture offset along the line in texture lengths (x) and across (y).
    Vector2 textureOffset() const { return textureOffset_; }
    void setTextureOffset(Vector2 o) { textureOffset_ = o; }
    /// World units per repeat of the texture along the line.
    float textureTileLength() const { return textureTileLength_; }
    void setTextureTileLength(float l) { textureTileLength_ = l > 0.0f ? l : 1.0f; }

    /// Points in world space as they will be drawn.
    std::vector<Vector2> worldPoints() const;
    /// The same into out (cleared first; its capacity is kept).
    void worldPoints(std::vector<Vector2>& out) const;

    void draw(WorldDrawContext& ctx) override;

private:
    bool useWorldSpace_ = true;
    std::vector<Vector3> positions_;
    std::string texturePath_;
    TextureId texture_ = 0;
    std::uint64_t textureDevice_ = 0;
    Vector2 textureOffset_;
    float textureTileLength_ = 1.0f;
};
