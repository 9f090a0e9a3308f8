#pragma once
// A five-pointed star drawn as triangles, filled or as an outline, centred in
// its rect (the smaller side is its diameter). Star ratings are drawn with it
// so they read the same in every font and language.
#include "platform/widgets/Graphic.h"

class StarShape : public Graphic {
public:
    /// Inner radius as a fraction of the outer one (0.38 ≈ the classic star).
    float innerRatio = 0.45f;
    /// 0 = filled; otherwise the outline width as a fraction of the outer radius.
    float outlineWidth = 0.0f;

    void draw(RenderDevice& device, const WidgetDrawContext& ctx) override;
};
