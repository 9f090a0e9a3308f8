#pragma once
// A drawing device with no window: it keeps textures in memory and records every
// call, so tests and headless runs can check what would have been drawn.
#include <string>
#include <unordered_map>
#include <vector>

#include "RenderDevice.h"

class RecordingRenderDevice : public RenderDevice {
public:
    struct DrawCall {
        TextureId texture = 0;
        BlendMode blend = BlendMode::Alpha;
        RectInt clip;          ///< width 0 = no clip
        std::vector<Vertex> vertices;
        std::vector<int> indices;
    };

    RecordingRenderDevice(int width = 1280, int height = 720);

    int targetWidth() const override { return width_; }
    int targetHeight() const override { return height_; }
    void setTargetSize(int width, int height) { width_ = width; height_ = height; }

    void beginFrame(Color clearColor) override;
    void endFrame() override { ++framesEnded_; }

    TextureId loadTexture(const std::string& path) override;
    TextureId createTexture(int width, int height, const std::uint8_t* rgba) override;
    bool updateTexture(TextureId texture, const std::uint8_t* rgba) override;
    void destroyTexture(TextureId texture) override;
    Vector2 textureSize(TextureId texture) const override;

    void setBlendMode(BlendMode mode) override { blend_ = mode; }
    void setClipRect(const RectInt* clip) override { clip_ = clip ? *clip : RectInt{}; }
    void drawGeometry(TextureId texture, const Vertex* vertices, int vertexCount,
                      const int* indices, int indexCount) override;
    /// No pixels here.
    bool readPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }

    /// Calls since the last beginFrame.
    const std::vector<DrawCall>& calls() const { return calls_; }
    Color lastClearColor() const { return clearColor_; }
    int framesEnded() const { return framesEnded_; }
    /// Paths passed to loadTexture, in order.
    const std::vector<std::string>& loadedPaths() const { return loadedPaths_; }

private:
    struct Tex { int width; int height; std::string path; };
    int width_;
    int height_;
    BlendMode blend_ = BlendMode::Alpha;
    RectInt clip_;
    Color clearColor_;
    int framesEnded_ = 0;
    TextureId nextTexture_ = 1;
    std::unordered_map<TextureId, Tex> textures_;
    std::vector<DrawCall> calls_;
    std::vector<std::string> loadedPaths_;
};
