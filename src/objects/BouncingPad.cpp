/*
 * Launches the player on contact and plays a squash animation on the pad. A flag set by the launch
 * and cleared when the player's contact ends limits each landing to one launch. The builder puts
 * the object's origin at the pad's base, which the animation depends on, as it only changes the
 * vertical scale.
 */
#include "objects/BouncingPad.h"

#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "objects/ObjectBuild.h"
#include "objects/ObjectLooks.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/LayerMask.h"

void BouncingPad::onCollisionEnter2D(const Collision2D& collision) {
    PlayerController* player = PlayerController::Instance;
    // A contact refused because the player hugs a wall leaves activated unset, so a later contact
    // can still launch.
    if (!collision.gameObject || collision.gameObject->layer() != LevelController::LAYER_PLAYER || activated || !player ||
        player->isHuggingWall)
        return;
    player->jumpOnNextPhysicsStep(static_cast<float>(upwardForce));
    // A squash still running has to stop before the scale is reset, or two sequences would write
    // the same scale. The reset makes the new one start from full height.
    if (squashing_) squash_.kill();
    Vector3 s = transform().localScale();
    transform().setLocalScale({1.0f, 1.0f, s.z});
    squash_ = Sequence();
    // The callbacks run in later frames, when the pad may be gone, so they hold a Ref and test it
    // each time instead of using this.
    Ref<BouncingPad> self(this);
    for (const SquashStep& step : SQUASH)
        squash_.append(Tweens::To([self] { return self ? self->transform().localScale().y : 1.0f; },
                                  [self](float y) {
                                      if (!self) return;
                                      Vector3 v = self->transform().localScale();
                                      // Only y is replaced in a freshly read scale, so x and z
                                      // keep whatever they hold at that moment.
                                      v.y = y;
                                      self->transform().setLocalScale(v);
                                  },
                                  step.scaleY, step.seconds)
                           .setEase(Ease::OutBounce));
    squash_.setTarget(&transform());
    squash_.onComplete([self] {
        if (self) self->squashing_ = false;
    });
    squashing_ = true;
    activated = true;
}

void BouncingPad::onCollisionExit2D(const Collision2D& collision) {
    // Only the player's own contact re-arms the pad: a missile or a block
    // leaving it must not allow a second launch in the same landing.
    if (collision.gameObject && collision.gameObject->layer() == LevelController::LAYER_PLAYER) activated = false;
}

// ---------------------------------------------------------------- map class

namespace {
GameObject* build(const LevelObject& o, LevelBuild&) {
    GameObject* obj = ObjectBuild::createInactive(o);
    obj->setLayer(LayerMask::NameToLayer("Bouncing Pad"));
    // Squashes about its base: the box and its look sit above the object's origin.
    obj->transform().setPosition({o.center.x, o.center.y - o.size.y * 0.5f, 0.0f});
    obj->addComponent<BoxCollider2D>(o.size)->setOffset({0.0f, o.size.y * 0.5f});
    // The look is a child of the pad, so it is squashed along with it.
    GameObject* holder = GameObject::Create("Pad");
    holder->transform().setParent(&obj->transform(), false);
    holder->transform().setLocalPosition({0.0f, o.size.y * 0.5f, 0.0f});
    ObjectLooks::pad(*holder, o.size);
    obj->addComponent<BouncingPad>()->upwardForce = o.getInt("upwardForce");
    return obj;
}
}  // namespace

ClassSchema BouncingPad::levelClass() {
    ClassSchema c{"BouncingPad", ShapeRule::Rectangle, 0, -1,
                  "launches the player upwards when it lands on it (not while it hugs a wall)",
                  {intSetting("upwardForce", "70", "upward jump speed given to the player (units/s)", 0.0f, 1000.0f)}};
    c.stage = BuildStage::Objects;
    c.build = ::build;
    c.parentable = true;
    c.operations.push_back({"setAsDeactivated", "re-arms it for another launch", [](GameObject& g) {
                                // Does nothing on an object without this component.
                                if (auto* p = g.getComponent<BouncingPad>()) p->setAsDeactivated();
                            }});
    return c;
}
