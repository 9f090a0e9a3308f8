// The SDL drawing device on an offscreen software surface: real pixels.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/sdl/SdlRenderDevice.h"

namespace {
struct Pixel {
    int r, g, b, a;
};

// Pixels are stored row by row from the top, four bytes each with no padding between rows. In a 64
// wide image (10, 10) starts at byte (10 × 64 + 10) × 4 = 2600. The coordinates are not range
// checked.
Pixel at(const std::vector<std::uint8_t>& px, int w, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {px[i], px[i + 1], px[i + 2], px[i + 3]};
}
}  // namespace

TEST(SdlRenderDevice, FillsClipsAndReadsBackPixels) {
    auto dev = SdlRenderDevice::createOffscreen(64, 64);
    ASSERT_TRUE(dev);
    EXPECT_EQ(dev->targetWidth(), 64);
    dev->beginFrame({0, 0, 1, 1});
    dev->fillRect({8, 8, 16, 16}, {1, 0, 0, 1});
    // The clip covers x from 0 to 32, so the green bar, 64 wide, lands at x = 10 but not at x =
    // 50, where the blue clear colour stays.
    dev->pushClipRect({0, 0, 32, 64});
    dev->fillRect({0, 40, 64, 10}, {0, 1, 0, 1});  // only its left half lands
    dev->popClipRect();
    dev->endFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    // Here the pixels are read after endFrame(); the offscreen surface still holds the finished
    // frame.
    ASSERT_TRUE(dev->readPixels(px, w, h));
    ASSERT_EQ(w, 64);
    ASSERT_EQ(h, 64);
    const Pixel red = at(px, w, 10, 10);
    EXPECT_EQ(red.r, 255);
    EXPECT_EQ(red.b, 0);
    EXPECT_EQ(at(px, w, 40, 10).b, 255);  // clear colour outside the square
    EXPECT_EQ(at(px, w, 10, 45).g, 255);  // inside the clip
    EXPECT_EQ(at(px, w, 50, 45).g, 0);    // clipped away
    EXPECT_EQ(at(px, w, 50, 45).b, 255);
}

// Images are named by maps, so they may be anything: what is not a small regular
// file, or a PNG claiming more pixels than a texture holds, is refused unread.
TEST(SdlRenderDevice, AnImageThatIsNoSpriteIsRefusedBeforeItIsDecoded) {
    auto dev = SdlRenderDevice::createOffscreen(32, 32);
    ASSERT_TRUE(dev);
    // The process id in the name keeps test runs at the same time out of each other's files.
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("pellimore-images-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // A valid PNG signature and header saying 60000 x 60000: 14 GB decoded.
    std::string huge("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0", 29);
    // The string was built with its length of 29 because the header contains zero bytes, at which
    // a plain literal would end. The temporary stream closes at the end of this statement, so the
    // file is complete before it is loaded.
    std::ofstream(dir / "huge.png", std::ios::binary) << huge;
    ::mkfifo((dir / "fifo.png").c_str(), 0600);
    struct Case {
        const char* file;
        const char* fault;
    };
    // Opening a FIFO for reading normally waits for a writer, and there is none here. The loader
    // has to look at the file type first, or this test would hang.
    for (const Case& c : {Case{"huge.png", "60000x60000 pixels"}, Case{"fifo.png", "not a regular file"}}) {
        LogCapture log;
        // Refusal still yields a usable texture id, so callers can draw without a special case;
        // the log carries both the reason and the file name.
        EXPECT_NE(dev->loadTexture((dir / c.file).string()), 0u) << "the placeholder";
        EXPECT_TRUE(log.contains(LogKind::Error, c.fault)) << c.file;
        EXPECT_TRUE(log.contains(LogKind::Error, c.file));
    }
    std::filesystem::remove_all(dir);
}

TEST(SdlRenderDevice, MissingImageLogsItsNameAndDrawsMagenta) {
    auto dev = SdlRenderDevice::createOffscreen(32, 32);
    ASSERT_TRUE(dev);
    LogCapture log;
    const TextureId tex = dev->loadTexture("/no/such/dir/missing.png");
    EXPECT_NE(tex, 0u);
    EXPECT_TRUE(log.contains(LogKind::Error, "/no/such/dir/missing.png"));
    log.clear();
    // The failed path is remembered: the second call returns the same id and logs nothing more.
    EXPECT_EQ(dev->loadTexture("/no/such/dir/missing.png"), tex);
    EXPECT_TRUE(log.entries().empty());  // told once
    dev->beginFrame({0, 0, 0, 1});
    dev->drawTexture(tex, {0, 0, 32, 32});
    dev->endFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(dev->readPixels(px, w, h));
    const Pixel p = at(px, w, 16, 16);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 255);
}

TEST(SdlRenderDevice, TexturesFromPixelsAreTintedAndBadCallsRefused) {
    auto dev = SdlRenderDevice::createOffscreen(16, 16);
    ASSERT_TRUE(dev);
    // 4 × 4 pixels with 4 bytes each, all 255, so the colour drawn later comes from the tint
    // alone.
    const std::vector<std::uint8_t> white(4 * 4 * 4, 255);
    const TextureId tex = dev->createTexture(4, 4, white.data());
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(dev->textureSize(tex), Vector2(4, 4));
    LogCapture log;
    // A width of zero is refused with id 0, and updating an id that was not handed out returns
    // false.
    EXPECT_EQ(dev->createTexture(0, 5, nullptr), 0u);
    EXPECT_FALSE(dev->updateTexture(9999, white.data()));
    const Vertex v[3] = {{{0, 0}, Color::white(), {}}, {{8, 0}, Color::white(), {}}, {{0, 8}, Color::white(), {}}};
    // Three vertices allow the indices 0 to 2. The 7 makes the device refuse the whole call with a
    // warning, and the frame carries on with the next draw.
    const int badIndices[3] = {0, 1, 7};
    dev->beginFrame({0, 0, 0, 1});
    dev->drawGeometry(0, v, 3, badIndices, 3);  // refused, nothing drawn
    dev->drawTexture(tex, {0, 0, 16, 16}, {0, 0, 1, 1}, {0, 1, 0, 1});
    dev->endFrame();
    EXPECT_TRUE(log.contains(LogKind::Warning, "out of range"));
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(dev->readPixels(px, w, h));
    // White times the tint (0, 1, 0) gives red 0 and green 255.
    const Pixel p = at(px, w, 8, 8);
    EXPECT_EQ(p.r, 0);
    EXPECT_EQ(p.g, 255);
}
