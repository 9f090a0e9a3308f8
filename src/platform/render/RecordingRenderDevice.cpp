/*
 * Stands in for a real device by bookkeeping alone: textures are sizes and paths under rising ids,
 * and each accepted draw is stored with the blend mode and clip in force at that moment. Recorded
 * calls last until the next beginFrame(), while textures and the list of requested paths live on
 * across frames.
 */
#include "RecordingRenderDevice.h"

#include <filesystem>

#include "platform/core/Log.h"

RecordingRenderDevice::RecordingRenderDevice(int width, int height) : width_(width), height_(height) {}

void RecordingRenderDevice::beginFrame(Color clearColor) {
    clearColor_ = clearColor;
    calls_.clear();
    blend_ = BlendMode::Alpha;
    clip_ = {};
}

TextureId RecordingRenderDevice::loadTexture(const std::string& path) {
    // Noted before the lookup, so repeated requests for an already known path are listed too.
    loadedPaths_.push_back(path);
    for (const auto& [id, t] : textures_)
        if (t.path == path) return id;
    std::error_code ec;
    // The error_code form reports a failed check as false instead of throwing. The file is never
    // decoded, so a found image is also recorded as 1 × 1.
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::errorf("Image not found or unreadable: {}", path);
        // The placeholder: a 1 × 1 texture remembered under the path.
    }
    const TextureId id = nextTexture_++;
    textures_[id] = {1, 1, path};
    return id;
}

TextureId RecordingRenderDevice::createTexture(int width, int height, const std::uint8_t*) {
    // Texture 0 means untextured drawing, so ids start at 1 and 0 is free to signal failure.
    if (width <= 0 || height <= 0) {
        Log::errorf("RecordingRenderDevice: bad texture size {}x{}", width, height);
        return 0;
    }
    const TextureId id = nextTexture_++;
    textures_[id] = {width, height, ""};
    return id;
}

bool RecordingRenderDevice::updateTexture(TextureId texture, const std::uint8_t*) {
    return textures_.count(texture) != 0;
}

void RecordingRenderDevice::destroyTexture(TextureId texture) { textures_.erase(texture); }

Vector2 RecordingRenderDevice::textureSize(TextureId texture) const {
    auto it = textures_.find(texture);
    if (it == textures_.end()) return {};
    return {static_cast<float>(it->second.width), static_cast<float>(it->second.height)};
}

void RecordingRenderDevice::drawGeometry(TextureId texture, const Vertex* vertices, int vertexCount, const int* indices,
                                         int indexCount) {
    // Rejected geometry leaves no record, so a call with 7 indices shows up only as a warning.
    if (!vertices || vertexCount <= 0 || !indices || indexCount <= 0 || indexCount % 3 != 0) {
        Log::warningf("RecordingRenderDevice: bad geometry ({} vertices, {} indices)", vertexCount, indexCount);
        return;
    }
    DrawCall c;
    c.texture = texture;
    c.blend = blend_;
    c.clip = clip_;
    // The arrays are copied because callers reuse or free their buffers once the draw returns.
    c.vertices.assign(vertices, vertices + vertexCount);
    c.indices.assign(indices, indices + indexCount);
    calls_.push_back(std::move(c));
}
