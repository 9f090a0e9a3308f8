#pragma once
// A simple radial 2D light: a soft disc of colour added to the picture around its
// object. A dynamic light follows its object every frame; a static one keeps the
// position and shape computed at its last rebuild (call rebuild after the scene
// around it changed). Switching it off is disabling the component or its object.
#include "Renderer.h"

enum class LightKind { Dynamic = 0, Static = 1 };

class Light2D : public Renderer {
public:
    Light2D();

    LightKind kind = LightKind::Dynamic;
    Color color{1.0f, 0.95f, 0.8f, 1.0f};
    float intensity = 0.6f;   ///< 0..1, alpha of the centre
    float radius = 10.0f;     ///< world units
    int segments = 48;        ///< triangles in the disc

    /// Recomputes a static light from its object's current pose.
    void rebuild();
    int rebuildCount() const { return rebuildCount_; }

    void start() override;
    void draw(WorldDrawContext& ctx) override;

private:
    Vector2 builtPosition_;
    float builtRadius_ = 0.0f;
    bool built_ = false;
    int rebuildCount_ = 0;
};
