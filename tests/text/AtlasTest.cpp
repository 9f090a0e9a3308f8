// Runs shared on atlas pages must draw exactly the pixels they drew with a
// texture each, also after the pages filled up and the oldest was reclaimed.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>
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

    // Big runs fill every page, so the lines' page is emptied and they are
    // placed again elsewhere.
    for (int i = 0; i < 160; ++i) {
        TextLayout big = engine.layoutString(fmt::format("W{}", i), 150, Color::white());
        engine.draw(*atlasDevice, big, {0, 0}, 1.0f, Color::white());
    }
    const long long before = engine.rasterisedCount();
    EXPECT_EQ(drawLines(engine, *atlasDevice), expected);
    EXPECT_GT(engine.rasterisedCount(), before) << "the lines' page was never reclaimed";
    EXPECT_EQ(drawLines(engine, *atlasDevice), expected);
}

}  // namespace
