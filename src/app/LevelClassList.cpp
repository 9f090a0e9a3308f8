/*
 * Registers the level, camera and object classes in that order, unless the registry already holds
 * a class.
 */
#include "app/LevelClassList.h"

#include "camera/CameraClasses.h"
#include "level/LevelSetup.h"
#include "levelfiles/LevelClasses.h"
#include "objects/ObjectClasses.h"

namespace LevelClassList {

void install() {
    if (!levelClasses().empty()) return;
    LevelSetup::registerLevelClasses();
    CameraClasses::registerClasses();
    ObjectClasses::registerClasses();
}

}  // namespace LevelClassList
