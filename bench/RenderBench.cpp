// One frame of world and interface drawing, 1280 × 720, offscreen: 2,000 sprites
// (rectangles, triangles and circles, rotated), 50 lines of 12 points and 200
// text labels, one of which (a timer) changes every frame.
//  - BM_RenderFrame: SDL's GL renderer in a hidden window of the "offscreen"
//    video driver (Mesa here), waiting each frame until the picture is drawn;
//  - BM_RenderFrameSoftware: SDL's software renderer on a memory surface;
//  - BM_RenderFrameNoRaster: the same frame into a device that only counts the
//    triangles it is given: the game's own share of the work (sorting, culling,
//    geometry, text layout), without any rasterising;
//  - BM_RenderFrame_BareSDL: the triangles and texts of BM_RenderFrame's frame,
//    taken once, drawn the way a bare SDL program would: the vertex buffers filled
//    again every frame and one SDL_RenderGeometry per batch, in the same window
//    with the same wait. BM_RenderFrame's time over this one is what the engine
//    costs on top of SDL.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <type_traits>

#include <SDL.h>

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

/// The bench scene on device, for as long as it lives.
class BenchScene {
public:
    explicit BenchScene(RenderDevice* device) {
        FrameLoop::instance().resetForTests();
        Screen::setSize(1280, 720);
        SortingLayers::reset();
        text_ = installSdlTextEngine();
        if (!device || !text_) return;
        RenderSystem& rs = RenderSystem::instance();
        rs.reset();
        rs.setDevice(device);
        WidgetSystem::Install();
        buildWorld();
        timer_ = buildLabels();
        FrameLoop::instance().runFrame(1.0f / 60.0f);  // start every component
        rs.drawFrame();                                 // warm the text cache
        ready_ = true;
    }
    ~BenchScene() {
        WidgetSystem::Uninstall();
        RenderSystem::instance().reset();
        FrameLoop::instance().resetForTests();
        if (TextEngine::current() == text_.get()) TextEngine::setCurrent(nullptr);
    }
    bool ready() const { return ready_; }
    /// The timer label's text for frame n, as the heads-up display counts.
    void setTimer(long long n) { timer_->text = fmt::format("00:{:02}:{:03}", (n / 60) % 60, (n * 16) % 1000); }

private:
    std::unique_ptr<TextEngine> text_;
    Text* timer_ = nullptr;
    bool ready_ = false;
};

/// Draws frames onto device; sync (if set) runs at the end of each frame, before it is shown.
template <class Device>
void renderFrames(benchmark::State& state, Device* device, const std::function<void(Device&)>& sync) {
    BenchScene scene(device);
    if (!scene.ready()) {
        state.SkipWithError("no offscreen device or text engine");
        return;
    }
    if constexpr (std::is_same_v<Device, SdlRenderDevice>) state.SetLabel(device->rendererName());
    RenderSystem& rs = RenderSystem::instance();
    long long frame = 0;
    for (auto _ : state) {
        scene.setTimer(frame);
        ++frame;
        sync(*device);
        rs.drawFrame();
    }
    state.counters["renderers"] = rs.lastDrawnRenderers();
    if constexpr (std::is_same_v<Device, SdlRenderDevice>) state.counters["batches"] = device->lastFrameBatches();
    else state.counters["triangles"] = static_cast<double>(device->triangles);
}

std::unique_ptr<SdlWindow> openBenchWindow(benchmark::State& state) {
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    SdlWindow::Options o;
    o.hidden = true;
    o.allowWindowless = true;
    std::string whyNot;
    auto window = SdlWindow::open(o, whyNot);
    if (!window) state.SkipWithError(whyNot.c_str());
    return window;
}

void BM_RenderFrame(benchmark::State& state) {
    auto window = openBenchWindow(state);
    if (!window) return;
    renderFrames<SdlRenderDevice>(state, &window->device(),
                                  [](SdlRenderDevice& d) { d.onNextFrameEnd([](SdlRenderDevice& x) { x.waitUntilDrawn(); }); });
}

void BM_RenderFrame_BareSDL(benchmark::State& state) {
    auto window = openBenchWindow(state);
    if (!window) return;
    SdlRenderDevice& device = window->device();
    BenchScene scene(&device);
    if (!scene.ready()) {
        state.SkipWithError("no offscreen device or text engine");
        return;
    }
    struct Batch {
        SDL_Texture* texture;
        SDL_BlendMode blend;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Batch> frame;
    device.setBatchObserver([&](SDL_Texture* t, int blend, const SDL_Vertex* v, int vc, const int* i, int ic) {
        frame.push_back({t, static_cast<SDL_BlendMode>(blend), std::vector<SDL_Vertex>(v, v + vc), std::vector<int>(i, i + ic)});
    });
    scene.setTimer(1);
    RenderSystem::instance().drawFrame();
    device.setBatchObserver({});

    SDL_Renderer* renderer = device.renderer();
    state.SetLabel(device.rendererName());
    std::vector<SDL_Vertex> buffer;
    long long n = 0;
    for (auto _ : state) {
        // A bare program places its vertices anew each frame (here: the camera's shift, 0).
        const float shift = static_cast<float>(n++ % 2) * 0.0f;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Batch& b : frame) {
            buffer.resize(b.vertices.size());
            for (std::size_t k = 0; k < buffer.size(); ++k) {
                buffer[k] = b.vertices[k];
                buffer[k].position.x += shift;
            }
            if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
            else SDL_SetRenderDrawBlendMode(renderer, b.blend);
            SDL_RenderGeometry(renderer, b.texture, buffer.data(), static_cast<int>(buffer.size()), b.indices.data(),
                               static_cast<int>(b.indices.size()));
        }
        const SDL_Rect one{0, 0, 1, 1};
        std::uint8_t px[4];
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, px, 4);
        SDL_RenderPresent(renderer);
        benchmark::DoNotOptimize(px);
    }
    state.counters["batches"] = static_cast<double>(frame.size());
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
BENCHMARK(BM_RenderFrame_BareSDL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameSoftware)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderFrameNoRaster)->Unit(benchmark::kMillisecond);
