/*
 * Adds the schemas of the level-object classes to LevelClassRegistry, one levelClass() call per
 * class. A schema brings the settings, shape rule and build function together, so a class that is
 * not added here brings none of them to the registry.
 */
#include "objects/ObjectClasses.h"

#include "levelfiles/LevelClasses.h"
#include "objects/AttachedObject.h"
#include "objects/AutoRotator.h"
#include "objects/BouncingPad.h"
#include "objects/ColliderTrigger.h"
#include "objects/FallingObject.h"
#include "objects/Laser.h"
#include "objects/LookAtObject.h"
#include "objects/MovingObject.h"
#include "objects/OnOffObject.h"
#include "objects/RotatingObjects.h"
#include "objects/ShooterObject.h"

namespace ObjectClasses {

void registerClasses() {
    // The order of these calls is the order of registration, so a new class belongs at its place
    // in the guide, not simply at the end.
    LevelClassRegistry::add(MovingObject::levelClass());
    LevelClassRegistry::add(FallingObject::levelClass());
    LevelClassRegistry::add(AttachedObject::levelClass());
    LevelClassRegistry::add(LookAtObject::levelClass());
    LevelClassRegistry::add(BouncingPad::levelClass());
    LevelClassRegistry::add(ColliderTrigger::levelClass());
    LevelClassRegistry::add(Laser::levelClass());
    LevelClassRegistry::add(OnOffObject::levelClass());
    LevelClassRegistry::add(RotatingObject::levelClass());
    LevelClassRegistry::add(IntervalRotatingObject::levelClass());
    LevelClassRegistry::add(RotatingIntervalObject::levelClass());
    LevelClassRegistry::add(ScalingObject::levelClass());
    LevelClassRegistry::add(AutoRotator::levelClass());
    LevelClassRegistry::add(ShooterObject::levelClass());
}

}  // namespace ObjectClasses
