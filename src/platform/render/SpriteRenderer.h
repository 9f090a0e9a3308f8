#pragma once
// A sprite: a solid shape or a PNG image, centred on its object, `size` world
// units large before the object's scale, tinted by `color`.
#include <string>

#include "Renderer.h"

enum class SpriteShape { Rectangle = 0, Triangle = 1, Circle = 2, Image = 3 };

class SpriteRenderer : public Renderer {
public:
    SpriteShape shape() const { return shape_; }
    void setShape(SpriteShape shape) { shape_ = shape; }
    /// PNG file, absolute or relative to the assets folder; switches the shape to Image.
    /// The file is loaded on first draw; a bad file logs an error and draws magenta.
    void setImage(const std::string& path);
    const std::string& imagePath() const { return imagePath_; }

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    /// World units before scale.
    Vector2 size() const { return size_; }
    void setSize(Vector2 s) { size_ = s; }
    bool flipX() const { return flipX_; }
    void setFlipX(bool f) { flipX_ = f; }
    bool flipY() const { return flipY_; }
    void setFlipY(bool f) { flipY_ = f; }

    void draw(WorldDrawContext& ctx) override;

private:
    SpriteShape shape_ = SpriteShape::Rectangle;
    std::string imagePath_;
    Color color_ = Color::white();
    Vector2 size_{1.0f, 1.0f};
    bool flipX_ = false;
    bool flipY_ = false;
    TextureId texture_ = 0;
    std::uint64_t textureDevice_ = 0;  ///< serial of the device that owns texture_
};
