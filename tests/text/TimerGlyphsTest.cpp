// A running timer must cost no rasterising and no texture upload once its
// digits have been seen, and must still draw where its layout says it is.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ForwardingDevice.h"
#include "platform/sdl/text/SdlTextEngine.h"

namespace {

/// The software device, counting every texture it is asked to make or change.
class UploadCounting : public ForwardingDevice {
public:
    using ForwardingDevice::ForwardingDevice;
    TextureId createTexture(int w, int h, const std::uint8_t* rgba) override {
        ++uploads;
        return ForwardingDevice::createTexture(w, h, rgba);
    }
    bool updateTexture(TextureId t, const std::uint8_t* rgba) override {
        ++uploads;
        return ForwardingDevice::updateTexture(t, rgba);
    }
    bool updateTextureRegion(TextureId t, const RectInt& r, const std::uint8_t* rgba) override {
        ++uploads;
        return inner().updateTextureRegion(t, r, rgba);
    }
    bool updatesTextureRegions() const override { return true; }
    int uploads = 0;
};

/// "mm:ss:mmm", as the heads-up display shows a run time.
std::string timerText(int ms) { return fmt::format("{:02}:{:02}:{:03}", ms / 60000, ms / 1000 % 60, ms % 1000); }

TEST(TimerGlyphs, ACountingTimerUploadsNothingAfterItsDigitsAreCached) {
    SdlTextEngine engine;
    ASSERT_TRUE(engine.fonts().ready());
    UploadCounting device(SdlRenderDevice::createOffscreen(320, 80));
    // The first frames meet every digit and the separator once.
    for (int d = 0; d <= 9; ++d) {
        TextLayout l = engine.layoutString(timerText(d * 11111), 36, Color::white());
        engine.draw(device, l, {4, 4}, 1.0f, Color::white());
    }
    const int uploads = device.uploads;
    const long long rasterised = engine.rasterisedCount();
    // Ten seconds of 60 frames a second, each a new text, at two sizes (a window resize).
    for (int frame = 0; frame < 600; ++frame) {
        TextLayout l = engine.layoutString(timerText(frame * 17), 36, Color::white());
        engine.draw(device, l, {4, 4}, 1.0f, Color::white());
    }
    EXPECT_EQ(device.uploads, uploads);
    EXPECT_EQ(engine.rasterisedCount(), rasterised);
    TextLayout big = engine.layoutString(timerText(1234), 36, Color::white());
    engine.draw(device, big, {4, 4}, 1.5f, Color::white());
    EXPECT_LE(engine.rasterisedCount(), rasterised + 11) << "at most the 10 digits and ':' once more at 54 px";
}

/// Columns of x with any pixel brighter than the background, as [first, last].
std::pair<int, int> inkedColumns(const std::vector<std::uint8_t>& px, int w, int h) {
    int first = w, last = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[(static_cast<size_t>(y) * w + x) * 4] > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first, last};
}

TEST(TimerGlyphs, TheDrawnTimerFillsTheWidthItsLayoutMeasured) {
    SdlTextEngine engine;
    ASSERT_TRUE(engine.fonts().ready());
    constexpr int W = 400, H = 80;
    auto device = SdlRenderDevice::createOffscreen(W, H);
    ASSERT_TRUE(device);
    for (const std::string text : {"00:00:000", "12:34:567", "1/3", "00:08"}) {
        device->beginFrame(Color::black());
        TextLayout l = engine.layoutString(text, 40, Color::white());
        constexpr float LEFT = 20.0f;
        engine.draw(*device, l, {LEFT, 10}, 1.0f, Color::white());
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        ASSERT_TRUE(device->readPixels(px, w, h));
        device->endFrame();
        const auto [first, last] = inkedColumns(px, w, h);
        ASSERT_GE(last, first) << text << " drew nothing";
        // Side bearings leave a few pixels free at either end; nothing runs past the box.
        constexpr float BEARING_PX = 5.0f;
        EXPECT_GE(static_cast<float>(first), LEFT - 1.0f) << text;
        EXPECT_LE(static_cast<float>(first), LEFT + BEARING_PX) << text;
        EXPECT_LE(static_cast<float>(last), LEFT + l.size.x + 1.0f) << text;
        EXPECT_GE(static_cast<float>(last), LEFT + l.size.x - BEARING_PX) << text;
    }
}

TEST(TimerGlyphs, TextAcrossAScaleTweenIsRasterisedOnceAndDrawnAtEachSize) {
    SdlTextEngine engine;
    ASSERT_TRUE(engine.fonts().ready());
    constexpr int W = 640, H = 120;
    UploadCounting device(SdlRenderDevice::createOffscreen(W, H));
    constexpr float LEFT = 20.0f;
    // Ink extent of "Level Completed" and a time drawn at scale, from rasters of scale 1.
    auto inkWidth = [&](float scale) {
        device.beginFrame(Color::black());
        for (const char* text : {"Level Completed", "00:03:867"}) {
            TextLayout l = engine.layoutString(text, 40, Color::white());
            engine.drawScaled(device, l, {LEFT, 10}, scale, 1.0f, Color::white());
        }
        std::vector<std::uint8_t> px;
        int w = 0, h = 0;
        EXPECT_TRUE(device.readPixels(px, w, h));
        device.endFrame();
        const auto [first, last] = inkedColumns(px, w, h);
        return static_cast<float>(last - first);
    };
    const float atRest = inkWidth(1.0f);
    inkWidth(1.0f);  // moves the runs made while their page was in use onto it
    const int uploads = device.uploads;
    const long long rasterised = engine.rasterisedCount();
    ASSERT_GT(atRest, 0.0f);
    for (float scale = 0.1f; scale < 1.15f; scale += 0.05f) {
        SCOPED_TRACE(scale);
        const float width = inkWidth(scale);
        // Within the few pixels that glyph edges and sampling move.
        constexpr float EDGE_PX = 4.0f;
        EXPECT_NEAR(width, atRest * scale, EDGE_PX);
    }
    EXPECT_EQ(engine.rasterisedCount(), rasterised) << "no new raster while the scale animates";
    EXPECT_EQ(device.uploads, uploads);
}

}  // namespace
