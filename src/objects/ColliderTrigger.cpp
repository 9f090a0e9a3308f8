/*
 * Turns four physics callbacks into two event lists: both kinds of enter go to triggerEvent, both
 * kinds of exit to triggerExitEvent, after one shared tag test. Nothing is remembered between
 * calls, so a player who comes back fires the lists again. The map's build function makes the box
 * and binds both lists from the level object's settings.
 */
#include "objects/ColliderTrigger.h"

#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "objects/ObjectBuild.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/LayerMask.h"

namespace {
// Takes a pointer because a collision's gameObject can be null; the trigger callbacks pass the
// address of a reference.
bool isPlayer(const GameObject* g) { return g && g->compareTag("Player"); }
}  // namespace

void ColliderTrigger::onCollisionEnter2D(const Collision2D& collision) {
    if (isPlayer(collision.gameObject)) triggerEvent.invoke();
}
void ColliderTrigger::onCollisionExit2D(const Collision2D& collision) {
    if (isPlayer(collision.gameObject)) triggerExitEvent.invoke();
}
void ColliderTrigger::onTriggerEnter2D(Collider2D& other) {
    if (isPlayer(&other.gameObject())) triggerEvent.invoke();
}
void ColliderTrigger::onTriggerExit2D(Collider2D& other) {
    if (isPlayer(&other.gameObject())) triggerExitEvent.invoke();
}

// ---------------------------------------------------------------- map class

namespace {
GameObject* build(const LevelObject& o, LevelBuild& build) {
    GameObject* obj = ObjectBuild::createInactive(o);
    // On the camera triggers' layer, which meets only the player.
    obj->setLayer(LayerMask::NameToLayer("Deadzone"));
    // As a trigger the box blocks nothing and reports through the onTrigger pair; the onCollision
    // pair serves this component on a solid collider.
    obj->addComponent<BoxCollider2D>(o.size)->setIsTrigger(true);
    auto* t = obj->addComponent<ColliderTrigger>();
    ObjectBuild::bindEvent(o, "triggerEvent", build, t->triggerEvent);
    ObjectBuild::bindEvent(o, "triggerExitEvent", build, t->triggerExitEvent);
    return obj;
}
}  // namespace

ClassSchema ColliderTrigger::levelClass() {
    ClassSchema c{"ColliderTrigger", ShapeRule::Rectangle, 0, -1,
                  "an invisible relay: the player entering the box fires triggerEvent, leaving it triggerExitEvent",
                  {eventSetting("triggerEvent", "fired when the player enters the box"),
                   eventSetting("triggerExitEvent", "fired when the player leaves the box")}};
    c.stage = BuildStage::Objects;
    c.build = ::build;
    c.parentable = true;
    return c;
}
