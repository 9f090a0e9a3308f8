/*
 * Takes a block through one shake and one fall. The first touch from the player's layer schedules
 * fallDown, starts a tween on the local y and sets activated, which nothing here clears, so later
 * touches do nothing. fallDown ends the shake, tweens the block down and then deactivates it. When
 * the map is built, the block's top and the ground level with it on either side are also made
 * seamless.
 */
#include "objects/FallingObject.h"

#include <cmath>

#include "level/LevelController.h"
#include "level/PlayerController.h"
#include "levelfiles/LevelBuild.h"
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
    // Kept for fallDown, which compares it with the collider the player hugs or stands on.
    boxColl = getComponent<BoxCollider2D>();
    // Drawn over the ground it stands beside.
    if (auto* sprite = getComponent<SpriteRenderer>()) sprite->setSortingOrder(1);
}

void FallingObject::onCollisionEnter2D(const Collision2D& collision) {
    if (!collision.gameObject || collision.gameObject->layer() != LevelController::LAYER_PLAYER || activated) return;
    // The delayed call and the tweens may outlive the block, so they hold a Ref and test it before
    // use instead of keeping a bare this.
    Ref<FallingObject> self(this);
    invoke(
        FALL_CALL,
        [self] {
            if (self) self->fallDown();
        },
        delay);
    const float y = transform().localPosition().y;
    // The loops last 10 × 0.1 = 1 s in all, as long as the default delay; with a shorter delay
    // fallDown cuts the shake off partway.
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
        // d points from the player to the block, and its larger component picks the side: a block
        // at (3, -1) from the player gives Right, one at (1, -2) gives Down. Equal components go
        // to the horizontal branch.
        Vector2 d = Vector2(transform().position()) - Vector2(player->trans->position());
        d = d.normalized();
        PlayerController::Direction side;
        if (std::fabs(d.y) > std::fabs(d.x))
            side = d.y > 0.0f ? PlayerController::Direction::Up : PlayerController::Direction::Down;
        else side = d.x > 0.0f ? PlayerController::Direction::Right : PlayerController::Direction::Left;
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
    // The shake has this same target and writes the same local y, so left running it would fight
    // the fall. The fall starts from whatever height the shake had reached.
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
            // The block is already inactive here. A fall that began at y = 3 ended at -47, and
            // this step parks it at -97.
            Vector3 p = self->transform().localPosition();
            p.y -= FALL_DISTANCE;
            self->transform().setLocalPosition(p);
            self->gameObject().setLayer(LayerMask::NameToLayer("Default"));
        });
}

// ---------------------------------------------------------------- map class

namespace {
/// Edges closer than this (units) meet: a map's boxes are laid on whole pixels.
constexpr float SAME_EDGE = 0.001f;

// Exact equality would miss edges that ought to coincide, since centre ± size / 2 can round
// differently for two boxes.
bool near(float a, float b) { return std::fabs(a - b) < SAME_EDGE; }

/// The collider of the ground box g (a Ground of the map, already built): its
/// own, or the one its run of boxes shares (LevelBuild::groundColliders).
BoxCollider2D* groundCollider(const LevelObject& g, const LevelBuild& build) {
    // A ground box with no entry here, or with a non-empty one, has a collider on its own object.
    // An empty entry means that another box's collider covers it.
    const auto merged = build.groundColliders.find(g.id);
    if (merged == build.groundColliders.end() || !merged->second.empty()) {
        GameObject* obj = build.objectOf(g.id);
        return obj ? obj->getComponent<BoxCollider2D>() : nullptr;
    }
    // The shared collider is found by position: the non-empty box whose bounds strictly contain
    // this ground's centre. A centre exactly on a bound does not count.
    for (const auto& [id, box] : build.groundColliders) {
        const Vector2 inside = g.center;
        if (!box.empty() && inside.x > box.min.x && inside.x < box.max.x && inside.y > box.min.y &&
            inside.y < box.max.y)
            if (GameObject* obj = build.objectOf(id)) return obj->getComponent<BoxCollider2D>();
    }
    return nullptr;
}

/// Blocks side by side are separate bodies (each falls alone), and so is the
/// ground they meet: a run over their seams must not catch on the next box's
/// side. The block's top is made seamless, and so is that of each upright
/// ground box it meets side by side with its top level.
void smoothSeams(const LevelObject& block, BoxCollider2D& box, const LevelBuild& build) {
    box.setSeamlessTop(true);
    // The edge tests below use upright bounds, so a turned block gets only its own seamless top.
    if (block.rotation != 0.0f) return;
    const Vector2 bMin = block.center - block.size * 0.5f, bMax = block.center + block.size * 0.5f;
    for (const LevelObject* g : build.level.all("Ground")) {
        if (g->rotation != 0.0f) continue;
        const Vector2 gMin = g->center - g->size * 0.5f, gMax = g->center + g->size * 0.5f;
        // One box's right edge must meet the other's left. For a block from x = 2 to 4, ground
        // ending at 2 or starting at 4 qualifies, and its top must then match as well.
        const bool beside = near(gMax.x, bMin.x) || near(gMin.x, bMax.x);
        if (!beside || !near(gMax.y, bMax.y)) continue;
        if (BoxCollider2D* ground = groundCollider(*g, build)) ground->setSeamlessTop(true);
    }
}

GameObject* build(const LevelObject& o, LevelBuild& build) {
    GameObject* obj = ObjectBuild::createInactive(o);
    ObjectBuild::addSurface(*obj, ObjectBuild::Surface::Platform, o.size);
    if (auto* box = obj->getComponent<BoxCollider2D>()) smoothSeams(o, *box, build);
    obj->addComponent<FallingObject>()->delay = o.getFloat("delay");
    return obj;
}
}  // namespace

ClassSchema FallingObject::levelClass() {
    ClassSchema c{"FallingObject",
                  ShapeRule::Rectangle,
                  0,
                  -1,
                  "a block that shakes when the player touches it and drops out of the level delay seconds later",
                  {floatSetting("delay", "1", "seconds from the first touch to the fall", 0.0f)}};
    c.stage = BuildStage::Objects;
    c.build = ::build;
    c.parentable = true;
    return c;
}
