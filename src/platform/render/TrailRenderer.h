#pragma once
// A trail left behind by its moving object: points are recorded each frame the
// object has moved minVertexDistance or more, and each lives `time` seconds of
// game time. Width and colour blend from the head (start) to the tail (end).
#include <vector>

#include "StrokeRenderer.h"

class TrailRenderer : public StrokeRenderer {
public:
    /// The tail thins to nothing and fades out unless told otherwise.
    TrailRenderer() : StrokeRenderer(0.0f, Color{1, 1, 1, 0}) {}

    /// Seconds a point lives.
    float time() const { return time_; }
    void setTime(float seconds) { time_ = seconds > 0.0f ? seconds : 0.0f; }
    /// World units the object must move before a new point is recorded.
    float minVertexDistance() const { return minVertexDistance_; }
    void setMinVertexDistance(float d) { minVertexDistance_ = d; }
    /// Keeps recording while the renderer is disabled (it stops drawing only).
    bool emitting() const { return emitting_; }
    void setEmitting(bool on) { emitting_ = on; }

    /// Forgets every recorded point.
    void clear();
    int positionCount() const { return static_cast<int>(points_.size()); }
    /// Recorded points, oldest first (the object's current position is drawn as the head).
    std::vector<Vector2> points() const;

    void lateUpdate() override;
    void onEnable() override;
    void draw(WorldDrawContext& ctx) override;

private:
    struct Point { Vector2 position; float bornAt; };
    void expire(float now);
    float time_ = 1.0f;
    float minVertexDistance_ = 0.1f;
    bool emitting_ = true;
    std::vector<Point> points_;
};
