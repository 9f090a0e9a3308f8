// Renders the demo scene offscreen with the real text engine and checks that
// every one of the 21 language names left visible pixels in its label.
#include <gtest/gtest.h>

#include "app/demo/DemoScene.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/headless/HeadlessDriver.h"
#include "platform/input/InputActions.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/render/SpriteRenderer.h"

#include <SDL.h>
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextEngine.h"
#include "platform/widgets/WidgetSystem.h"

namespace {
// Screen and the offscreen device get the same size, so a label's screen rectangle can be used
// directly as pixel positions in the picture read back.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// Sets up the shared frame loop, screen, render and widget systems around an offscreen device, so
// the demo scene can be stepped and drawn without a visible window. The fixture owns the device
// and text engine while those systems use them, so TearDown has to detach them before the members
// are destroyed.
class DemoSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        FrameLoop::instance().resetForTests();
        Screen::reset();
        Screen::setSize(WIDTH, HEIGHT);
        SortingLayers::reset();
        device = SdlRenderDevice::createOffscreen(WIDTH, HEIGHT);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(device);
        // May be null when the build has no text engine; only the test that reads label pixels
        // requires one.
        text = installSdlTextEngine();
        RenderSystem::instance().reset();
        RenderSystem::instance().setDevice(device.get());
        WidgetSystem::Install();
    }
    void TearDown() override {
        WidgetSystem::Uninstall();
        FrameLoop::instance().resetForTests();
        RenderSystem::instance().reset();
        // Clears the current engine only if it is the fixture's own, which is about to be
        // destroyed and would leave a dangling pointer.
        if (TextEngine::current() == text.get()) TextEngine::setCurrent(nullptr);
    }
    std::unique_ptr<SdlRenderDevice> device;
    std::unique_ptr<TextEngine> text;
};
}  // namespace

TEST_F(DemoSceneTest, EveryLanguageNameDrawsVisiblePixels) {
    ASSERT_TRUE(text) << "no text engine in this build";
    SceneManager::AddToBuildList(Demo::SCENE_NAME, &Demo::BuildScene);
    SceneManager::LoadScene(Demo::SCENE_NAME);
    HeadlessDriver driver;
    driver.run(2);
    RenderSystem::instance().drawFrame();

    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    ASSERT_TRUE(device->readPixels(px, w, h));
    const auto labels = Demo::LanguageLabels();
    // The loop below uses one index for both lists, so they must be equally long.
    ASSERT_EQ(labels.size(), Demo::LANGUAGES.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(Demo::LANGUAGES[i].name);
        // Catches characters the fonts lack; the pixel count below catches text that was laid out
        // but not drawn.
        EXPECT_EQ(labels[i]->currentLayout().missingGlyphs, 0);
        // The label's box on screen (y up) → device rows (y down); white text on a dark panel.
        const Rect r = labels[i]->rectTransform()->screenRect();
        int bright = 0;
        // Screen y runs up and picture rows run down, so the box's top gives the first row. A box
        // from y 600 to 640 covers rows 80 to 119. Clamping to the picture keeps a label that
        // sticks out from indexing past the buffer.
        for (int y = std::max(0, static_cast<int>(HEIGHT - r.yMax())); y < std::min(h, static_cast<int>(HEIGHT - r.y)); ++y)
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min(w, static_cast<int>(r.xMax())); ++x) {
                // Four bytes a pixel: in a picture 1280 wide, x 10 in row 2 starts at (2 * 1280 +
                // 10) * 4 = 10280.
                const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4];
                // All three channels must be bright, so a strongly coloured pixel is not counted
                // as text.
                if (p[0] > 160 && p[1] > 160 && p[2] > 160) ++bright;
            }
        EXPECT_GT(bright, 40) << "label box " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }
}

TEST_F(DemoSceneTest, TheSquareMovesWithTheHorizontalAction) {
    SceneManager::AddToBuildList(Demo::SCENE_NAME, &Demo::BuildScene);
    SceneManager::LoadScene(Demo::SCENE_NAME);
    HeadlessDriver driver;
    driver.step();
    GameObject* square = Demo::PlayerSquare();
    ASSERT_TRUE(square);
    const float x0 = square->transform().position().x;
    InputActions::setInjectedAxis("Horizontal", 1.0f);
    FrameLoop::instance().addSystem(&InputSystem::instance());
    driver.runFor(0.5f);
    // Injected input is shared state and would otherwise carry over into later tests.
    InputActions::clearInjected();
    EXPECT_GT(square->transform().position().x, x0 + 3.0f);
}

// End to end on SDL's dummy video driver: a mouse click pushed into SDL's queue
// becomes a touch, the widgets see it, and the demo's button recolours the square.
TEST_F(DemoSceneTest, ClickingTheButtonThroughTheWindowRecoloursTheSquare) {
    SdlWindow::Options o;
    o.hidden = true;
    o.allowWindowless = true;
    std::string why;
    auto window = SdlWindow::open(o, why);
    ASSERT_TRUE(window) << why;
    InputSystem::instance().setSource(window.get());
    FrameLoop::instance().addSystem(&InputSystem::instance());
    SceneManager::AddToBuildList(Demo::SCENE_NAME, &Demo::BuildScene);
    SceneManager::LoadScene(Demo::SCENE_NAME);
    HeadlessDriver driver;
    driver.run(2);
    auto* sprite = Demo::PlayerSquare()->getComponent<SpriteRenderer>();
    const Color before = sprite->color();

    // The button sits 24 canvas units from the top-left corner, 200 × 56 units; the
    // dummy driver's window points are pixels.
    const float scale = static_cast<float>(Screen::height()) / 720.0f;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // The point (100, 50) in canvas units lies inside the button, which spans 24 to 224 across and
    // 24 to 80 down. On a screen 1440 high the scale is 2 and the click goes to (200, 100).
    e.button.x = static_cast<int>(100 * scale);
    e.button.y = static_cast<int>(50 * scale);
    SDL_PushEvent(&e);
    // Frames run between press and release, so the widgets see the button held before it is let
    // go.
    driver.run(2);
    // Only the type changes; the button and position stay those of the press, so the release lands
    // on the same spot.
    e.type = SDL_MOUSEBUTTONUP;
    SDL_PushEvent(&e);
    driver.run(2);
    // The window is a local that dies at the end of this test, so the input system must let go of
    // it first.
    InputSystem::instance().setSource(nullptr);
    EXPECT_NE(sprite->color(), before);
}
