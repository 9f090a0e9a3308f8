#include "objects/FallingObject.h"

#include <cmath>

#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "objects/ObjectBuild.h"
#include "objects/ObjectLooks.h"
#include "platform/core/GameObject.h"
#include "platform/core/Tween.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/render/SpriteRenderer.h"

namespace {
const char* const FALL_CALL = "fallDown";
}

void FallingObject::awake() {
    boxColl = getComponent<BoxCollider2D>();
    // Drawn over the ground it stands beside.
    if (auto* sprite = getComponent<SpriteRenderer>()) sprite->setSortingOrder(1);
}

void FallingObject::onCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != LevelController::LAYER_PLAYER || activated) return;
    Ref<FallingObject> self(this);
    invoke(FALL_CALL, [self] {
        if (self) self->fallDown();
    }, delay);
    const float y = transform().localPosition().y;
    Tweens::To([self] { return self ? self->transform().localPosition().y : 0.0f; },
               [self](float v) {
                   if (!self) return;
                   Vector3 p = self->transform().localPosition();
                   p.y = v;
                   self->transform().setLocalPosition(p);
               },
               y + SHAKE_HEIGHT, SHAKE_TIME)
        .setLoops(SHAKE_LOOPS, LoopType::Yoyo)
        .setEase(Ease::InOutElastic)
        .setTarget(&transform());
    PlayerController* player = PlayerController::Instance;
    if (!collision.contacts.empty() && player) {
        Vector2 d = Vector2(transform().position()) - Vector2(player->trans->position());
        d = d.normalized();
        PlayerController::Direction side;
        if (std::fabs(d.y) > std::fabs(d.x))
            side = d.y > 0.0f ? PlayerController::Direction::Up : PlayerController::Direction::Down;
        else
            side = d.x > 0.0f ? PlayerController::Direction::Right : PlayerController::Direction::Left;
        player->playSparkParticle(collision.contacts.front().point, side);
    }
    activated = true;
}

void FallingObject::fallDown() {
    gameObject().setLayer(LayerMask::NameToLayer("Player Shadow"));
    PlayerController* player = PlayerController::Instance;
    if (player) {
        if (player->isHuggingWall && player->huggedCollider.get() == boxColl) player->stoppedWallHugging();
        if (player->isGrounded && player->getStandingOnCollider() != boxColl) player->checkIsGrounded(nullptr);
    }
    Tweens::Kill(&transform());
    Ref<FallingObject> self(this);
    const float y = transform().localPosition().y;
    Tweens::To([self] { return self ? self->transform().localPosition().y : 0.0f; },
               [self](float v) {
                   if (!self) return;
                   Vector3 p = self->transform().localPosition();
                   p.y = v;
                   self->transform().setLocalPosition(p);
               },
               y - FALL_DISTANCE, FALL_TIME)
        .setEase(Ease::InSine)
        .setTarget(&transform())
        .onComplete([self] {
            if (!self) return;
            self->gameObject().setActive(false);
            Vector3 p = self->transform().localPosition();
            p.y -= FALL_DISTANCE;
            self->transform().setLocalPosition(p);
            self->gameObject().setLayer(LayerMask::NameToLayer("Default"));
        });
}

// ---------------------------------------------------------------- map class

namespace {
GameObject* build(const LevelObject& o, LevelBuild&) {
    GameObject* obj = ObjectBuild::createInactive(o);
    ObjectBuild::addSurface(*obj, ObjectBuild::Surface::Platform, o.size);
    obj->addComponent<FallingObject>()->delay = o.getFloat("delay");
    return obj;
}
}  // namespace

ClassSchema FallingObject::levelClass() {
    ClassSchema c{"FallingObject", ShapeRule::Rectangle, 0, -1,
                  "a block that shakes when the player touches it and drops out of the level delay seconds later",
                  {floatSetting("delay", "1", "seconds from the first touch to the fall", 0.0f)}};
    c.stage = BuildStage::Objects;
    c.build = ::build;
    c.parentable = true;
    return c;
}
