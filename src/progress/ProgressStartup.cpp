/*
 * Brings the progress layer up in one of two store modes, then builds its persistent object. A
 * Start call must come before CreatePersistentObject, which reads the chosen mode to decide
 * whether the save driver is added.
 */
#include "progress/ProgressStartup.h"

#include "progress/ConsoleHelper.h"
#include "progress/Helper.h"
#include "progress/PlayerPrefsWrapper.h"
#include "progress/SceneController.h"
#include "progress/StandaloneDataHelper.h"
#include "progress/StandaloneUpdater.h"

void ProgressStartup::StartDesktop(const Helper::BuildProfile& profile) {
    PlayerPrefsWrapper::SetUseWrapper(true);
    Helper::SetBuildProfile(profile);
    ConsoleHelper::SetUpMergeTypes();
    // Last, because importing a save consults the merge types registered above.
    StandaloneHelper::OnGameStart();
}

void ProgressStartup::StartPassThrough() {
    PlayerPrefsWrapper::SetUseWrapper(false);
    ConsoleHelper::SetUpMergeTypes();
}

GameObject* ProgressStartup::CreatePersistentObject() {
    GameObject* go = GameObject::Create("Progress");
    GameObject::DontDestroyOnLoad(go);
    if (PlayerPrefsWrapper::UseWrapper()) go->addComponent<StandaloneUpdater>();
    go->addComponent<Helper>();
    go->addComponent<SceneController>();
    return go;
}
