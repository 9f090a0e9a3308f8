/*
 * Runs whole canvases against a recording render device and a text engine with fixed metrics, so
 * that positions, colours, clips and scales can be compared as plain numbers. Drawing tests build
 * a widget tree, begin a device frame, call Canvas::DrawAll and then read the recorded calls or
 * text draws. The last test goes the other way: it feeds platform input events, closes the input
 * frame and only then lets the event system process it. The text engine is shared global state, so
 * the fixture installs it before a test and removes it afterwards.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputActions.h"
#include "platform/render/RecordingRenderDevice.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectMask2D.h"
#include "platform/widgets/Text.h"

namespace {

/// A text engine with fixed metrics: every byte is 10 units wide, lines are 20 high.
class FixedTextEngine : public TextEngine {
public:
    // Runs are laid end to end on one line and keep those positions even when the text wraps.
    // Wrapping changes only the line count and the reported size, and it divides the total width
    // without looking at word breaks: 45 bytes are 450 units, and in a 200 wide box ceil(2.25)
    // gives 3 lines and a height of 60.
    TextLayout layout(const std::vector<RichTextSpan>& spans, const TextLayoutSettings& s) override {
        TextLayout l;
        float x = 0;
        for (const auto& sp : spans) {
            TextLayoutRun r;
            r.text = sp.text;
            r.size = sp.size;
            r.color = sp.color;
            r.position = {x, 0};
            r.extent = {10.0f * static_cast<float>(sp.text.size()), 20};
            x += r.extent.x;
            l.runs.push_back(r);
        }
        l.lineCount = 1;
        // Wrapping breaks into lines of boxWidth.
        l.size = {x, 20};
        // The boxWidth test also keeps the division below from running with zero.
        if (s.wrap && s.boxWidth > 0 && x > s.boxWidth) {
            l.lineCount = static_cast<int>(std::ceil(x / s.boxWidth));
            l.size = {s.boxWidth, 20.0f * static_cast<float>(l.lineCount)};
        }
        return l;
    }
    void draw(RenderDevice& device, const TextLayout& layout, Vector2 topLeft, float scale, Color tint) override {
        // Plain draws count as rastered at the size they are drawn, so both entry points end up in
        // the same list.
        drawScaled(device, layout, topLeft, scale, scale, tint);
    }
    void drawScaled(RenderDevice&, const TextLayout& layout, Vector2 topLeft, float scale, float rasterScale,
                    Color tint) override {
        // Only the first run's text is kept, or an empty string when the layout has no runs.
        draws.push_back({topLeft, scale, tint, layout.runs.empty() ? "" : layout.runs[0].text, rasterScale});
    }
    // The field scale is the size on screen, while rasterScale is the size the glyphs were
    // prepared for. The two differ while a label is being animated.
    struct Draw { Vector2 topLeft; float scale; Color tint; std::string firstRun; float rasterScale = 0; };
    // Grows over all frames of a test. A test that draws several frames has to clear it before it
    // reads index 0 as the current frame.
    std::vector<Draw> draws;
};

class WidgetDrawing : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // The engine is installed by address, so the member must stay alive for as long as it is
        // current.
        TextEngine::setCurrent(&text);
    }
    void TearDown() override {
        // Cleared before the base teardown, and before the member itself is destroyed, so that no
        // pointer to it is left behind for the next test.
        TextEngine::setCurrent(nullptr);
        WidgetTest::TearDown();
    }
    FixedTextEngine text;
    // The target size matches a 1280x720 screen. Tests that enlarge the screen enlarge the target
    // as well.
    RecordingRenderDevice device{1280, 720};
};

TEST_F(WidgetDrawing, ImagesDrawInTreeOrderWithGroupAlphaAndMasksClipTheirChildren) {
    Canvas* canvas = makeCanvas();
    RectTransform* panel = makeWidget(canvas->gameObject(), "panel", {0, 0}, {400, 200});
    panel->gameObject().addComponent<Image>()->color = {1, 0, 0, 1};
    panel->gameObject().addComponent<RectMask2D>();
    auto* group = panel->gameObject().addComponent<CanvasGroup>();
    group->alpha = 0.5f;
    RectTransform* child = makeWidget(panel->gameObject(), "child", {0, 0}, {100, 50});
    child->gameObject().addComponent<Image>()->color = {0, 0, 1, 0.8f};

    device.beginFrame(Color::black());
    Canvas::DrawAll(device);
    // ASSERT stops the test here if a call is absent, because the next lines index both entries.
    ASSERT_EQ(device.calls().size(), 2u);
    const auto& back = device.calls()[0];
    const auto& front = device.calls()[1];
    EXPECT_FLOAT_EQ(back.vertices[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(back.vertices[0].color.a, 0.5f);
    EXPECT_FLOAT_EQ(front.vertices[0].color.b, 1.0f);
    // The group sits on the panel but also fades its child: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(front.vertices[0].color.a, 0.4f);
    // Device space is y down: the panel centred on a 1280 × 720 screen.
    EXPECT_FLOAT_EQ(back.vertices[0].position.x, 440);
    // The first vertex is the top left corner in device space: (1280 - 400) / 2 = 440 and (720 -
    // 200) / 2 = 260.
    EXPECT_FLOAT_EQ(back.vertices[0].position.y, 260);
    // A clip of width 0 stands for no clipping.
    EXPECT_EQ(back.clip.width, 0) << "the mask clips children, not the panel's own image";
    EXPECT_EQ(front.clip, (RectInt{440, 260, 400, 200}));

    // A fully faded group draws nothing; an inactive branch neither.
    group->alpha = 0;
    // Beginning a frame drops the calls recorded before it. Without that, the two earlier calls
    // would still be counted below.
    device.beginFrame(Color::black());
    Canvas::DrawAll(device);
    EXPECT_TRUE(device.calls().empty());
}

TEST_F(WidgetDrawing, AGraphicWhoseRectTransformIsReplacedDrawsInTheNewOne) {
    Canvas* canvas = makeCanvas();
    RectTransform* first = makeWidget(canvas->gameObject(), "w", {0, 0}, {100, 50});
    auto* image = first->gameObject().addComponent<Image>();
    device.beginFrame(Color::black());
    Canvas::DrawAll(device);  // the image has found its rect
    // Only the RectTransform component is destroyed. The game object and its image live on, which
    // is why the image can still lead to the object on the next line.
    GameObject::Destroy(first);
    auto* second = image->gameObject().addComponent<RectTransform>();
    second->sizeDelta = {200, 100};
    // The image must look its rect up again here and not return the one it found during the first
    // draw.
    EXPECT_EQ(image->rectTransform(), second);
    device.beginFrame(Color::black());
    Canvas::DrawAll(device);
    ASSERT_EQ(device.calls().size(), 1u);
    // 200 × 100 centred on the 1280 × 720 screen, device y down.
    EXPECT_FLOAT_EQ(device.calls()[0].vertices[0].position.x, 540);
    EXPECT_FLOAT_EQ(device.calls()[0].vertices[0].position.y, 310);
}

TEST_F(WidgetDrawing, CanvasesDrawBySortingOrder) {
    // The canvas that belongs in front is created first, so creation order alone would give the
    // wrong result.
    Canvas* top = makeCanvas("top");
    top->sortingOrder = 10;
    Canvas* bottom = makeCanvas("bottom");
    makeWidget(top->gameObject(), "t", {0, 0}, {10, 10})->gameObject().addComponent<Image>()->color = {0, 1, 0, 1};
    makeWidget(bottom->gameObject(), "b", {0, 0}, {10, 10})->gameObject().addComponent<Image>()->color = {1, 0, 0, 1};
    device.beginFrame(Color::black());
    Canvas::DrawAll(device);
    ASSERT_EQ(device.calls().size(), 2u);
    EXPECT_FLOAT_EQ(device.calls()[0].vertices[0].color.r, 1.0f);
    EXPECT_FLOAT_EQ(device.calls()[1].vertices[0].color.g, 1.0f);
    // The pointer hits the top canvas first.
    EXPECT_EQ(EventSystem::RaycastObject({640, 360})->name(), "t");
}

TEST_F(WidgetDrawing, NestedCanvasWithOverrideSortingDrawsAndTakesHitsInItsOwnTurn) {
    Canvas* level = makeCanvas("level");
    Canvas* hud = makeCanvas("hud");
    hud->sortingOrder = 5;
    makeWidget(hud->gameObject(), "hudImage", {0, 0}, {300, 300})->gameObject().addComponent<Image>()->color = {0, 1, 0, 1};
    // The holder is centred at 640 + 100 = 740, so the button covers x 715 to 765. The hud image
    // covers 490 to 790, which puts the test point (740, 360) inside both.
    RectTransform* holder = makeWidget(level->gameObject(), "modalHolder", {100, 0}, {200, 200});
    auto* modal = holder->gameObject().addComponent<Canvas>();
    RectTransform* catcher = makeWidget(holder->gameObject(), "btnModal", {0, 0}, {50, 50});
    catcher->gameObject().addComponent<Image>()->color = {1, 0, 0, 1};

    // Inside its parent: under the hud.
    EXPECT_EQ(EventSystem::RaycastObject({740, 360})->name(), "hudImage");
    // Until this flag is set, the nested canvas takes its turn with its parent, below the hud's
    // order of 5. Afterwards its own order of 10 counts against the other canvases.
    modal->overrideSorting = true;
    modal->sortingOrder = 10;
    EXPECT_EQ(EventSystem::RaycastObject({740, 360})->name(), "btnModal");
    device.beginFrame(Color::black());
    Canvas::DrawAll(device);
    ASSERT_EQ(device.calls().size(), 2u);
    EXPECT_FLOAT_EQ(device.calls()[1].vertices[0].color.r, 1.0f) << "the modal canvas draws last";
    EXPECT_FLOAT_EQ(device.calls()[1].vertices[0].position.x, 640 + 100 - 25) << "placed inside its parent's rect";
}

TEST_F(WidgetDrawing, TextIsPlacedByAlignmentAndScaledWithTheCanvas) {
    Screen::setSize(2560, 1440);  // canvas scale 2
    Canvas* canvas = makeCanvas();
    RectTransform* rt = makeWidget(canvas->gameObject(), "txtMsg", {0, 0}, {200, 100});
    auto* label = rt->gameObject().addComponent<Text>();
    label->text = "<color=#FF0000>Hi</color>";
    label->fontSize = 20;
    label->alignment = TextAnchor::MiddleCenter;
    device.setTargetSize(2560, 1440);
    device.beginFrame(Color::black());
    Canvas::DrawAll(device);
    ASSERT_EQ(text.draws.size(), 1u);
    EXPECT_EQ(text.draws[0].firstRun, "Hi");
    EXPECT_FLOAT_EQ(text.draws[0].scale, 2.0f);
    // Rect spans x 540…740, y 310…410 in canvas units; 20 high text centred: top at 370 → device y (720 − 370) × 2.
    EXPECT_FLOAT_EQ(text.draws[0].topLeft.x, 540 * 2);
    EXPECT_FLOAT_EQ(text.draws[0].topLeft.y, (720 - 370) * 2);

    // The label's preferred height follows wrapping in its width (dialogs grow with it).
    label->text = std::string(45, 'x');  // 450 units wide in a 200 wide rect: 3 lines
    EXPECT_FLOAT_EQ(label->preferredHeight(), 60);
    // The preferred width is measured without wrapping, so it is the full 45 * 10 units and not
    // the 200 of the rect.
    EXPECT_FLOAT_EQ(label->preferredWidth(), 450);
}

TEST_F(WidgetDrawing, ALabelWhoseScaleAnimatesKeepsTheRasterOfItsRestingScale) {
    Screen::setSize(2560, 1440);  // canvas scale 2
    device.setTargetSize(2560, 1440);
    Canvas* canvas = makeCanvas();
    RectTransform* panel = makeWidget(canvas->gameObject(), "Panel", {0, 0}, {400, 200});
    RectTransform* rt = makeWidget(panel->gameObject(), "txtTime", {0, 0}, {200, 100});
    auto* label = rt->gameObject().addComponent<Text>();
    label->text = "00:03:867";
    label->fontSize = 40;
    // Draws one frame with the panel at the given scale. The label is a child of the panel, so it
    // is drawn at canvas scale 2 times panelScale. Clearing the list first makes index 0 the draw
    // of this frame.
    auto frameAt = [&](float panelScale) {
        panel->transform().setLocalScale({panelScale, panelScale, 1});
        text.draws.clear();
        device.beginFrame(Color::black());
        Canvas::DrawAll(device);
        ASSERT_EQ(text.draws.size(), 1u);
    };
    // A window popping in: 0.1 → 1.1 (overshoot) → 1 over twelve frames, then at rest.
    const float tween[] = {0.1f, 0.2f, 0.35f, 0.5f, 0.65f, 0.8f, 0.95f, 1.05f, 1.1f, 1.07f, 1.02f, 1.0f, 1.0f, 1.0f};
    for (float k : tween) {
        SCOPED_TRACE(k);
        frameAt(k);
        EXPECT_FLOAT_EQ(text.draws[0].scale, 2 * k) << "drawn at the animated size";
        // The drawn scale runs from 0.2 up to 2.2 and back to 2, but the raster stays at 2 from
        // the very first frame.
        EXPECT_FLOAT_EQ(text.draws[0].rasterScale, 2) << "from the one raster of the resting size";
    }
    // Resting at another scale: after two frames alike the raster is made for it, pixel-exact.
    frameAt(0.5f);
    frameAt(0.5f);
    // The new raster is canvas scale 2 * 0.5 = 1, equal to the drawn scale.
    EXPECT_FLOAT_EQ(text.draws[0].rasterScale, 1);
    EXPECT_FLOAT_EQ(text.draws[0].scale, 1);
    // Shrinking away from there keeps that raster.
    frameAt(0.3f);
    // The label is now drawn at 2 * 0.3 = 0.6, but one frame at a new scale does not count as
    // rest.
    EXPECT_FLOAT_EQ(text.draws[0].rasterScale, 1);
}

TEST_F(WidgetDrawing, MouseAndTouchFromThePlatformInputClickButtons) {
    Canvas* canvas = makeCanvas();
    EventSystem* es = makeEventSystem();
    RectTransform* rt = makeWidget(canvas->gameObject(), "btnPlay", {0, 0}, {200, 80});
    rt->gameObject().addComponent<Image>();
    auto* btn = rt->gameObject().addComponent<Button>();
    int clicks = 0;
    btn->onClick.addListener([&] { ++clicks; });
    // Input and its bound actions are static state, so anything left by an earlier test would leak
    // into this one.
    Input::reset();
    InputActions::reset();
    float now = 0;
    // Plays one 60 Hz frame. Events must arrive between beginFrame and endFrame, and the event
    // system reads the finished snapshot only after that.
    auto frame = [&](const std::function<void()>& events) {
        now += 1.0f / 60.0f;
        InputFeed::beginFrame(now);
        events();
        InputFeed::endFrame();
        es->process(WidgetInput::fromPlatformInput(), 1.0f / 60.0f);
    };
    const Vector2 centre{640, 360};
    frame([&] { InputFeed::mouseMove(centre); });
    EXPECT_EQ(btn->currentSelectionState(), Selectable::SelectionState::Highlighted) << "hover";
    frame([&] { InputFeed::mouseButton(0, true, centre); });
    EXPECT_EQ(btn->currentSelectionState(), Selectable::SelectionState::Pressed);
    frame([&] { InputFeed::mouseButton(0, false, centre); });
    // An idle frame before counting also shows that a finished click is not reported a second
    // time.
    frame([] {});
    EXPECT_EQ(clicks, 1);

    // The finger lands at x 670, still inside the button's range of 540 to 740.
    frame([&] { InputFeed::fingerDown(77, centre + Vector2{30, 0}); });
    frame([&] { InputFeed::fingerUp(77, centre + Vector2{30, 0}); });
    frame([] {});
    EXPECT_EQ(clicks, 2);

    // Keyboard: Return submits the selected button.
    frame([] { InputFeed::key(KeyCode::Return, true); });
    frame([] { InputFeed::key(KeyCode::Return, false); });
    EXPECT_EQ(clicks, 3);

    // Pad and bound actions navigate: a stick held down moves to the button below.
    RectTransform* below = makeWidget(canvas->gameObject(), "btnBelow", {0, -150}, {200, 80});
    below->gameObject().addComponent<Image>();
    below->gameObject().addComponent<Button>();
    btn->select();
    InputActions::setInjectedAxis("Vertical", -1.0f);
    frame([] {});
    // The axis has to fall back to zero for a frame, so that the direction counts as released
    // before the pad is used.
    InputActions::clearInjected();
    frame([] {});
    EXPECT_EQ(es->currentSelectedGameObject(), &below->gameObject());
    // The pad is announced in a frame of its own before its buttons are used, and the same id 3
    // ties the later events to it.
    frame([] { InputFeed::padConnected(3); });
    frame([] { InputFeed::padButton(3, PadButton::DpadUp, true); });
    frame([] { InputFeed::padButton(3, PadButton::DpadUp, false); });
    EXPECT_EQ(es->currentSelectedGameObject(), &btn->gameObject());
    frame([] { InputFeed::padButton(3, PadButton::A, true); });
    frame([] { InputFeed::padButton(3, PadButton::A, false); });
    EXPECT_EQ(clicks, 4);

    // Without touch simulation the mouse still clicks, as a mouse.
    Input::setSimulateMouseWithTouches(false);
    frame([&] { InputFeed::mouseButton(0, true, centre); });
    frame([&] { InputFeed::mouseButton(0, false, centre); });
    EXPECT_EQ(clicks, 5);
    // The setting is static as well, so it is put back for the tests that follow.
    Input::setSimulateMouseWithTouches(true);
    Input::reset();
}

}  // namespace
