/*
 * Measures a beam, draws it and keeps a box collider at the same length. lateUpdate casts a ray
 * when hitObstacle is set; updateLength passes the result to the lines and the end object and
 * marks the collider stale; applyColliderLength resizes the box at the next fixedUpdate or
 * onEnable. LaserIndicatorObject runs the same measurement from an object of its own. The build
 * function assembles the beam and its housing and, on request, the aiming, switching and warning
 * parts.
 */
#include "objects/Laser.h"

#include <algorithm>

#include "level/LevelController.h"
#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "objects/LookAtObject.h"
#include "objects/ObjectBuild.h"
#include "objects/ObjectLooks.h"
#include "objects/OnOffObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/LineRenderer.h"

namespace {
// The points are local, so the line runs along its object's own y axis and turns with it; awake
// switches world space off for this reason.
void setEnd(LineRenderer* lr, float len) {
    if (!lr) return;
    if (lr->positionCount() < 2) lr->setPositionCount(2);
    lr->setPosition(0, {0.0f, 0.0f, 0.0f});
    lr->setPosition(1, {0.0f, len, 0.0f});
}
}  // namespace

void Laser::awake() {
    for (LineRenderer* lr : {innerLR.get(), outerLR.get(), indicatorLR.get()}) {
        if (!lr) continue;
        lr->setUseWorldSpace(false);
        lr->setSortingLayerName("Over Player");
        lr->setSortingOrder(0);
    }
    if (outerLR) outerLR->gameObject().setActive(true);
    boxColl = getComponent<BoxCollider2D>();
    // Drawn and applied at once, so the collider fits the plain length before any obstacle has
    // been measured.
    updateLength(length);
    applyColliderLength();
    // Replaces LookAtObject's default gain of 10, so a laser swings round more slowly than other
    // aiming objects do by default.
    if (angleRestriction) angleRestriction->turnSpeed = AIM_TURN_SPEED;
    // From here on, length is the reach of the obstacle ray, and the beam is drawn that long when
    // nothing is hit. The length actually shown is in drawnLength.
    if (hitObstacle) length = lengthForHitObstacle;
}

void Laser::update() {
    texOffset += textureOffsetIncrementVal * Time::deltaTime();
    // At 1.2 a second the offset passes 100 after about 83 s and starts again from -100, so it
    // stays small enough for a float to hold fine steps.
    if (texOffset > TEXTURE_OFFSET_WRAP) texOffset = -TEXTURE_OFFSET_WRAP;
    if (outerLR) outerLR->setTextureOffset({texOffset, 0.0f});
}

// Late in the frame, so the ray follows the angle that LookAtObject::update has just set.
void Laser::lateUpdate() { updateLengthBasedOnHitObstacle(); }

void Laser::updateLengthBasedOnHitObstacle() {
    if (!hitObstacle) return;
    const LevelController* level = LevelController::Instance;
    // Without a LevelController the mask is 0, which selects no layer, so the beam keeps its full
    // length.
    const int mask = level ? static_cast<int>(level->laserHitLayerMask) : 0;
    const Vector2 origin(transform().position());
    // The box the emitter hangs from (its origin on that box's face, or inside
    // it) does not cut the beam: the beam starts at the emitter.
    const RaycastHit2D hit = Physics2D::Raycast(obstacleRay, origin, transform().up(), length, mask,
                                                QueryTriggers::UseGlobal, StartInColliders::Ignore);
    // With a length of 100, a wall 6 units away gives a beam of 6, and no hit gives 100.
    updateLength(hit ? Vector2::Distance(origin, hit.point) : length);
}

void Laser::updateLength(float len) {
    // Resizing the collider rebuilds its shape: only when the beam really changed.
    if (drawnLength == len && lengthDrawnOnce) return;
    // Lets the first call through even for a length of 0, which equals drawnLength's initial
    // value; without it such a beam would never have its points set.
    lengthDrawnOnce = true;
    drawnLength = len;
    setEnd(innerLR.get(), len);
    setEnd(outerLR.get(), len);
    setEnd(indicatorLR.get(), len);
    colliderStale = true;
    if (GameObject* end = laserHolderEnd.get()) end->transform().setLocalPosition({0.0f, len, 0.0f});
}

void Laser::applyColliderLength() {
    // With no collider the flag stays set, so the resize remains due.
    if (!colliderStale || !boxColl) return;
    colliderStale = false;
    // A beam of length 0 (its emitter against a wall) has nothing that kills.
    boxColl->setEnabled(drawnLength > 0.0f);
    if (drawnLength <= 0.0f) return;
    const float width = innerLR ? innerLR->startWidth() : boxColl->size().x;
    // The box is as wide as the core, not the wider glow. Half the length as offset makes it start
    // at the emitter: a beam of 6 has its box centred at y = 3.
    boxColl->setSizeAndOffset({width, drawnLength}, {0.0f, drawnLength * 0.5f});
}

// The indicator may have changed the drawn length while the laser was off; applying it here fits
// the box as the beam comes on, without waiting for a physics step.
void Laser::onEnable() { applyColliderLength(); }
void Laser::fixedUpdate() { applyColliderLength(); }

void LaserIndicatorObject::lateUpdate() {
    Laser* l = laser.get();
    if (!l) return;
    // The warning line lies where the beam will come on: where its laser was
    // carried to and turned to (an aiming laser keeps the aim it went off with).
    if (transform().position() != l->transform().position()) transform().setPosition(l->transform().position());
    if (transform().rotationZ() != l->transform().rotationZ()) transform().setRotationZ(l->transform().rotationZ());
    // An inactive laser gets no lateUpdate, so the measurement is made on its behalf. The call
    // also redraws the warning line, which is one of the laser's three lines.
    l->updateLengthBasedOnHitObstacle();
}

// ---------------------------------------------------------------- map class

namespace {

/// Beam widths (units): the lethal core, the glow around it, the warning line.
constexpr float CORE_WIDTH = 0.5f;
constexpr float GLOW_WIDTH = 1.6f;
constexpr float INDICATOR_WIDTH = 0.15f;
/// Emitter housing, units square.
constexpr float EMITTER_SIZE = 1.2f;
/// World units per repeat of the glow's texture.
constexpr float GLOW_TILE = 4.0f;

LineRenderer* line(GameObject& parent, const char* name, float width, Color color) {
    GameObject* obj = GameObject::Create(name);
    // With false the line keeps its local position of zero, so it sits on its parent and takes on
    // the parent's rotation.
    obj->transform().setParent(&parent.transform(), false);
    auto* lr = obj->addComponent<LineRenderer>();
    lr->setStartWidth(width);
    lr->setEndWidth(width);
    lr->setStartColor(color);
    lr->setEndColor(color);
    lr->setTextureTileLength(GLOW_TILE);
    lr->setPositionCount(2);
    return lr;
}

GameObject* build(const LevelObject& o, LevelBuild& build) {
    GameObject* obj = ObjectBuild::createInactive(o);
    // At 0 the object's up axis, along which the beam runs, points straight up; at 90 it points
    // left.
    obj->transform().setRotationZ(o.getFloat("angle"));
    obj->setLayer(LayerMask::NameToLayer("Laser"));
    obj->setTag("Laser");
    // Laser::awake replaces the height of 1 with the beam's length.
    obj->addComponent<BoxCollider2D>(Vector2{CORE_WIDTH, 1.0f});
    auto* laser = obj->addComponent<Laser>();
    laser->length = o.getFloat("length");
    laser->hitObstacle = o.getBool("hitObstacle");
    laser->lengthForHitObstacle = o.getFloat("lengthForHitObstacle");
    laser->outerLR = line(*obj, "Glow", GLOW_WIDTH, ObjectLooks::LASER_GLOW);
    laser->innerLR = line(*obj, "Core", CORE_WIDTH, ObjectLooks::LASER_CORE);
    GameObject* end = GameObject::Create("Beam End");
    end->transform().setParent(&obj->transform(), false);
    laser->laserHolderEnd = end;

    // The housing stays when the beam is off: it is an object of its own.
    GameObject* housing = GameObject::Create(ObjectBuild::objectName(o) + " Emitter");
    housing->transform().setPosition({o.center.x, o.center.y, 0.0f});
    ObjectLooks::laserEmitter(*housing, EMITTER_SIZE);
    ObjectBuild::rideAlong(*housing, *obj, build);

    if (o.getBool("aims")) {
        auto* look = obj->addComponent<LookAtObject>();
        look->allowRestriction = o.getBool("allowRestriction");
        look->startAngle = o.getFloat("startAngle");
        look->range = o.getFloat("range");
        laser->angleRestriction = look;
    }
    if (o.getBool("onOff")) {
        auto* onOff = obj->addComponent<OnOffObject>();
        OnOffObject::configure(*onOff, o);
        if (o.getBool("indicator")) {
            // A child of the laser would vanish along with it, so the warning line gets a separate
            // object, which LaserIndicatorObject keeps aligned.
            GameObject* ind = GameObject::Create(ObjectBuild::objectName(o) + " Indicator");
            ind->transform().setPosition({o.center.x, o.center.y, 0.0f});
            ind->transform().setRotationZ(o.getFloat("angle"));
            Color c = ObjectLooks::LASER_GLOW;
            c.a = ObjectLooks::INDICATOR_ALPHA;
            laser->indicatorLR = line(*ind, "Warning", INDICATOR_WIDTH, c);
            ind->addComponent<LaserIndicatorObject>()->laser = laser;
            ind->setActive(false);
            ObjectBuild::rideAlong(*ind, *obj, build);
            onOff->indicator = ind;
        }
    }
    return obj;
}

}  // namespace

ClassSchema Laser::levelClass() {
    ClassSchema c{"Laser", ShapeRule::RectangleOrPoint, 0, -1,
                  "a beam from the object (a rectangle: its centre) towards angle; kills on touch (cause laser)",
                  {floatSetting("angle", "0", "direction of the beam, degrees anticlockwise from straight up"),
                   floatSetting("length", "0", "beam length (units)", 0.0f, 1000.0f),
                   flagSetting("hitObstacle", "cut the beam at the first ground or platform in its way"),
                   floatSetting("lengthForHitObstacle", "100", "longest beam when cut at obstacles (units)", 0.0f,
                                1000.0f),
                   flagSetting("aims", "turn towards the player"),
                   flagSetting("allowRestriction", "aim only inside a sector"),
                   floatSetting("startAngle", "0", "first edge of the aiming sector, degrees anticlockwise from +x",
                                -360.0f, 360.0f),
                   floatSetting("range", "360", "width of the aiming sector (degrees)", 0.0f, 360.0f),
                   flagSetting("onOff", "switch on and off (the settings below)")}};
    // build passes the same level object to OnOffObject::configure, so this class has to offer
    // those settings too.
    OnOffObject::addSettings(c.settings);
    c.stage = BuildStage::Objects;
    c.build = ::build;
    c.parentable = true;
    return c;
}
