// One frame of world and interface drawing, 1280 × 720, offscreen: 2,000 sprites
// (rectangles, triangles and circles, rotated), 50 lines of 12 points and 200
// text labels, one of which (a timer) changes every frame.
//  - BM_RenderFrame: SDL's GL renderer in a hidden window of the "offscreen"
//    video driver (Mesa here), waiting each frame until the picture is drawn;
//  - BM_RenderFrameSoftware: SDL's software renderer on a memory surface;
//  - BM_RenderFrameNoRaster: the same frame into a device that only counts the
//    triangles it is given: the game's own share of the work (sorting, culling,
//    geometry, text layout), without any rasterising.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/sdl/SdlFrontEnd.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextEngine.h"
#include "platform/widgets/WidgetSystem.h"

namespace {
constexpr int SPRITES = 2000;
constexpr int LINES = 50;
constexpr int LABELS = 200;

const char* const NAMES[] = {"English", "Français", "Deutsch", "русский", "Español", "Português", "简体中文",
                             "繁体中文", "한국어", "日本語", "čeština", "dansk", "Nederlands", "Suomi",
                             "polski", "Magyar", "italiano", "norsk", "svenska", "ภาษาไทย", "Türkçe"};
const char* const CODES[] = {"en", "fr", "de", "ru", "es", "pt-BR", "zh-CN", "zh-TW", "ko", "ja", "cs",
                             "da", "nl", "fi", "pl", "hu", "it", "nb", "sv", "th", "tr"};

void buildWorld() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({0, 0, -10});
    camObj->addComponent<Camera>()->setOrthographicSize(20.0f);
    for (int i = 0; i < SPRITES; ++i) {
        GameObject* go = GameObject::Create("Sprite");
        // Spread over the view (71 × 40 units), a little outside too.
        go->transform().setPosition({-38.0f + static_cast<float>(i % 80) * 0.95f, -21.0f + static_cast<float>(i / 80) * 1.7f, 0});
        go->transform().setRotationZ(static_cast<float>(i * 7 % 360));
        auto* sr = go->addComponent<SpriteRenderer>();
        sr->setShape(static_cast<SpriteShape>(i % 3));
        sr->setSize({0.8f, 0.8f});
        // Level shapes are opaque; every tenth is see-through.
        sr->setColor({static_cast<float>(i % 7) / 7.0f, 0.5f, 1.0f - static_cast<float>(i % 5) / 5.0f, i % 10 == 0 ? 0.6f : 1.0f});
        sr->setSortingOrder(i % 4);
    }
    for (int l = 0; l < LINES; ++l) {
        auto* line = GameObject::Create("Line")->addComponent<LineRenderer>();
        std::vector<Vector3> pts;
        for (int p = 0; p < 12; ++p)
            pts.push_back({-30.0f + static_cast<float>(p) * 5.0f, -18.0f + static_cast<float>(l) * 0.72f + std::sin(static_cast<float>(p + l)), 0});
        line->setPositions(pts);
        line->setStartWidth(0.3f);
        line->setEndWidth(0.1f);
        line->setStartColor({0.3f, 1.0f, 0.5f, 1.0f});
        line->setEndColor({0.3f, 0.4f, 1.0f, 0.5f});
        line->setSortingOrder(5);
    }
}

Text* buildLabels() {
    GameObject* root = GameObject::Create("Canvas");
    root->addComponent<Canvas>();
    auto* scaler = root->addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    Text* first = nullptr;
    for (int i = 0; i < LABELS; ++i) {
        GameObject* go = GameObject::Create("Label");
        go->transform().setParent(&root->transform(), false);
        auto* t = go->addComponent<Text>();
        t->text = NAMES[i % 21];
        t->language = CODES[i % 21];
        t->fontSize = 18;
        t->horizontalOverflow = HorizontalWrapMode::Overflow;
        go->getComponent<RectTransform>()->placeFromTopLeft(
            {8.0f + static_cast<float>(i % 10) * 127.0f, 8.0f + static_cast<float>(i / 10) * 35.0f}, {120, 30});
        if (!first) first = t;
    }
    return first;
}

/// Keeps textures' sizes, counts triangles, draws nothing.
class CountingDevice : public RenderDevice {
public:
    int targetWidth() const override { return 1280; }
    int targetHeight() const override { return 720; }
    void beginFrame(Color) override { triangles = 0; }
    void endFrame() override {}
    TextureId loadTexture(const std::string&) override { return createTexture(1, 1, nullptr); }
    TextureId createTexture(int w, int h, const std::uint8_t*) override {
        sizes.push_back({static_cast<float>(w), static_cast<float>(h)});
        return static_cast<TextureId>(sizes.size());
    }
    bool updateTexture(TextureId, const std::uint8_t*) override { return true; }
    void destroyTexture(TextureId) override {}
    Vector2 textureSize(TextureId t) const override { return t && t <= sizes.size() ? sizes[t - 1] : Vector2{}; }
    void setBlendMode(BlendMode) override {}
    void setClipRect(const RectInt*) override {}
    void drawGeometry(TextureId, const Vertex*, int, const int*, int indexCount) override { triangles += indexCount / 3; }
    bool readPixels(std::vector<std::uint8_t>&, int&, int&) override { return false; }
    long long triangles = 0;
    std::vector<Vector2> sizes;
};

/// Draws frames onto device; sync (if set) runs at the end of each frame, before it is shown.
template <class Device>
void renderFrames(benchmark::State& state, Device* device, const std::function<void(Device&)>& sync) {
    FrameLoop::instance().resetForTests();
    Screen::setSize(1280, 720);
    SortingLayers::reset();
    auto text = installSdlTextEngine();
    if (!device || !text) {
        state.SkipWithError("no offscreen device or text engine");
        return;
    }
    if constexpr (std::is_same_v<Device, SdlRenderDevice>) state.SetLabel(device->rendererName());
    RenderSystem& rs = RenderSystem::instance();
    rs.reset();
    rs.setDevice(device);
    WidgetSystem::Install();
    buildWorld();
    Text* timer = buildLabels();
    FrameLoop::instance().runFrame(1.0f / 60.0f);  // start every component
    rs.drawFrame();                                 // warm the text cache

    long long frame = 0;
    for (auto _ : state) {
        timer->text = fmt::format("00:{:02}:{:03}", (frame / 60) % 60, (frame * 16) % 1000);
        ++frame;
        sync(*device);
        rs.drawFrame();
    }
    state.counters["renderers"] = rs.lastDrawnRenderers();
    if constexpr (std::is_same_v<Device, SdlRenderDevice>) state.counters["batches"] = device->lastFrameBatches();
    else state.counters["triangles"] = static_cast<double>(device->triangles);
    WidgetSystem::Uninstall();
    rs.reset();
    FrameLoop::instance().resetForTests();
    if (TextEngine::current() == text.get()) TextEngine::setCurrent(nullptr);
}

void BM_RenderFrame(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlWindow::Options o;
    o.hidden = true;
    o.allowWindowless = true;
    std::string whyNot;
    auto window = SdlWindow::open(o, whyNot);
    if (!window) {
        state.SkipWithError(whyNot.c_str());
        return;
    }
    renderFrames<SdlRenderDevice>(state, &window->device(),
                                  [](SdlRenderDevice& d) { d.onNextFrameEnd([](SdlRenderDevice& x) { x.waitUntilDrawn(); }); });
}

void BM_RenderFrameSoftware(benchmark::State& state) {
    auto device = SdlRenderDevice::createOffscreen(1280, 720);
    renderFrames<SdlRenderDevice>(state, device.get(), [](SdlRenderDevice&) {});
}

void BM_RenderFrameNoRaster(benchmark::State& state) {
    CountingDevice device;
    renderFrames<CountingDevice>(state, &device, [](CountingDevice&) {});
}
}  // namespace

BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameNoRaster)->Unit(benchmark::kMillisecond);
