#pragma once
// The software device behind a device of the test's own: every call goes to
// the offscreen SDL device, so a test can watch or withhold what it needs
// (uploads counted, part-texture updates refused) and still read real pixels.
// Part-texture updates are not forwarded: a device that wants them overrides
// updateTextureRegion and updatesTextureRegions.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/sdl/SdlRenderDevice.h"

class ForwardingDevice : public RenderDevice {
public:
    explicit ForwardingDevice(std::unique_ptr<SdlRenderDevice> inner) : inner_(std::move(inner)) {}
    int targetWidth() const override { return inner_->targetWidth(); }
    int targetHeight() const override { return inner_->targetHeight(); }
    void beginFrame(Color c) override { inner_->beginFrame(c); }
    void endFrame() override { inner_->endFrame(); }
    TextureId loadTexture(const std::string& path) override { return inner_->loadTexture(path); }
    TextureId createTexture(int w, int h, const std::uint8_t* rgba) override { return inner_->createTexture(w, h, rgba); }
    bool updateTexture(TextureId t, const std::uint8_t* rgba) override { return inner_->updateTexture(t, rgba); }
    void destroyTexture(TextureId t) override { inner_->destroyTexture(t); }
    Vector2 textureSize(TextureId t) const override { return inner_->textureSize(t); }
    void setBlendMode(BlendMode m) override { inner_->setBlendMode(m); }
    void setClipRect(const RectInt* clip) override { inner_->setClipRect(clip); }
    void drawGeometry(TextureId t, const Vertex* v, int vc, const int* i, int ic) override {
        inner_->drawGeometry(t, v, vc, i, ic);
    }
    bool readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) override { return inner_->readPixels(rgba, w, h); }
    std::uint64_t framesShown() const override { return inner_->framesShown(); }

protected:
    SdlRenderDevice& inner() { return *inner_; }

private:
    std::unique_ptr<SdlRenderDevice> inner_;
};
