/*
 * Turns an object step by step towards a target, optionally clamped to a sector. turn measures the
 * sine between the right axis and the target direction, nextAngle makes the new angle from it, and
 * the result goes to the transform. One step is taken in awake, then one per update while time
 * runs and the player is active, even when the target is some other object.
 */
#include "objects/LookAtObject.h"

#include <cmath>

#include "level/PlayerController.h"
#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "objects/ObjectBuild.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {
constexpr float FULL_TURN = 360.0f;

// fmod keeps the sign of its input, so -30 needs a full turn added to become 330, while 370 simply
// becomes 10.
float wrap(float degrees) {
    float a = std::fmod(degrees, FULL_TURN);
    return a < 0.0f ? a + FULL_TURN : a;
}
}  // namespace

void LookAtObject::awake() {
    if (!lookAt && PlayerController::Instance) lookAt = &PlayerController::Instance->gameObject();
    turn();
}

void LookAtObject::update() {
    PlayerController* player = PlayerController::Instance;
    if (Time::timeScale() != 0.0f && player && player->isActive) turn();
}

float LookAtObject::nextAngle(float current, float sine, float delta) const {
    float a = sine * turnSpeed * delta * GAIN_FRAME_RATE + wrap(current);
    if (a < 0.0f) a += FULL_TURN;
    if (allowRestriction) {
        // Lets a sector run past 360: with startAngle 300 and range 120 the end is 420, and an
        // angle of 20 is compared as 380, which lies inside.
        if (a < startAngle) a += FULL_TURN;
        const float end = startAngle + range;
        // A step that leaves the sector stops at an edge. In a sector from 0 to 90, going from 88
        // to 93 compares 88 with 3 and gives 90; going from 2 to -3, now 357, compares 2 with 267
        // and gives 0.
        if (!(a > startAngle && a < end)) a = std::fabs(startAngle - wrap(current)) > std::fabs(end - a) ? end : startAngle;
    }
    return a;
}

void LookAtObject::turn() {
    GameObject* target = lookAt.get();
    if (!target) return;
    const Vector2 r = transform().right();
    const Vector2 d = (Vector2(target->transform().position()) - Vector2(transform().position())).normalized();
    // The cross product of two unit vectors, positive when the target lies anticlockwise. Facing
    // (1, 0) with the target along (0, 1) gives 1, so a turnSpeed of 10 adds 10 degrees in 1/60 s.
    const float s = r.x * d.y - r.y * d.x;
    transform().setRotationZ(nextAngle(transform().rotationZ(), s, Time::deltaTime()));
}

bool LookAtObject::isWithinLimit(Vector2 globalNormDir) const {
    const Vector2 d = globalNormDir.normalized();
    float a = wrap(std::atan2(d.y, d.x) * Mathf::Rad2Deg);
    if (a < startAngle) a += FULL_TURN;
    return a > startAngle && a < startAngle + range;
}

// ---------------------------------------------------------------- map class

namespace {
GameObject* build(const LevelObject& o, LevelBuild& build) {
    GameObject* obj = ObjectBuild::createInactive(o);
    ObjectBuild::addSurface(*obj, ObjectBuild::surfaceOf(o), o.size);
    auto* l = obj->addComponent<LookAtObject>();
    l->turnSpeed = o.getFloat("turnSpeed");
    l->allowRestriction = o.getBool("allowRestriction");
    l->startAngle = o.getFloat("startAngle");
    l->range = o.getFloat("range");
    // The target may not be built yet, so its id is looked up in a deferred step. An id of 0
    // leaves lookAt unset, and awake fills in the player.
    if (const int id = o.getInt("lookAt"); id != 0)
        build.later([&build, l, id] { l->lookAt = build.objectOf(id); });
    return obj;
}
}  // namespace

ClassSchema LookAtObject::levelClass() {
    ClassSchema c{"LookAtObject", ShapeRule::RectangleOrPoint, 0, -1,
                  "turns towards the player (or another object), optionally only inside a sector",
                  {ObjectBuild::surfaceSetting(ObjectBuild::Surface::None),
                   objectSetting("lookAt", "what to look at; the player when none"),
                   floatSetting("turnSpeed", "10", "turning gain: degrees per frame at 60 frames/s when the target "
                                                   "is square to its aim", 0.0f),
                   flagSetting("allowRestriction", "keep its angle inside the sector"),
                   floatSetting("startAngle", "0", "first edge of the sector, degrees anticlockwise from +x",
                                -360.0f, 360.0f),
                   floatSetting("range", "360", "width of the sector, degrees anticlockwise from startAngle", 0.0f,
                                360.0f)}};
    c.stage = BuildStage::Objects;
    c.build = ::build;
    c.parentable = true;
    return c;
}
