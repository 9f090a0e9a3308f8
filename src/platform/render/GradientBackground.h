#pragma once
// A backdrop that fills the whole target with a vertical colour gradient, drawn
// in screen space (it does not scroll with the camera). Give it the lowest
// sorting order so everything else draws over it.
#include "Renderer.h"

class GradientBackground : public Renderer {
public:
    Color topColor{0.03f, 0.04f, 0.08f, 1.0f};
    Color bottomColor{0.05f, 0.06f, 0.14f, 1.0f};

    void draw(WorldDrawContext& ctx) override;
};
