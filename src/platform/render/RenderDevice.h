#pragma once
// The abstract drawing device. The SDL renderer and the recording device used by
// tests implement it; world renderers and widgets draw only through it.
//
// Coordinates are device pixels of the current target: origin top-left, y down.
// (Camera and Input give screen points with y up; flip with targetHeight() - y.)
// Textures are RGBA, 8 bits per channel, straight (not premultiplied) alpha.
#include <cstdint>
#include <string>
#include <vector>

#include "RenderTypes.h"
#include "TextDrawer.h"

class RenderDevice {
public:
    RenderDevice();
    virtual ~RenderDevice() = default;

    /// Unique per device for the whole run: lets renderers know their cached texture
    /// ids belong to this device.
    std::uint64_t serial() const { return serial_; }

    /// Size of the target being drawn, in pixels.
    virtual int targetWidth() const = 0;
    virtual int targetHeight() const = 0;

    /// Starts a frame: clears the target to color and resets clip and blend mode.
    virtual void beginFrame(Color clearColor) = 0;
    /// Ends the frame (presents it on a window).
    virtual void endFrame() = 0;

    // Textures.
    /// Loads a PNG. A missing or unreadable file logs an error naming it and returns
    /// the magenta placeholder texture (never 0), so drawing goes on visibly.
    virtual TextureId loadTexture(const std::string& path) = 0;
    /// New texture from width × height RGBA pixels (rgba may be null: transparent).
    /// Returns 0 and logs an error on bad sizes.
    virtual TextureId createTexture(int width, int height, const std::uint8_t* rgba) = 0;
    /// Replaces all pixels of a texture made by createTexture; false on a bad id.
    virtual bool updateTexture(TextureId texture, const std::uint8_t* rgba) = 0;
    /// Replaces the pixels of region (texture pixels) of a texture made by createTexture;
    /// rgba holds region.width × region.height pixels. false on a bad id or region, and
    /// on devices that cannot (see updatesTextureRegions).
    virtual bool updateTextureRegion(TextureId texture, const RectInt& region, const std::uint8_t* rgba);
    /// Whether updateTextureRegion works here (not by default): callers that would share
    /// one texture between many images otherwise keep a texture per image.
    virtual bool updatesTextureRegions() const { return false; }
    /// Frames shown so far (endFrame calls; 0 on devices that do not count them). A
    /// texture last drawn in an earlier frame can be changed without waiting for the
    /// picture being drawn from it; one drawn in this frame may cost a wait on a GPU
    /// that is still drawing it (Mesa's software GL waits for the whole frame so far).
    virtual std::uint64_t framesShown() const { return 0; }
    virtual void destroyTexture(TextureId texture) = 0;
    /// Size in pixels; (0, 0) for an unknown id.
    virtual Vector2 textureSize(TextureId texture) const = 0;
    /// A white anti-aliased disc (alpha = coverage) that looks clean drawn about
    /// diameterPixels across: uv receives the part of the returned texture it fills.
    /// 0 where the device draws circles better as polygons: the default, and sizes it
    /// has no image for. The texture belongs to the device; do not destroy it.
    virtual TextureId discTexture(float diameterPixels, DeviceRect& uv);

    // Drawing state.
    virtual void setBlendMode(BlendMode mode) = 0;
    /// Restricts drawing to clip (device pixels). nullptr = whole target.
    virtual void setClipRect(const RectInt* clip) = 0;

    /// Triangles: indices index vertices, three per triangle (indexCount % 3 == 0).
    /// With texture 0 the triangles are filled with the vertex colours; otherwise
    /// the texture is sampled at uv and multiplied by the vertex colour.
    virtual void drawGeometry(TextureId texture, const Vertex* vertices, int vertexCount,
                              const int* indices, int indexCount) = 0;

    /// Reads the current target back as RGBA rows, top row first. false when unsupported.
    virtual bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) = 0;

    // Helpers built on the calls above.
    void fillRect(const DeviceRect& r, Color color);
    /// uv: part of the texture, in [0, 1]; tint multiplies the texture.
    void drawTexture(TextureId texture, const DeviceRect& dst, const DeviceRect& uv = DeviceRect(0, 0, 1, 1),
                     Color tint = Color::white());
    /// Text through TextDrawer::current(); returns the advance width (0 without a drawer).
    float drawText(const TextRun& run);
    /// Nested clip rects: the pushed rect is intersected with the current one.
    void pushClipRect(const RectInt& clip);
    void popClipRect();

private:
    std::uint64_t serial_;
    std::vector<RectInt> clipStack_;
};
