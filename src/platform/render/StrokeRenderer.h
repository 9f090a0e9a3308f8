#pragma once
// Base of the renderers that draw a stroke along points (lines, trails): a width
// and a colour that blend from the start of the stroke (t = 0) to its end (t = 1).
#include "Renderer.h"

class StrokeRenderer : public Renderer {
public:
    /// World units (before widthMultiplier).
    float startWidth() const { return startWidth_; }
    void setStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void setEndWidth(float w) { endWidth_ = w; }
    float widthMultiplier() const { return widthMultiplier_; }
    void setWidthMultiplier(float m) { widthMultiplier_ = m; }
    Color startColor() const { return startColor_; }
    void setStartColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void setEndColor(Color c) { endColor_ = c; }

protected:
    StrokeRenderer(float endWidth, Color endColor) : endWidth_(endWidth), endColor_(endColor) {}
    /// Width in world units at t in [0, 1] along the stroke, multiplier applied.
    float widthAt(float t) const { return (startWidth_ + (endWidth_ - startWidth_) * t) * widthMultiplier_; }
    Color colorAt(float t) const { return Color::Lerp(startColor_, endColor_, t); }

private:
    float startWidth_ = 1.0f;
    float endWidth_;
    float widthMultiplier_ = 1.0f;
    Color startColor_ = Color::white();
    Color endColor_;
};
