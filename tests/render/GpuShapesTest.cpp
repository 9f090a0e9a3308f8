// Circles and fills on a GPU renderer (SDL's GL renderer in a hidden window of the
// "offscreen" driver): circles come from disc images there, fills from the same
// texture's white patch. Skipped where only the software renderer is available.
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/sdl/SdlRenderDevice.h"
#include "platform/sdl/SdlWindow.h"
#include "RenderFixture.h"

namespace {
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
    int red(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4]; }
};

class GpuShapesTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        const char* old = std::getenv("SDL_VIDEODRIVER");
        const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindow::Options o;
        o.hidden = true;
        o.allowWindowless = true;
        std::string why;
        window = SdlWindow::open(o, why);
        if (saved) setenv("SDL_VIDEODRIVER", saved->c_str(), 1);
        else unsetenv("SDL_VIDEODRIVER");
        if (!window || window->device().rendererName() == "software") GTEST_SKIP() << "no GPU renderer here " << why;
        Screen::setSize(window->device().targetWidth(), window->device().targetHeight());
        RenderSystem::instance().setDevice(&window->device());
        Camera* cam = makeCamera(0, 0, 5);
        cam->setBackgroundColor({0, 0, 0, 1});
        pixelsPerUnit = static_cast<float>(window->device().targetHeight()) / 10.0f;
    }
    void TearDown() override {
        RenderTest::TearDown();
        window.reset();
    }

    /// Draws a frame and reads it back before it is shown.
    Picture drawAndRead() {
        Picture p;
        window->device().onNextFrameEnd([&p](SdlRenderDevice& d) { d.readPixels(p.rgba, p.width, p.height); });
        RenderSystem::instance().drawFrame();
        return p;
    }

    std::unique_ptr<SdlWindow> window;
    float pixelsPerUnit = 72.0f;
};
}  // namespace

// Small, middle, magnified and polygon-sized circles: round, filled, in place, with
// nothing drawn outside them.
TEST_F(GpuShapesTest, CirclesAreRoundFilledAndInPlace) {
    struct Case {
        float diameter;  ///< world units
        Vector2 centre;  ///< world units
    };
    const Case cases[] = {{0.2f, {-3.0f, 2.0f}}, {1.25f, {2.0f, -1.0f}}, {4.0f, {0.5f, 0.0f}}, {8.0f, {0.0f, 0.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diameter);
        GameObject* go = GameObject::Create("circle");
        go->transform().setPosition({c.centre.x, c.centre.y, 0});
        go->transform().setRotationZ(30.0f);
        auto* sr = go->addComponent<SpriteRenderer>();
        sr->setShape(SpriteShape::Circle);
        sr->setSize({c.diameter, c.diameter});
        sr->setColor({1, 0, 0, 1});
        const Picture p = drawAndRead();
        ASSERT_GT(p.width, 0);

        const float r = 0.5f * c.diameter * pixelsPerUnit;
        const float cx = static_cast<float>(p.width) * 0.5f + c.centre.x * pixelsPerUnit;
        const float cy = static_cast<float>(p.height) * 0.5f - c.centre.y * pixelsPerUnit;
        long long covered = 0;  // in units of full pixels
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                const int red = p.red(x, y);
                covered += red;
                const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
                if (d > r + 1.5f) {
                    ASSERT_LT(red, 8) << "outside the circle at " << x << "," << y;
                }
                if (d < r - 1.5f) {
                    ASSERT_GT(red, 247) << "a hole in the circle at " << x << "," << y;
                }
            }
        const float area = static_cast<float>(covered) / 255.0f;
        EXPECT_NEAR(area, Mathf::PI * r * r, 0.03f * Mathf::PI * r * r + 2.0f * r);
        go->setActive(false);
    }
}

// Rectangles, triangles and circles interleaved by sorting order stay one batch, and
// a fill keeps its exact colour though it is sampled from a texture.
TEST_F(GpuShapesTest, MixedShapesAreOneBatchAndFillsKeepTheirColour) {
    const SpriteShape shapes[] = {SpriteShape::Rectangle, SpriteShape::Circle, SpriteShape::Triangle};
    for (int i = 0; i < 9; ++i) {
        GameObject* go = GameObject::Create("shape");
        go->transform().setPosition({-4.0f + static_cast<float>(i), 0, 0});
        auto* sr = go->addComponent<SpriteRenderer>();
        sr->setShape(shapes[i % 3]);
        sr->setSize({0.8f, 0.8f});
        sr->setColor({0.2f, 0.5f, 0.8f, 1.0f});
        sr->setSortingOrder(i % 2);
    }
    const Picture p = drawAndRead();
    ASSERT_GT(p.width, 0);
    EXPECT_EQ(window->device().lastFrameBatches(), 1);
    // The middle of the first rectangle.
    const int x = static_cast<int>(static_cast<float>(p.width) * 0.5f - 4.0f * pixelsPerUnit);
    const int y = p.height / 2;
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4;
    EXPECT_EQ(p.rgba[i], 51);
    EXPECT_EQ(p.rgba[i + 1], 128);
    EXPECT_EQ(p.rgba[i + 2], 204);
}
