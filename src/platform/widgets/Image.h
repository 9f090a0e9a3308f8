#pragma once
// A rectangle filled with a colour or a PNG (relative paths are under assets/).
// A missing file shows the drawing device's magenta placeholder.
#include <cstdint>
#include <string>

#include "platform/render/RenderTypes.h"
#include "platform/widgets/Graphic.h"

class Image : public Graphic {
public:
    /// PNG path; empty = a plain colour fill.
    std::string sprite;
    /// Keeps the picture's width-to-height ratio inside the rect (centred).
    bool preserveAspect = false;

    /// Drawn instead of sprite while set (the pressed/selected looks of a button). "" = none.
    void setOverrideSprite(std::string path) { overrideSprite_ = std::move(path); }
    const std::string& overrideSprite() const { return overrideSprite_; }
    const std::string& activeSprite() const { return overrideSprite_.empty() ? sprite : overrideSprite_; }

    void draw(RenderDevice& device, const WidgetDrawContext& ctx) override;

private:
    std::string overrideSprite_;
    std::string loadedPath_;
    std::uint64_t loadedDevice_ = 0;
    TextureId texture_ = 0;
};
