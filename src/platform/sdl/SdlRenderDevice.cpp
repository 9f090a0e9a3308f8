#include "SdlRenderDevice.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>

#include "SdlCodecLibraries.h"

#include "platform/core/FileRead.h"
#include "platform/core/Log.h"

struct SdlRenderDevice::Batch {
    TextureId texture = 0;
    bool opaque = true;  ///< every vertex has alpha 255
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

namespace {
/// An image file larger than this is not a sprite (bytes; the game's are a few KiB).
constexpr std::uintmax_t MAX_IMAGE_BYTES = 16u << 20;
/// Widest or tallest image decoded (pixels): 8192 is what every renderer takes
/// as one texture, and 256 MiB decoded at most.
constexpr int MAX_IMAGE_SIDE = 8192;

/// A PNG's width and height from its header (big-endian, bytes 16-23), before
/// anything is decoded; nullopt for what is not a PNG.
std::optional<std::pair<std::uint32_t, std::uint32_t>> pngSize(const std::string& bytes) {
    static const char SIGNATURE[] = "\x89PNG\r\n\x1a\n";
    constexpr std::size_t HEADER_END = 24;
    if (bytes.size() < HEADER_END || bytes.compare(0, 8, SIGNATURE, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0)
        return std::nullopt;
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return std::make_pair(be32(16), be32(20));
}

Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The shape texture: one row of white discs of falling sizes, each with a
// transparent texel all round (linear filtering reads one texel past a quad's edge),
// and a white patch for untextured geometry.
constexpr int SHAPES_WIDTH = 516;
constexpr int SHAPES_HEIGHT = 258;
struct DiscSlot {
    int size;  ///< texels across
    int x;     ///< left edge in the shape texture (top edge: 1)
};
constexpr DiscSlot DISCS[] = {{8, 507}, {16, 489}, {32, 455}, {64, 389}, {128, 259}, {256, 1}};
constexpr int WHITE_X = 507, WHITE_Y = 12, WHITE_SIZE = 4;
/// Largest on-screen diameter (pixels) drawn from the biggest disc: magnified further,
/// its edge turns soft and a polygon looks better.
constexpr float MAX_DISC_DIAMETER = 320.0f;
/// GPU renderers: indices (three per triangle) a batch holds before it is sent.
constexpr std::size_t MAX_GPU_BATCH_INDICES = std::size_t{512} * 3;

std::vector<std::uint8_t> shapePixels() {
    // White everywhere so filtering never darkens an edge; alpha carries the shapes.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(SHAPES_WIDTH) * SHAPES_HEIGHT * 4, 255);
    for (std::size_t i = 3; i < px.size(); i += 4) px[i] = 0;
    auto alpha = [&](int x, int y) -> std::uint8_t& {
        return px[(static_cast<std::size_t>(y) * SHAPES_WIDTH + static_cast<std::size_t>(x)) * 4 + 3];
    };
    for (const DiscSlot& d : DISCS) {
        const float r = 0.5f * static_cast<float>(d.size);
        for (int y = 0; y < d.size; ++y)
            for (int x = 0; x < d.size; ++x) {
                const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
                // Coverage of the texel, ramping over one texel across the rim.
                const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
                alpha(d.x + x, 1 + y) = static_cast<std::uint8_t>(cover * 255.0f + 0.5f);
            }
    }
    for (int y = 0; y < WHITE_SIZE; ++y)
        for (int x = 0; x < WHITE_SIZE; ++x) alpha(WHITE_X + x, WHITE_Y + y) = 255;
    return px;
}

SDL_BlendMode sdlBlend(BlendMode m) {
    switch (m) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply: return SDL_BLENDMODE_MOD;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}
}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer) : renderer_(renderer), batch_(std::make_unique<Batch>()) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // GPU renderers pay per batch, the software one per blended pixel.
    splitByOpacity_ = rendererName() == "software";
    fillsFromShapes_ = !splitByOpacity_;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::createOffscreen(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::errorf("SdlRenderDevice: bad offscreen size {}x{}", width, height);
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        Log::errorf("SdlRenderDevice: cannot make an offscreen surface: {}", SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        Log::errorf("SdlRenderDevice: cannot make a software renderer: {}", SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    auto dev = std::make_unique<SdlRenderDevice>(r);
    dev->ownedSurface_ = surface;
    dev->ownsRenderer_ = true;
    return dev;
}

SdlRenderDevice::~SdlRenderDevice() {
    for (auto& [id, t] : textures_) SDL_DestroyTexture(t.texture);
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (ownedSurface_) SDL_FreeSurface(ownedSurface_);
}

std::string SdlRenderDevice::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

int SdlRenderDevice::targetWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int SdlRenderDevice::targetHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void SdlRenderDevice::beginFrame(Color c) {
    batch_->vertices.clear();
    batch_->indices.clear();
    batches_ = 0;
    blend_ = BlendMode::Alpha;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
    SDL_RenderClear(renderer_);
}

void SdlRenderDevice::endFrame() {
    flush();
    lastFrameBatches_ = batches_;
    if (frameEndHook_) {
        auto hook = std::move(frameEndHook_);
        frameEndHook_ = nullptr;
        hook(*this);
    }
    const Uint64 before = SDL_GetPerformanceCounter();
    SDL_RenderPresent(renderer_);
    presentSeconds_ +=
        static_cast<double>(SDL_GetPerformanceCounter() - before) / static_cast<double>(SDL_GetPerformanceFrequency());
    ++framesShown_;
    if (presentedHook_) {
        auto hook = std::move(presentedHook_);
        presentedHook_ = nullptr;
        hook();
    }
}

void SdlRenderDevice::flush() {
    Batch& b = *batch_;
    if (b.indices.empty()) return;
    SDL_Texture* tex = nullptr;
    if (b.texture) {
        auto it = textures_.find(b.texture);
        if (it != textures_.end()) tex = it->second.texture;
    }
    SDL_BlendMode mode = sdlBlend(blend_);
    if (tex) {
        SDL_SetTextureBlendMode(tex, mode);
    } else {
        // Opaque fills blend to the same pixels as copies; the software renderer
        // copies many times faster than it blends.
        const bool copy = blend_ == BlendMode::Alpha && b.opaque && splitByOpacity_;
        if (copy) mode = SDL_BLENDMODE_NONE;
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
    if (batchObserver_)
        batchObserver_(tex, static_cast<int>(mode), b.vertices.data(), static_cast<int>(b.vertices.size()),
                       b.indices.data(), static_cast<int>(b.indices.size()));
    SDL_RenderGeometry(renderer_, tex, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
    ++batches_;
    b.vertices.clear();
    b.indices.clear();
    b.opaque = true;
}

TextureId SdlRenderDevice::placeholder() {
    if (placeholder_) return placeholder_;
    const std::uint8_t magenta[4 * 4] = {255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255, 255, 0, 255, 255};
    placeholder_ = createTexture(2, 2, magenta);
    return placeholder_;
}

TextureId SdlRenderDevice::shapes() {
    if (shapesTried_) return shapes_;
    shapesTried_ = true;
    const std::vector<std::uint8_t> px = shapePixels();
    shapes_ = createTexture(SHAPES_WIDTH, SHAPES_HEIGHT, px.data());
    return shapes_;
}

TextureId SdlRenderDevice::discTexture(float diameterPixels, DeviceRect& uv) {
    // Only where fills come from the same texture: elsewhere each disc would end a batch.
    if (!fillsFromShapes_ || !(diameterPixels > 0.0f) || diameterPixels > MAX_DISC_DIAMETER || !shapes()) return 0;
    // The smallest disc at least as big: shrunk by less than half, so linear
    // filtering keeps its edge smooth.
    const DiscSlot* slot = &DISCS[std::size(DISCS) - 1];
    for (const DiscSlot& d : DISCS)
        if (static_cast<float>(d.size) >= diameterPixels) {
            slot = &d;
            break;
        }
    uv = {static_cast<float>(slot->x) / SHAPES_WIDTH, 1.0f / SHAPES_HEIGHT,
          static_cast<float>(slot->size) / SHAPES_WIDTH, static_cast<float>(slot->size) / SHAPES_HEIGHT};
    return shapes_;
}

TextureId SdlRenderDevice::adoptTexture(SDL_Texture* texture) {
    if (!texture) {
        Log::error("SdlRenderDevice: adoptTexture needs a texture");
        return 0;
    }
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    const TextureId id = nextTexture_++;
    textures_[id] = {texture, w, h};
    return id;
}

TextureId SdlRenderDevice::loadTexture(const std::string& path) {
    if (auto it = byPath_.find(path); it != byPath_.end()) return it->second;
    // A map names its images: only a regular file of a sane size is decoded, and a PNG
    // whose header claims more pixels than a texture holds is refused before decoding.
    // Each refusal is logged once per path: the placeholder is remembered under it.
    const FileRead::Result file = FileRead::read(path, MAX_IMAGE_BYTES);
    if (!file.ok()) {
        Log::errorf("Image not found or unreadable: {}", FileRead::describe(path, file));
        return byPath_[path] = placeholder();
    }
    if (const auto side = pngSize(file.text); side && (side->first > MAX_IMAGE_SIDE || side->second > MAX_IMAGE_SIDE)) {
        Log::errorf("Image refused: {} is {}x{} pixels; the limit is {} a side", path, side->first, side->second,
                    MAX_IMAGE_SIDE);
        return byPath_[path] = placeholder();
    }
    const SdlCodecLibraries::Image* img = SdlCodecLibraries::image();
    if (!img) return byPath_[path] = placeholder();  // logged once: which library, and why
    SDL_Surface* surface = img->loadRw(SDL_RWFromConstMem(file.text.data(), static_cast<int>(file.text.size())), 1);
    if (surface && (surface->w > MAX_IMAGE_SIDE || surface->h > MAX_IMAGE_SIDE)) {
        Log::errorf("Image refused: {} is {}x{} pixels; the limit is {} a side", path, surface->w, surface->h,
                    MAX_IMAGE_SIDE);
        SDL_FreeSurface(surface);
        return byPath_[path] = placeholder();
    }
    if (!surface) {
        Log::errorf("Image not found or unreadable: {} ({})", path, SDL_GetError());
        return byPath_[path] = placeholder();
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!tex) {
        Log::errorf("Image cannot be made into a texture: {} ({})", path, SDL_GetError());
        return byPath_[path] = placeholder();
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return byPath_[path] = adoptTexture(tex);
}

TextureId SdlRenderDevice::createTexture(int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        Log::errorf("SdlRenderDevice: bad texture size {}x{}", width, height);
        return 0;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!tex) {
        Log::errorf("SdlRenderDevice: cannot make a {}x{} texture: {}", width, height, SDL_GetError());
        return 0;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    if (rgba) {
        SDL_UpdateTexture(tex, nullptr, rgba, width * 4);
    } else {
        std::vector<std::uint8_t> clear(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
        SDL_UpdateTexture(tex, nullptr, clear.data(), width * 4);
    }
    return adoptTexture(tex);
}

bool SdlRenderDevice::updateTexture(TextureId texture, const std::uint8_t* rgba) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || !rgba) {
        Log::warningf("SdlRenderDevice: updateTexture on unknown texture {}", texture);
        return false;
    }
    if (batch_->texture == texture) flush();
    return SDL_UpdateTexture(it->second.texture, nullptr, rgba, it->second.width * 4) == 0;
}

bool SdlRenderDevice::updateTextureRegion(TextureId texture, const RectInt& region, const std::uint8_t* rgba) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || !rgba) {
        Log::warningf("SdlRenderDevice: updateTextureRegion on unknown texture {}", texture);
        return false;
    }
    const Tex& t = it->second;
    if (region.x < 0 || region.y < 0 || region.width <= 0 || region.height <= 0 || region.x + region.width > t.width ||
        region.y + region.height > t.height) {
        Log::warningf("SdlRenderDevice: region {}x{} at ({}, {}) is outside texture {} ({}x{})", region.width,
                      region.height, region.x, region.y, texture, t.width, t.height);
        return false;
    }
    // Geometry already given must still see the old pixels.
    if (batch_->texture == texture) flush();
    const SDL_Rect r{region.x, region.y, region.width, region.height};
    return SDL_UpdateTexture(t.texture, &r, rgba, region.width * 4) == 0;
}

void SdlRenderDevice::destroyTexture(TextureId texture) {
    auto it = textures_.find(texture);
    if (it == textures_.end() || texture == placeholder_ || texture == shapes_) return;
    if (batch_->texture == texture) flush();
    SDL_DestroyTexture(it->second.texture);
    textures_.erase(it);
    std::erase_if(byPath_, [texture](const auto& kv) { return kv.second == texture; });
}

Vector2 SdlRenderDevice::textureSize(TextureId texture) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return {};
    return {static_cast<float>(it->second.width), static_cast<float>(it->second.height)};
}

void SdlRenderDevice::setBlendMode(BlendMode mode) {
    if (mode == blend_) return;
    flush();
    blend_ = mode;
}

void SdlRenderDevice::setClipRect(const RectInt* clip) {
    flush();
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const SDL_Rect r{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderDevice::drawGeometry(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                                   int indexCount) {
    if (!vertices || vertexCount <= 0 || !indices || indexCount <= 0 || indexCount % 3 != 0) {
        Log::warningf("SdlRenderDevice: bad geometry ({} vertices, {} indices)", vertexCount, indexCount);
        return;
    }
    if (texture && !textures_.count(texture)) texture = placeholder();
    // Untextured geometry from the white patch (the middle of it: filtering reads only white).
    const bool white = !texture && fillsFromShapes_ && shapes();
    if (white) texture = shapes_;
    const SDL_FPoint whiteUv{static_cast<float>(WHITE_X + WHITE_SIZE / 2) / SHAPES_WIDTH,
                             static_cast<float>(WHITE_Y + WHITE_SIZE / 2) / SHAPES_HEIGHT};
    Batch& b = *batch_;
    if (b.texture != texture) {
        flush();
        b.texture = texture;
    }
    if (!texture && splitByOpacity_) {
        // Keep opaque and see-through fills in separate batches (see flush).
        bool opaque = true;
        for (int i = 0; i < vertexCount && opaque; ++i) opaque = toByte(vertices[i].color.a) == 255;
        if (opaque != b.opaque && !b.indices.empty()) flush();
        b.opaque = opaque;
    }
    if (fillsFromShapes_ && b.indices.size() >= MAX_GPU_BATCH_INDICES) {
        // Hand a full batch to the driver now: a software GL (Mesa's llvmpipe) gets
        // through a frame's worth of geometry faster in pieces of this size than in
        // one call at the end of the frame.
        flush();
        SDL_RenderFlush(renderer_);
    }
    const int base = static_cast<int>(b.vertices.size());
    const bool wasOpaque = b.opaque;
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        const Uint8 a = toByte(v.color.a);
        b.vertices.push_back({{v.position.x, v.position.y},
                              {toByte(v.color.r), toByte(v.color.g), toByte(v.color.b), a},
                              white ? whiteUv : SDL_FPoint{v.uv.x, v.uv.y}});
    }
    for (int i = 0; i < indexCount; ++i) {
        const int idx = indices[i];
        if (idx < 0 || idx >= vertexCount) {
            Log::warningf("SdlRenderDevice: index {} out of range ({} vertices)", idx, vertexCount);
            b.vertices.resize(static_cast<std::size_t>(base));
            b.indices.resize(b.indices.size() - static_cast<std::size_t>(i));
            b.opaque = wasOpaque;
            return;
        }
        b.indices.push_back(base + idx);
    }
}

bool SdlRenderDevice::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    flush();
    width = targetWidth();
    height = targetHeight();
    if (width <= 0 || height <= 0) return false;
    rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
        Log::errorf("SdlRenderDevice: cannot read pixels back: {}", SDL_GetError());
        return false;
    }
    return true;
}

void SdlRenderDevice::waitUntilDrawn() {
    flush();
    const SDL_Rect one{0, 0, 1, 1};
    std::uint8_t px[4];
    SDL_RenderReadPixels(renderer_, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
}

bool SdlRenderDevice::savePng(const std::string& path) {
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    if (!readPixels(px, w, h)) return false;
    return writePng(path, px, w, h);
}

bool SdlRenderDevice::writePng(const std::string& path, const std::vector<std::uint8_t>& rgba, int w, int h) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Log::errorf("Cannot write {}: no picture of {} x {} pixels to write", path, w, h);
        return false;
    }
    // SDL only reads the pixels; the surface does not own them.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), w, h, 32, w * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::errorf("Cannot write {}: {}", path, SDL_GetError());
        return false;
    }
    const SdlCodecLibraries::Image* img = SdlCodecLibraries::image();
    const bool ok = img && img->savePng(s, path.c_str()) == 0;
    if (!ok) Log::errorf("Cannot write {}: {}", path, img ? SDL_GetError() : "no image library");
    SDL_FreeSurface(s);
    return ok;
}
