// Cost of the interface per frame: layout and drawing of a canvas with 200 text
// labels (the 21 language names in turn) and 50 buttons, on the offscreen SDL
// device with the SDL_ttf text engine.
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <memory>
#include <string>

#include "platform/core/FrameLoop.h"
#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/sdl/SdlRenderDevice.h"
#include "platform/sdl/text/SdlTextEngine.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/GridLayoutGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"

namespace {

// Pairs with CODES by position: label i takes NAMES[i % 21] and CODES[i % 21], so label 23 gets
// entry 2, Deutsch with "de". Both arrays must keep the same order, and the 21 is written out in
// buildScene, so it has to follow their length.
const char* const NAMES[] = {"English", "Français", "Deutsch", "русский", "Español", "Português", "简体中文",
                             "繁体中文", "한국어", "日本語", "čeština", "dansk", "Nederlands", "Suomi",
                             "polski", "Magyar", "italiano", "norsk", "svenska", "ภาษาไทย", "Türkçe"};
const char* const CODES[] = {"en", "fr", "de", "ru", "es", "pt-BR", "zh-CN", "zh-TW", "ko", "ja", "cs",
                             "da", "nl", "fi", "pl", "hu", "it", "no", "sv", "th", "tr"};

// Members are destroyed in reverse order, so the text engine goes before the device. timer is a
// borrowed pointer to a component and owns nothing.
struct Scene {
    std::unique_ptr<SdlRenderDevice> device;
    std::unique_ptr<SdlTextEngine> text;
    Text* timer = nullptr;
};

RectTransform* child(GameObject& parent, const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->transform().setParent(&parent.transform(), false);
    return go->addComponent<RectTransform>();
}

// Builds the canvas without testing device or text for null; callers must do that before
// drawFrame, which dereferences the device.
Scene buildScene() {
    FrameLoop::instance().resetForTests();
    Screen::setSize(1280, 720);
    Scene s;
    s.device = SdlRenderDevice::createOffscreen(1280, 720);
    s.text = SdlTextEngine::create();
    GameObject* root = GameObject::Create("Canvas");
    root->addComponent<Canvas>();
    auto* scaler = root->addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // Equal to the screen size set above, so one canvas unit is one pixel and the sizes below can
    // be read as pixels.
    scaler->referenceResolution = {1280, 720};

    RectTransform* labels = child(*root, "labels");
    labels->stretchToParent(0, 100, 0, 0);
    auto* grid = labels->gameObject().addComponent<GridLayoutGroup>();
    // Ten columns of 128 fill the 1280 width; 200 labels make 20 rows of 30, or 600 high, which
    // fits above the 100 kept for the buttons.
    grid->cellSize = {128, 30};
    grid->constraint = GridConstraint::FixedColumnCount;
    grid->constraintCount = 10;
    for (int i = 0; i < 200; ++i) {
        RectTransform* rt = child(labels->gameObject(), "txt" + std::to_string(i));
        auto* t = rt->gameObject().addComponent<Text>();
        // Every fifth label carries colour and size tags plus its index, so its string is unique:
        // label 25 shows Español and a smaller 25. The plain ones repeat every 21.
        t->text = i % 5 == 0 ? fmt::format("<color=#FFCC00>{}</color> <size=-4>{}</size>", NAMES[i % 21], i)
                             : NAMES[i % 21];
        t->language = CODES[i % 21];
        t->fontSize = 18;
    }
    RectTransform* buttons = child(*root, "buttons");
    // Anchored along the bottom edge: the width follows the canvas, while sizeDelta gives the
    // height of 100, growing upwards from the pivot.
    buttons->anchorMin = {0, 0};
    buttons->anchorMax = {1, 0};
    buttons->pivot = {0.5f, 0};
    buttons->sizeDelta = {0, 100};
    auto* bgrid = buttons->gameObject().addComponent<GridLayoutGroup>();
    // 25 cells of 50 with gaps of 1 take 1274 of the 1280 width, so two rows can hold the 50
    // buttons, 84 high with the gap.
    bgrid->cellSize = {50, 40};
    bgrid->spacing = {1, 4};
    for (int i = 0; i < 50; ++i) {
        RectTransform* rt = child(buttons->gameObject(), "btn" + std::to_string(i));
        rt->gameObject().addComponent<Image>()->color = {0.3f, 0.4f, 0.6f, 1};
        rt->gameObject().addComponent<Button>();
        RectTransform* label = child(rt->gameObject(), "label");
        label->stretchToParent();
        auto* t = label->gameObject().addComponent<Text>();
        t->text = std::to_string(i + 1);
        t->alignment = TextAnchor::MiddleCenter;
        if (i == 0) s.timer = t;
    }
    return s;
}

// Layout runs before drawing so that changed text is placed first. The frame loop is not run, so
// component callbacks are not in the timing.
void drawFrame(Scene& s) {
    s.device->beginFrame(Color::black());
    Canvas::UpdateAllLayouts();
    Canvas::DrawAll(*s.device);
    s.device->endFrame();
}

void BM_WidgetCanvasFrame(benchmark::State& state) {
    Scene s = buildScene();
    if (!s.device || !s.text) {
        state.SkipWithError("no offscreen device or text engine");
        return;
    }
    drawFrame(s);  // first frame rasterises every string
    for (auto _ : state) drawFrame(s);
    state.counters["textures"] = s.text->cachedTextureCount();
    // Runs while s is still alive, so the device and text engine outlast this reset.
    FrameLoop::instance().resetForTests();
}
BENCHMARK(BM_WidgetCanvasFrame)->Unit(benchmark::kMillisecond);

/// The same canvas with one label changing every frame, as the level timer does.
void BM_WidgetCanvasFrameWithTimer(benchmark::State& state) {
    Scene s = buildScene();
    if (!s.device || !s.text || !s.timer) {
        state.SkipWithError("no offscreen device or text engine");
        return;
    }
    // Draws the unchanging labels once, leaving the changing one as the new work in the timed
    // loop.
    drawFrame(s);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Frame 61 gives 00:01:037. Neighbouring frames always differ, and a string comes back
        // only after 18,000 frames.
        s.timer->text = fmt::format("00:{:02}:{:03}", (frame / 60) % 60, (frame * 17) % 1000);
        drawFrame(s);
    }
    FrameLoop::instance().resetForTests();
}
BENCHMARK(BM_WidgetCanvasFrameWithTimer)->Unit(benchmark::kMillisecond);

}  // namespace
