#include "objects/ObjectClasses.h"

#include "levelfiles/LevelClasses.h"
#include "objects/AttachedObject.h"
#include "objects/BouncingPad.h"
#include "objects/ColliderTrigger.h"
#include "objects/FallingObject.h"
#include "objects/LookAtObject.h"
#include "objects/MovingObject.h"

namespace ObjectClasses {

void registerClasses() {
    LevelClassRegistry::add(MovingObject::levelClass());
    LevelClassRegistry::add(FallingObject::levelClass());
    LevelClassRegistry::add(AttachedObject::levelClass());
    LevelClassRegistry::add(LookAtObject::levelClass());
    LevelClassRegistry::add(BouncingPad::levelClass());
    LevelClassRegistry::add(ColliderTrigger::levelClass());
}

}  // namespace ObjectClasses
