#include "app/PlayableTestLevel.h"

#include "app/LevelDressing.h"
#include "camera/BottomLimit.h"
#include "camera/DeadzoneCamera.h"
#include "level/LevelSetup.h"
#include "level/TestLevel.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Camera.h"
#include "platform/render/SortingLayers.h"

namespace {
/// Half the view height (units): close enough to see a player under a unit tall.
constexpr float VIEW_HALF_HEIGHT = 12.0f;

void addCamera() {
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition({TestLevel::START.x, TestLevel::START.y + 4.0f, -10.0f});
    auto* cam = camObj->addComponent<Camera>();
    cam->setBackgroundColor({0.07f, 0.08f, 0.12f, 1.0f});
    camObj->addComponent<DeadzoneCamera>();
    cam->setOrthographicSize(VIEW_HALF_HEIGHT);  // after the dead-zone camera set its own size

    GameObject* fall = GameObject::Create("Bottom Limit");
    fall->transform().setPosition({0.0f, TestLevel::FALL_LINE_Y, 0.0f});
    fall->addComponent<BottomLimit>();
}

void buildScene(Scene&) {
    LevelSetup::loadProjectSettings();
    SortingLayers::add("Level");
    // The dressing first: the level session binds its labels and windows when created.
    TestLevel::build(&addCamera, LevelDressing::add());
}
}  // namespace

namespace PlayableTestLevel {

int Register() {
    const int existing = SceneManager::BuildIndexOf(TestLevel::SCENE_NAME);
    if (existing >= 0) return existing;
    return SceneManager::AddToBuildList(TestLevel::SCENE_NAME, &buildScene);
}

}  // namespace PlayableTestLevel
