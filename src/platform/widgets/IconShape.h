#pragma once
// Small pictograms drawn as triangles, centred in their rect (the smaller side
// is their height): a padlock for what is still closed and a light bulb for a
// hint. Drawn shapes read the same in every font and language.
#include "platform/widgets/Graphic.h"

class IconShape : public Graphic {
public:
    enum class Kind { Lock, Bulb };
    Kind kind = Kind::Lock;

    void draw(RenderDevice& device, const WidgetDrawContext& ctx) override;
};
