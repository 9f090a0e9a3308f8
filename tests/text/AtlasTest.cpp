// Runs shared on atlas pages must draw exactly the pixels they drew with a
// texture each, also after the pages filled up and the oldest was reclaimed,
// and a page a frame has drawn from is never written again in that frame.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ForwardingDevice.h"
#include "platform/sdl/text/SdlTextEngine.h"

namespace {

/// A software device that says it cannot update part of a texture, so the
/// engine keeps one texture per run on it.
using WholeTexturesOnly = ForwardingDevice;

constexpr int W = 480;
constexpr int H = 200;

const char* const LINES[] = {"English  Français", "русский 日本語", "한국어 ภาษาไทย", "čeština Türkçe"};

/// Draws the four lines (with colours) on device and reads the frame back.
std::vector<std::uint8_t> drawLines(SdlTextEngine& engine, RenderDevice& device) {
    device.beginFrame(Color{0.1f, 0.1f, 0.2f, 1.0f});
    float y = 4.0f;
    for (const char* line : LINES) {
        TextLayout l = engine.layoutString(line, 30, Color{1.0f, 0.8f, 0.3f, 1.0f});
        engine.draw(device, l, {6.0f, y}, 1.0f, Color{1.0f, 1.0f, 1.0f, 0.9f});
        y += 46.0f;
    }
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(device.readPixels(px, w, h));
    device.endFrame();
    return px;
}

TEST(TextAtlas, DrawsTheSamePixelsAsATexturePerRunAlsoAfterPagesAreReclaimed) {
    SdlTextEngine engine;
    ASSERT_TRUE(engine.fonts().ready());
    auto atlasDevice = SdlRenderDevice::createOffscreen(W, H);
    auto inner = SdlRenderDevice::createOffscreen(W, H);
    ASSERT_TRUE(atlasDevice && inner);
    WholeTexturesOnly wholeDevice(std::move(inner));
    const std::vector<std::uint8_t> expected = drawLines(engine, wholeDevice);
    EXPECT_EQ(engine.atlasPageCount(), 0);

    EXPECT_EQ(drawLines(engine, *atlasDevice), expected);
    EXPECT_GE(engine.atlasPageCount(), 1);

    // Big runs, a few new ones a frame, fill every page, so the lines' page is
    // emptied and they are placed again elsewhere.
    for (int i = 0; i < 160; ++i) {
        if (i % 4 == 0) atlasDevice->beginFrame(Color::black());
        TextLayout big = engine.layoutString(fmt::format("W{}", i), 150, Color::white());
        engine.draw(*atlasDevice, big, {0, 0}, 1.0f, Color::white());
        if (i % 4 == 3) atlasDevice->endFrame();
    }
    const long long before = engine.rasterisedCount();
    EXPECT_EQ(drawLines(engine, *atlasDevice), expected);
    EXPECT_GT(engine.rasterisedCount(), before) << "the lines' page was never reclaimed";
    EXPECT_EQ(drawLines(engine, *atlasDevice), expected);
}

/// The software device with part-texture updates, watching which textures each
/// frame draws from and whether one is written after that in the same frame.
class FrameWatching : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;
    bool updatesTextureRegions() const override { return true; }
    bool updateTextureRegion(TextureId t, const RectInt& r, const std::uint8_t* rgba) override {
        if (drawn.count(t)) ++writesAfterDrawing;
        return inner().updateTextureRegion(t, r, rgba);
    }
    bool updateTexture(TextureId t, const std::uint8_t* rgba) override {
        if (drawn.count(t)) ++writesAfterDrawing;
        return ForwardingDevice::updateTexture(t, rgba);
    }
    void beginFrame(Color c) override {
        drawn.clear();
        ForwardingDevice::beginFrame(c);
    }
    void drawGeometry(TextureId t, const Vertex* v, int vc, const int* i, int ic) override {
        drawn.insert(t);
        ForwardingDevice::drawGeometry(t, v, vc, i, ic);
    }
    std::set<TextureId> drawn;
    int writesAfterDrawing = 0;
};

/// One frame of the labels in words, one under the other, read back before it is shown.
std::vector<std::uint8_t> drawFrame(SdlTextEngine& engine, RenderDevice& device,
                                    const std::vector<std::string>& words) {
    device.beginFrame(Color{0.1f, 0.1f, 0.2f, 1.0f});
    float y = 4.0f;
    for (const std::string& word : words) {
        engine.draw(device, engine.layoutString(word, 28, Color::white()), {6.0f, y}, 1.0f, Color::white());
        y += 40.0f;
    }
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(device.readPixels(px, w, h));
    device.endFrame();
    return px;
}

TEST(TextAtlas, ALabelNewInAFrameLeavesThePagesThatFrameDrewFromAloneAndJoinsThemNextFrame) {
    auto wholeInner = SdlRenderDevice::createOffscreen(W, H);
    auto watchedInner = SdlRenderDevice::createOffscreen(W, H);
    ASSERT_TRUE(wholeInner && watchedInner);
    WholeTexturesOnly whole(std::move(wholeInner));
    FrameWatching watched(std::move(watchedInner));
    SdlTextEngine reference, engine;
    ASSERT_TRUE(engine.fonts().ready());

    // A panel's labels appearing one frame after another, each drawn after the ones before it.
    const std::vector<std::vector<std::string>> frames = {
        {"Pause"}, {"Pause", "Restart"}, {"Pause", "Restart", "Quit", "Next"}, {"Pause", "Restart", "Quit", "Next"}};
    for (size_t f = 0; f < frames.size(); ++f) {
        EXPECT_EQ(drawFrame(engine, watched, frames[f]), drawFrame(reference, whole, frames[f])) << "frame " << f + 1;
        EXPECT_EQ(watched.writesAfterDrawing, 0) << "frame " << f + 1 << " wrote to a page it had drawn from";
    }
    EXPECT_EQ(watched.drawn.size(), 1u) << "the labels made while the page was in use never moved onto it";
}

}  // namespace
