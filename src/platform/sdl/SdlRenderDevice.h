#pragma once
// The drawing device on SDL_Renderer (SDL_RenderGeometry). Geometry is batched
// while texture, blend mode and clip stay the same, so thousands of sprites cost a
// handful of renderer calls. Either draws to a window's renderer or, for tests and
// benchmarks, to an offscreen software surface.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/RenderDevice.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Vertex;

class SdlRenderDevice : public RenderDevice {
public:
    /// Draws with renderer (not owned).
    explicit SdlRenderDevice(SDL_Renderer* renderer);
    /// A software renderer on a width × height surface; nullptr (error logged) on failure.
    static std::unique_ptr<SdlRenderDevice> createOffscreen(int width, int height);
    ~SdlRenderDevice() override;

    /// SDL's name of the renderer ("opengl", "opengles2", "software", ...).
    std::string rendererName() const;
    /// Takes ownership of an SDL texture made on this device's renderer and gives it an id.
    TextureId adoptTexture(SDL_Texture* texture);

    /// Runs once, at the next endFrame, after drawing and before the picture is shown
    /// (reading pixels after presenting is undefined on GL).
    void onNextFrameEnd(std::function<void(SdlRenderDevice&)> fn) { frameEndHook_ = std::move(fn); }
    /// Runs once, right after the next frame has been presented (slow work that
    /// should not hold the picture back, such as encoding a screenshot).
    void onNextFramePresented(std::function<void()> fn) { presentedHook_ = std::move(fn); }
    /// Seconds spent presenting (waiting for the swap or vertical sync) since the last
    /// call; 0 when no frame was presented meanwhile.
    double takePresentSeconds() { return std::exchange(presentSeconds_, 0.0); }
    /// Waits until the renderer has drawn everything queued (reads one pixel back);
    /// benchmarks call it so a GPU renderer's time is counted.
    void waitUntilDrawn();
    /// Writes the current target to a PNG file; false (error logged) on failure.
    bool savePng(const std::string& path);
    /// Writes width × height RGBA pixels (rows top down) to a PNG file; false (logged) on failure.
    static bool writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height);

    int targetWidth() const override;
    int targetHeight() const override;
    void beginFrame(Color clearColor) override;
    void endFrame() override;
    TextureId loadTexture(const std::string& path) override;
    TextureId createTexture(int width, int height, const std::uint8_t* rgba) override;
    bool updateTexture(TextureId texture, const std::uint8_t* rgba) override;
    bool updateTextureRegion(TextureId texture, const RectInt& region, const std::uint8_t* rgba) override;
    bool updatesTextureRegions() const override { return true; }
    std::uint64_t framesShown() const override { return framesShown_; }
    void destroyTexture(TextureId texture) override;
    Vector2 textureSize(TextureId texture) const override;
    TextureId discTexture(float diameterPixels, DeviceRect& uv) override;
    void setBlendMode(BlendMode mode) override;
    void setClipRect(const RectInt* clip) override;
    void drawGeometry(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                      int indexCount) override;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

    /// Sees every batch as it goes to SDL_RenderGeometry (texture or null, SDL blend
    /// mode, vertices, indices): benchmarks copy a frame to draw it without the game.
    using BatchObserver = std::function<void(SDL_Texture*, int, const SDL_Vertex*, int, const int*, int)>;
    void setBatchObserver(BatchObserver observer) { batchObserver_ = std::move(observer); }
    SDL_Renderer* renderer() const { return renderer_; }

    /// Renderer calls made for geometry in the last frame (batches).
    int lastFrameBatches() const { return lastFrameBatches_; }

private:
    struct Batch;
    struct Tex { SDL_Texture* texture; int width; int height; };
    void flush();
    TextureId placeholder();
    /// The shape texture (discs and a white patch), made on first use; 0 if it cannot be.
    TextureId shapes();

    SDL_Renderer* renderer_;
    SDL_Surface* ownedSurface_ = nullptr;  ///< offscreen only
    bool ownsRenderer_ = false;
    std::unique_ptr<Batch> batch_;
    bool splitByOpacity_ = false;  ///< software renderer: opaque fills copy instead of blend
    BlendMode blend_ = BlendMode::Alpha;
    TextureId nextTexture_ = 1;
    TextureId placeholder_ = 0;
    TextureId shapes_ = 0;
    bool shapesTried_ = false;
    /// GPU renderers: untextured geometry samples the shape texture's white patch, so
    /// fills and disc sprites share one batch (a texture switch would end it).
    bool fillsFromShapes_ = false;
    std::unordered_map<TextureId, Tex> textures_;
    std::unordered_map<std::string, TextureId> byPath_;
    std::function<void(SdlRenderDevice&)> frameEndHook_;
    std::function<void()> presentedHook_;
    BatchObserver batchObserver_;
    double presentSeconds_ = 0.0;
    std::uint64_t framesShown_ = 0;
    int batches_ = 0;
    int lastFrameBatches_ = 0;
};
