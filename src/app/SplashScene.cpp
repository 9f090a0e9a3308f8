/*
 * Registers the start scene and builds it from code when it is loaded. The builder makes a camera,
 * a sky and a canvas whose panel holds the title, the bar and the percentage, then hands pointers
 * to these to a SplashScreen component along with the scene to load. Only the starting state is
 * set here: an empty bar and the text "0".
 */
#include "app/SplashScene.h"

#include "level/LevelPalette.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/GradientBackground.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/CanvasScaler.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "shell/SplashScreen.h"

namespace SplashScene {
namespace {

/// The canvas is laid out for 1280 × 720 and scaled by the height.
constexpr float REFERENCE_WIDTH = 1280.0f, REFERENCE_HEIGHT = 720.0f;
constexpr float TITLE_FONT = 96.0f, PERCENT_FONT = 30.0f;      ///< canvas units
constexpr float BAR_WIDTH = 520.0f, BAR_HEIGHT = 14.0f;         ///< canvas units
// The centres of the bar and the percentage are 46 units apart; their half heights, 7 and 22.5,
// leave 16.5 units between the boxes.
constexpr float TITLE_Y = 60.0f, BAR_Y = -140.0f, PERCENT_Y = -186.0f;  ///< from the centre, canvas units
/// Title and label near-white; the bar in the player's yellow on a dim track.
const Color TEXT{0.96f, 0.97f, 1.0f, 1.0f};
const Color BAR_TRACK{1.0f, 1.0f, 1.0f, 0.15f};
// The bytes 255, 200 and 61 become 1.0, about 0.78 and about 0.24.
const Color BAR_FILL{0xff / 255.0f, 0xc8 / 255.0f, 0x3d / 255.0f, 1.0f};

// Uses the RectTransform the object already has and adds one only if there is none. Anchors and
// pivot stay as they were, so a caller that needs others sets them itself, as the bar's fill does.
RectTransform* centred(GameObject* go, Vector2 position, Vector2 size) {
    auto* rt = go->getComponent<RectTransform>();
    if (!rt) rt = go->addComponent<RectTransform>();
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// The box is as wide as the reference canvas and one and a half font sizes high: 144 units for the
// title, 45 for the percentage.
Text* label(GameObject* parent, const char* name, const std::string& s, float fontSize, Vector2 position) {
    GameObject* go = GameObject::Create(name);
    go->transform().setParent(&parent->transform(), false);
    auto* t = go->addComponent<Text>();
    t->text = s;
    t->fontSize = fontSize;
    t->color = TEXT;
    t->alignment = TextAnchor::MiddleCenter;
    t->horizontalOverflow = HorizontalWrapMode::Overflow;
    t->raycastTarget = false;
    centred(go, position, {REFERENCE_WIDTH, fontSize * 1.5f});
    return t;
}

void build(const std::string& sceneToLoad) {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({0, 0, -10});
    camObj->addComponent<Camera>();
    GameObject* sky = GameObject::Create("Sky");
    auto* backdrop = sky->addComponent<GradientBackground>();

    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->addComponent<Canvas>();
    auto* scaler = canvasObj->addComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {REFERENCE_WIDTH, REFERENCE_HEIGHT};
    // 1 matches the height alone: windows of 1920 × 1080 and 2560 × 1080 both scale by 1.5.
    scaler->matchWidthOrHeight = 1.0f;
    GameObject* panel = GameObject::Create("Splash Panel");
    panel->transform().setParent(&canvasObj->transform(), false);
    panel->addComponent<RectTransform>()->stretchToParent();
    // The title, bar and percentage all hang under the panel, so this group's alpha covers them
    // together, while the sky lies outside it.
    auto* group = panel->addComponent<CanvasGroup>();

    Text* title = label(panel, "Logo", "Pellimore", TITLE_FONT, {0, TITLE_Y});
    GameObject* track = GameObject::Create("Progress Track");
    track->transform().setParent(&panel->transform(), false);
    auto* trackImage = track->addComponent<Image>();
    trackImage->color = BAR_TRACK;
    trackImage->raycastTarget = false;
    centred(track, {0, BAR_Y}, {BAR_WIDTH, BAR_HEIGHT});
    GameObject* fill = GameObject::Create("Progress Fill");
    fill->transform().setParent(&track->transform(), false);
    auto* fillImage = fill->addComponent<Image>();
    fillImage->color = BAR_FILL;
    fillImage->raycastTarget = false;
    auto* fillRect = centred(fill, {0, 0}, {0, BAR_HEIGHT});
    // Anchors and pivot at the middle of the track's left edge make the fill grow to the right
    // only; at a width of 260 it ends half-way along the track.
    fillRect->anchorMin = fillRect->anchorMax = {0, 0.5f};
    fillRect->pivot = {0, 0.5f};
    Text* percent = label(panel, "Percentage", "0", PERCENT_FONT, {0, PERCENT_Y});

    auto* splash = GameObject::Create("SplashScreen")->addComponent<SplashScreen>();
    splash->txtLogo = title;
    splash->backdrop = backdrop;
    // Worlds count from 1 and the array from 0, so world 3's colours go to slot 2.
    for (int w = 1; w <= 3; ++w) {
        const LevelPalette& p = LevelPalette::ForWorld(w);
        splash->skyboxes[static_cast<std::size_t>(w - 1)] = {p.skyTop, p.skyBottom};
    }
    splash->canvasGroup = group;
    splash->slider = fillRect;
    // Has to equal the track's width, or a full bar would stop short of its end or run past it.
    splash->sliderWidth = BAR_WIDTH;
    splash->txtPercentage = percent;
    splash->sceneToLoad = sceneToLoad;
}

}  // namespace

// If the scene is already listed, the builder from the earlier call stays and this sceneToLoad is
// ignored.
int Register(const std::string& sceneToLoad) {
    const int existing = SceneManager::BuildIndexOf(SCENE_NAME);
    if (existing >= 0) return existing;
    // The lambda holds its own copy of the name, as it may run after the caller's string is gone.
    return SceneManager::AddToBuildList(SCENE_NAME, [sceneToLoad](Scene&) { build(sceneToLoad); });
}

}  // namespace SplashScene
