/*
 * Builds a small scene that shows sprites, light, trail, particles, text and buttons together.
 * BuildScene registers the sorting layer, builds the world, then the interface, and last sees to
 * the music. The world comes first and leaves the square in g_square, where the colour button
 * finds it on each click. The square's movement is left to DemoMover, which gets the particle
 * system from here. LanguageLabels and PlayerSquare hand the built objects to other code through
 * the two file-wide references, which each build fills again.
 */
#include "DemoScene.h"

#include <cmath>

#include "DemoMover.h"
#include "platform/audio/AudioService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light2D.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/EventSystem.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/i18n/LocalizationManager.h"

namespace {
// Colours of the demo (linear 0..1).
constexpr Color BACKGROUND{0.08f, 0.09f, 0.13f, 1.0f};
constexpr Color SQUARE{1.0f, 0.55f, 0.15f, 1.0f};
constexpr Color SQUARE_ALT{0.25f, 0.8f, 1.0f, 1.0f};
constexpr Color GROUND{0.22f, 0.25f, 0.33f, 1.0f};
constexpr Color HAZARD{0.9f, 0.2f, 0.3f, 1.0f};
constexpr Color PANEL{0.0f, 0.0f, 0.0f, 0.45f};

// Held as Ref rather than plain pointers because the objects can go away while these variables
// live on; users check get() for null.
std::vector<Ref<Text>> g_labels;
Ref<GameObject> g_square;

GameObject* makeSprite(const char* name, SpriteShape shape, Vector3 pos, Vector2 size, Color color, int order) {
    GameObject* go = GameObject::Create(name);
    go->transform().setPosition(pos);
    auto* sr = go->addComponent<SpriteRenderer>();
    sr->setShape(shape);
    sr->setSize(size);
    sr->setColor(color);
    sr->setSortingLayerName("Level");
    sr->setSortingOrder(order);
    return go;
}

void buildWorld() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({0, 0, -10});
    auto* cam = camObj->addComponent<Camera>();
    cam->setOrthographicSize(10.0f);
    cam->setBackgroundColor(BACKGROUND);

    makeSprite("Ground", SpriteShape::Rectangle, {-4, -9.5f, 0}, {26, 1.5f}, GROUND, 0);
    makeSprite("Wall", SpriteShape::Rectangle, {-16, -2, 0}, {1.2f, 14}, GROUND, 0);
    makeSprite("Spike", SpriteShape::Triangle, {-6, -8.2f, 0}, {1.2f, 1.2f}, HAZARD, 1);
    makeSprite("Spike 2", SpriteShape::Triangle, {-4.8f, -8.2f, 0}, {1.2f, 1.2f}, HAZARD, 1);
    GameObject* saw = makeSprite("Saw", SpriteShape::Circle, {3, 4, 0}, {2.5f, 2.5f}, HAZARD, 1);
    auto* sawLight = saw->addComponent<Light2D>();
    sawLight->color = {1.0f, 0.3f, 0.35f, 1.0f};
    sawLight->radius = 5.0f;
    sawLight->intensity = 0.35f;

    // A wavy line across the level, in world space.
    GameObject* lineObj = GameObject::Create("Line");
    auto* line = lineObj->addComponent<LineRenderer>();
    line->setSortingLayerName("Level");
    line->setSortingOrder(2);
    std::vector<Vector3> pts;
    // 49 points make 48 equal steps from x = -15 to x = 7, the same span as DemoMover's default
    // bounds. For example, i = 24 gives x = -4. The sine keeps y between -6.3 and -4.7.
    for (int i = 0; i <= 48; ++i) {
        const float x = -15.0f + 22.0f * static_cast<float>(i) / 48.0f;
        pts.push_back({x, -5.5f + 0.8f * std::sin(x * 0.9f), 0});
    }
    line->setPositions(pts);
    line->setStartWidth(0.35f);
    line->setEndWidth(0.1f);
    line->setStartColor({0.4f, 1.0f, 0.6f, 1.0f});
    line->setEndColor({0.3f, 0.5f, 1.0f, 0.6f});

    // The square with its trail, light and puff.
    GameObject* square = makeSprite("Square", SpriteShape::Rectangle, {-8, -2, 0}, {1.2f, 1.2f}, SQUARE, 10);
    auto* trail = square->addComponent<TrailRenderer>();
    trail->setSortingLayerName("Level");
    // One below the square's 10, so the trail is drawn behind it.
    trail->setSortingOrder(9);
    trail->setTime(0.5f);
    trail->setStartWidth(1.0f);
    trail->setEndWidth(0.0f);
    trail->setStartColor({1.0f, 0.7f, 0.3f, 0.8f});
    trail->setEndColor({1.0f, 0.4f, 0.1f, 0.0f});
    auto* light = square->addComponent<Light2D>();
    light->radius = 4.0f;
    light->intensity = 0.25f;

    GameObject* puffObj = GameObject::Create("Puff");
    // A child of the square, so that the particles start from wherever it has moved to.
    puffObj->transform().setParent(&square->transform(), false);
    auto* puff = puffObj->addComponent<ParticleSystem>();
    puff->playOnAwake = false;
    // With no steady rate and no play on awake, particles come only from the burst DemoMover emits
    // on a jump.
    puff->rateOverTime = 0.0f;
    puff->startSpeed = 6.0f;
    puff->startSpeedRandom = 2.0f;
    puff->startLifetime = 0.6f;
    puff->startLifetimeRandom = 0.2f;
    puff->startSize = 0.35f;
    puff->gravity = 9.0f;
    puff->startColor = {1.0f, 0.85f, 0.6f, 1.0f};
    puff->endColor = {1.0f, 0.6f, 0.3f, 0.0f};
    puff->setSortingLayerName("Level");
    puff->setSortingOrder(11);
    puff->particleShape = ParticleShape::Circle;

    auto* mover = square->addComponent<DemoMover>();
    mover->puff = puff;
    g_square = square;
}

// Also names the object after its text. The RectTransform is fetched without a check after Text is
// added, so it must exist by then. Labels ignore raycasts, which lets a click on the button's
// caption reach the button itself.
Text* makeLabel(GameObject* parent, const std::string& s, Vector2 topLeft, Vector2 size, float fontSize, Color color,
                const std::string& language) {
    GameObject* go = GameObject::Create(s);
    go->transform().setParent(&parent->transform(), false);
    auto* text = go->addComponent<Text>();
    text->text = s;
    text->fontSize = fontSize;
    text->color = color;
    text->language = language;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->raycastTarget = false;
    go->getComponent<RectTransform>()->placeFromTopLeft(topLeft, size);
    return text;
}

/// The longest of the game's terms in the current language, wrapped in a
/// window-sized box: a quick look at how translations fit and render.
void buildTermsPanel(GameObject* canvasObj) {
    // Without loaded languages there is nothing to translate, so no panel is made.
    if (LocalizationManager::Languages().empty()) return;
    const std::string code = LocalizationManager::CurrentLanguageCode();
    GameObject* panel = GameObject::Create("Terms");
    panel->transform().setParent(&canvasObj->transform(), false);
    auto* image = panel->addComponent<Image>();
    image->color = PANEL;
    image->raycastTarget = false;
    panel->getComponent<RectTransform>()->placeFromTopLeft({24, 96}, {600, 380});
    // Each term is paired with sample values for its placeholders; an empty list means the text is
    // shown as translated.
    const std::pair<const char*, std::vector<std::pair<std::string, std::string>>> shown[] = {
        {"World Completed", {{"{P0}", "2-14"}}},
        {"Unlock Bottom Text 1", {{"{THIS_WORLD_NO}", "2"}, {"{PREVIOUS_LEVEL}", "40"}, {"{PREVIOUS_WORLD}", "1"}}},
        {"Unlock Bottom Text 2", {{"{UNLOCKED_COUNT}", "12"}, {"{TOTAL}", "55"}}},
        {"Tap To Restart", {}},
        {"Press Any Key", {}},
        {"Complete Previous to Unlock With Star", {}},
        {"Left Handed Support Text", {}},
        {"Jump key wall-jumps", {}},
    };
    std::string body = LocalizationManager::CurrentLanguage() + " (" + code + ")";
    for (const auto& [term, params] : shown) {
        std::string text = LocalizationManager::GetTranslation(term);
        // Replaces every occurrence of each placeholder. The search resumes after the inserted
        // text, so a value is not scanned again for its own placeholder: "{P0}" at position 6
        // becomes "2-14" and the search goes on at 10.
        for (const auto& [from, to] : params)
            for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
                text.replace(at, from.size(), to);
        body += "\n" + text;
    }
    Text* t = makeLabel(panel, body, {12, 10}, {576, 360}, 20, Color::white(), code);
    // Undoes the overflow makeLabel sets, so long translations break inside the 576-wide box,
    // which leaves a margin of 12 on both sides of the 600-wide panel.
    t->horizontalOverflow = HorizontalWrapMode::Wrap;
}

void buildInterface() {
    GameObject* es = GameObject::Create("EventSystem");
    es->addComponent<EventSystem>();

    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->addComponent<Canvas>();
    auto* scaler = canvasObj->addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 1.0f;

    // Right-hand panel with the language names.
    GameObject* panel = GameObject::Create("Languages");
    panel->transform().setParent(&canvasObj->transform(), false);
    auto* panelImage = panel->addComponent<Image>();
    panelImage->color = PANEL;
    panelImage->raycastTarget = false;
    auto* prt = panel->getComponent<RectTransform>();
    // Anchored to the full right edge: 12 units in from the right, 230 wide, and 24 shorter than
    // the canvas, so 696 high on a 720-high one.
    prt->anchorMin = {1, 0};
    prt->anchorMax = {1, 1};
    prt->pivot = {1, 0.5f};
    prt->anchoredPosition = {-12, 0};
    prt->sizeDelta = {230, -24};

    // Drops labels of an earlier build, so LanguageLabels returns only those of the latest.
    g_labels.clear();
    for (std::size_t i = 0; i < Demo::LANGUAGES.size(); ++i) {
        const auto& lang = Demo::LANGUAGES[i];
        // Rows are 31.5 apart and 30 high, leaving a gap of 1.5; the third row starts at 10 + 63 =
        // 73. Each name carries its own language code, not the current language.
        Text* t = makeLabel(panel, lang.name, {16, 10 + 31.5f * static_cast<float>(i)}, {200, 30}, 22,
                            Color::white(), lang.code);
        g_labels.emplace_back(t);
    }

    // A button that recolours the square.
    GameObject* btnObj = GameObject::Create("Colour Button");
    btnObj->transform().setParent(&canvasObj->transform(), false);
    auto* btnImage = btnObj->addComponent<Image>();
    btnImage->color = {0.3f, 0.35f, 0.5f, 1.0f};
    auto* brt = btnObj->getComponent<RectTransform>();
    brt->placeFromTopLeft({24, 24}, {200, 56});
    auto* button = btnObj->addComponent<Button>();
    makeLabel(btnObj, "Colour", {52, 12}, {140, 32}, 26, Color::white(), "en");
    button->onClick.addListener([] {
        // Looked up at click time instead of captured, so a click after the square is gone does
        // nothing, not even the sound.
        GameObject* sq = g_square.get();
        if (!sq) return;
        auto* sr = sq->getComponent<SpriteRenderer>();
        // SQUARE turns to SQUARE_ALT, and any other colour turns back to SQUARE. The renderer is
        // used unchecked because makeSprite always adds one.
        sr->setColor(sr->color() == SQUARE ? SQUARE_ALT : SQUARE);
        AudioService::instance().playSound("Button");
    });

    makeLabel(canvasObj, "Arrows / stick / drag: move   Space / A: jump", {250, 38}, {700, 30}, 20,
              {0.8f, 0.85f, 1.0f, 1.0f}, "en");
    buildTermsPanel(canvasObj);
}
}  // namespace

namespace Demo {

void BuildScene(Scene&) {
    // Comes before buildWorld, whose renderers refer to this layer by name.
    SortingLayers::add("Level");
    buildWorld();
    buildInterface();
    AudioService& audio = AudioService::instance();
    audio.setPlaylistVolume(0.3f);
    // Music already playing from this playlist is left alone, so building the scene again does not
    // restart it.
    if (audio.currentPlaylistName() != "World 1" || !audio.isPlaying()) audio.playPlaylist("World 1");
}

// Labels that no longer exist are skipped, so the result can be shorter than Demo::LANGUAGES and
// an index need not match it.
std::vector<Text*> LanguageLabels() {
    std::vector<Text*> out;
    for (const auto& r : g_labels)
        if (Text* t = r.get()) out.push_back(t);
    return out;
}

// Null once the square is gone, so callers must check it.
GameObject* PlayerSquare() { return g_square.get(); }

}  // namespace Demo
