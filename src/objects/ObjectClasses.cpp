#include "objects/ObjectClasses.h"

#include "levelfiles/LevelClasses.h"
#include "objects/AttachedObject.h"
#include "objects/BouncingPad.h"
#include "objects/ColliderTrigger.h"
#include "objects/FallingObject.h"
#include "objects/Laser.h"
#include "objects/LookAtObject.h"
#include "objects/MovingObject.h"
#include "objects/OnOffObject.h"

namespace ObjectClasses {

void registerClasses() {
    LevelClassRegistry::add(MovingObject::levelClass());
    LevelClassRegistry::add(FallingObject::levelClass());
    LevelClassRegistry::add(AttachedObject::levelClass());
    LevelClassRegistry::add(LookAtObject::levelClass());
    LevelClassRegistry::add(BouncingPad::levelClass());
    LevelClassRegistry::add(ColliderTrigger::levelClass());
    LevelClassRegistry::add(Laser::levelClass());
    LevelClassRegistry::add(OnOffObject::levelClass());
}

}  // namespace ObjectClasses
