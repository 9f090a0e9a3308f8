#pragma once
// Hook through which the drawing device draws text. The text module (fonts,
// shaping, fallback between scripts) installs one; the device itself knows no
// fonts. Without a drawer, text draws nothing and a warning is logged once.
#include <string>

#include "RenderTypes.h"

class RenderDevice;

/// One run of text in one style.
struct TextRun {
    std::string text;        ///< UTF-8; may mix scripts, the drawer splits it as needed
    std::string font;        ///< font key known to the drawer; "" = the default face
    float sizePx = 16.0f;    ///< font size in device pixels
    Color color = Color::white();
    Vector2 origin;          ///< top-left of the run's line box, device pixels (y down)
    std::string language;    ///< optional language code ("ja", "zh-TW", "th", ...) to pick faces
};

class TextDrawer {
public:
    virtual ~TextDrawer() = default;
    /// Draws the run through device (textures, geometry). Returns its advance width in pixels.
    virtual float drawText(RenderDevice& device, const TextRun& run) = 0;
    /// Size of the run's line box in pixels, without drawing.
    virtual Vector2 measureText(const TextRun& run) = 0;

    /// The drawer the devices use; nullptr = none. Not owned.
    static TextDrawer* current();
    static void setCurrent(TextDrawer* drawer);
};
