#include "level/LevelLook.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "level/DeathShake.h"
#include "level/LevelController.h"
#include "level/LevelSetup.h"
#include "level/LevelPalette.h"
#include "level/PlayerController.h"
#include "level/PlayerEyes.h"
#include "platform/core/GameObject.h"
#include "platform/render/BeaconRenderer.h"
#include "platform/render/BladeBarRenderer.h"
#include "platform/render/BladeRenderer.h"
#include "platform/render/EdgedBoxRenderer.h"
#include "platform/render/GradientBackground.h"
#include "platform/render/LaserBeamRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpikeRowRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace LevelLook {
namespace {
/// Sorting order of the sky: below everything else on its layer.
constexpr int SKY_ORDER = -1000;
/// The player's trail draws under its body, the eyes over it.
constexpr int TRAIL_ORDER = -1;
constexpr int EYES_ORDER = 1;

// Shapes, in world units or as fractions of the player's height h (so they keep
// their proportions when the player's size changes).
constexpr float EDGE_IN_PLAYER_HEIGHTS = 0.1f;      ///< sides and bottom of ground
constexpr float TOP_EDGE_IN_PLAYER_HEIGHTS = 0.2f; ///< the walkable top
constexpr float OUTLINE_IN_PLAYER_HEIGHTS = 0.05f;  ///< dark outline of hazards and goal
constexpr float SPIKE_TOOTH_WIDTH_FACTOR = 1.6f;    ///< tooth width / tooth height
constexpr int BLADE_TEETH = 9;
/// A blade box whose longer side exceeds its shorter by more than this factor is
/// a bar: a disc across its longer side would overhang the box it kills in.
constexpr float BLADE_BAR_ASPECT = 1.1f;
constexpr float LASER_GLOW_IN_PLAYER_HEIGHTS = 0.5f;
/// Alpha of the laser glow next to the core (it fades out towards its edge).
constexpr float LASER_GLOW_ALPHA = 0.85f;
/// Alpha of the trail where it leaves the body: a hint of the path, not a second body.
constexpr float TRAIL_ALPHA = 0.5f;
/// Width of the trail where it leaves the body, in player heights.
constexpr float TRAIL_WIDTH_IN_PLAYER_HEIGHTS = 0.3f;
// The developer face's mouth, fractions of the body's size (centre offset and extent).
constexpr float MOUTH_X = 0.16f;
constexpr float MOUTH_Y = -0.18f;
constexpr float MOUTH_WIDTH = 0.3f;
constexpr float MOUTH_HEIGHT = 0.07f;

// Particle effects. Every one is over in about 0.3 s so restarts stay instant.
/// Speeds and lives of a burst's pieces vary by these fractions either way.
constexpr float BURST_SPEED_SPREAD = 0.5f;
constexpr float BURST_LIFE_SPREAD = 0.3f;
/// Pieces shrink to this fraction of their size as they fade.
constexpr float BURST_END_SIZE = 0.2f;
constexpr float QUARTER_TURN_DEGREES = 90.0f;
constexpr float FULL_CIRCLE = 180.0f;  ///< spread either side of the up axis, degrees
constexpr float BURST_LIFE = 0.32f;     ///< seconds
constexpr int DEATH_PIECES = 28;
constexpr float DEATH_SPEED_IN_PLAYER_HEIGHTS = 9.0f;    ///< per second
constexpr float DEATH_PIECE_IN_PLAYER_HEIGHTS = 0.4f;
constexpr float DEATH_GRAVITY_IN_PLAYER_HEIGHTS = 20.0f; ///< per second²
constexpr int END_PIECES = 40;
constexpr float END_SPEED_IN_PLAYER_HEIGHTS = 9.0f;
constexpr float END_PIECE_IN_PLAYER_HEIGHTS = 0.5f;  /// large enough to read as the goal breaking open at 720p
constexpr int PUFF_PIECES = 7;
constexpr float PUFF_LIFE = 0.28f;
constexpr float PUFF_SPEED_IN_PLAYER_HEIGHTS = 2.5f;
constexpr float PUFF_PIECE_IN_PLAYER_HEIGHTS = 0.3f;
constexpr float PUFF_SPREAD = 80.0f;   ///< degrees either side of up: mostly sideways and up
constexpr float PUFF_GROWTH = 1.8f;    ///< a puff swells as it fades
constexpr int SPARK_PIECES = 10;
constexpr float SPARK_LIFE = 0.18f;
constexpr float SPARK_SPEED_IN_PLAYER_HEIGHTS = 7.0f;
constexpr float SPARK_PIECE_IN_PLAYER_HEIGHTS = 0.18f;
constexpr float SPARK_GRAVITY_IN_PLAYER_HEIGHTS = 12.0f;
constexpr float SPARK_SPREAD = 60.0f;
// Seeds of the bursts' random generators: the same burst every time.
constexpr std::uint32_t DEATH_SEED = 0x5eed1u;
constexpr std::uint32_t END_SEED = 0x5eed2u;

/// Largest turn (degrees) of a box still treated as upright when orienting spikes.
constexpr float ORIENT_ANGLE_TOLERANCE = 0.01f;
/// Gap (fraction of a spike row's thickness) across which it still rests on a box.
constexpr float SPIKE_CONTACT_TOLERANCE = 0.25f;

/// The goal ring is never smaller than this many player heights across.
constexpr float MIN_GOAL_DIAMETER_IN_PLAYER_HEIGHTS = 1.8f;
/// The goal's collider is a box; its ring is drawn around that box's longer side.
constexpr float GOAL_RADIUS_OF_BOX = 0.5f;

float playerHeight() { return LevelSetup::playerSize().y; }

void addEdgedBox(GameObject& obj, Vector2 size, Color fill) {
    const LevelPalette& p = LevelPalette::Current();
    auto* box = obj.addComponent<EdgedBoxRenderer>();
    box->size = size;
    box->fillColor = fill;
    box->edgeColor = p.groundEdge;
    box->edgeWidth = EDGE_IN_PLAYER_HEIGHTS * playerHeight();
    box->topEdgeWidth = TOP_EDGE_IN_PLAYER_HEIGHTS * playerHeight();
}

/// A one-shot burst particle effect on a new inactive child of parent (null = scene root).
ParticleSystem* addBurst(const std::string& name, Transform* parent, int count, float speed, float life,
                         float size, Color start, Color end, float gravity, float spreadDegrees) {
    GameObject* obj = GameObject::Create(name);
    obj->setActive(false);
    if (parent) obj->transform().setParent(parent, false);
    auto* ps = obj->addComponent<ParticleSystem>();
    ps->loop = false;
    ps->duration = life;
    ps->rateOverTime = 0.0f;
    ps->bursts = {{0.0f, count}};
    ps->startSpeed = speed;
    ps->startSpeedRandom = speed * BURST_SPEED_SPREAD;
    ps->startLifetime = life;
    ps->startLifetimeRandom = life * BURST_LIFE_SPREAD;
    ps->startSize = size;
    ps->endSizeFactor = BURST_END_SIZE;
    ps->startColor = start;
    ps->endColor = end;
    ps->gravity = gravity;
    ps->spreadDegrees = spreadDegrees;
    ps->particleShape = ParticleShape::Square;
    ps->stopAction = ParticleStopAction::Disable;
    return ps;
}

Color faded(Color c) {
    c.a = 0.0f;
    return c;
}
}  // namespace

GameObject* addBackdrop() {
    const LevelPalette& p = LevelPalette::Current();
    GameObject* obj = GameObject::Create("Sky");
    auto* sky = obj->addComponent<GradientBackground>();
    sky->topColor = p.skyTop;
    sky->bottomColor = p.skyBottom;
    sky->setSortingOrder(SKY_ORDER);
    obj->addComponent<DeathShake>();
    return obj;
}

void dressGround(GameObject& obj, Vector2 size) { addEdgedBox(obj, size, LevelPalette::Current().ground); }

void dressPlatform(GameObject& obj, Vector2 size) { addEdgedBox(obj, size, LevelPalette::Current().platform); }

bool drawsBladeDisc(Vector2 size) { return std::max(size.x, size.y) <= BLADE_BAR_ASPECT * std::min(size.x, size.y); }
float bladeDiscRadius(Vector2 size) { return 0.5f * std::max(size.x, size.y); }

void dressHazard(GameObject& obj, const std::string& tag, Vector2 size) {
    const LevelPalette& p = LevelPalette::Current();
    const float outline = OUTLINE_IN_PLAYER_HEIGHTS * playerHeight();
    if (tag == "Blade" && !drawsBladeDisc(size)) {
        auto* bar = obj.addComponent<BladeBarRenderer>();
        bar->size = size;
        bar->color = p.hazard;
        bar->outlineColor = p.outline;
        bar->hubColor = p.outline;
        bar->outlineWidth = outline;
        bar->toothWidthFactor = SPIKE_TOOTH_WIDTH_FACTOR;
    } else if (tag == "Blade") {
        auto* blade = obj.addComponent<BladeRenderer>();
        blade->radius = bladeDiscRadius(size);
        blade->teeth = BLADE_TEETH;
        blade->color = p.hazard;
        blade->outlineColor = p.outline;
        blade->hubColor = p.outline;
        blade->outlineWidth = outline;
    } else if (tag == "Laser") {
        auto* beam = obj.addComponent<LaserBeamRenderer>();
        beam->size = size;
        beam->coreColor = p.hazardCore;
        beam->glowColor = p.hazard;
        beam->glowColor.a = LASER_GLOW_ALPHA;
        beam->glowWidth = LASER_GLOW_IN_PLAYER_HEIGHTS * playerHeight();
    } else {
        // Spikes (and lethal boxes without a known tag: sharp means deadly). A
        // missile is one wedge pointing along its flight (the object's right axis).
        GameObject* holder = &obj;
        if (tag == "Missile") {
            // A child turned a quarter: the body's own rotation belongs to the simulation.
            holder = GameObject::Create("Missile Look");
            holder->transform().setParent(&obj.transform(), false);
            holder->transform().setLocalEulerAngles({0.0f, 0.0f, -QUARTER_TURN_DEGREES});
        }
        auto* spikes = holder->addComponent<SpikeRowRenderer>();
        spikes->color = p.hazard;
        spikes->outlineColor = p.outline;
        spikes->outlineWidth = outline;
        if (tag == "Missile") {
            spikes->size = {size.y, size.x};
            spikes->toothWidth = size.y;
        } else {
            spikes->size = size;
            spikes->toothWidth = SPIKE_TOOTH_WIDTH_FACTOR * size.y;
        }
    }
}

namespace {
struct Box {
    float xMin, xMax, yMin, yMax;
};

/// The world box of a renderer's unrotated size box, or false when it is turned.
bool worldBox(const Renderer& r, Vector2 size, Box& out) {
    const Transform& t = r.transform();
    if (std::fabs(t.eulerAngles().z) > ORIENT_ANGLE_TOLERANCE) return false;
    const Vector3 s = t.lossyScale();
    const Vector2 c = t.position();
    const float hx = 0.5f * size.x * std::fabs(s.x), hy = 0.5f * size.y * std::fabs(s.y);
    out = {c.x - hx, c.x + hx, c.y - hy, c.y + hy};
    return true;
}

bool near(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }
float overlap(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }
}  // namespace

void orientSpikes() {
    std::vector<Box> solids;
    for (Renderer* r : Renderer::all()) {
        auto* box = dynamic_cast<EdgedBoxRenderer*>(r);
        Box b;
        if (box && !box->isDestroyed() && worldBox(*box, box->size, b)) solids.push_back(b);
    }
    for (Renderer* r : Renderer::all()) {
        auto* spikes = dynamic_cast<SpikeRowRenderer*>(r);
        Box s;
        if (!spikes || spikes->isDestroyed() || !worldBox(*spikes, spikes->size, s)) continue;
        // Touching within a quarter of the row's thickness counts as resting on it.
        const float tol = SPIKE_CONTACT_TOLERANCE * std::min(s.xMax - s.xMin, s.yMax - s.yMin);
        auto touches = [&](SpikeDirection away) {
            for (const Box& b : solids) {
                const bool alongX = overlap(s.xMin, s.xMax, b.xMin, b.xMax) > 0.0f;
                const bool alongY = overlap(s.yMin, s.yMax, b.yMin, b.yMax) > 0.0f;
                switch (away) {
                case SpikeDirection::Up: if (alongX && near(b.yMax, s.yMin, tol)) return true; break;
                case SpikeDirection::Down: if (alongX && near(b.yMin, s.yMax, tol)) return true; break;
                case SpikeDirection::Right: if (alongY && near(b.xMax, s.xMin, tol)) return true; break;
                case SpikeDirection::Left: if (alongY && near(b.xMin, s.xMax, tol)) return true; break;
                }
            }
            return false;
        };
        // A tall, thin row is more likely on a wall; a flat one on a floor or ceiling.
        const bool tall = (s.yMax - s.yMin) > (s.xMax - s.xMin);
        const SpikeDirection flat[] = {SpikeDirection::Up, SpikeDirection::Down, SpikeDirection::Right,
                                       SpikeDirection::Left};
        const SpikeDirection upright[] = {SpikeDirection::Right, SpikeDirection::Left, SpikeDirection::Up,
                                          SpikeDirection::Down};
        spikes->pointing = tall ? SpikeDirection::Right : SpikeDirection::Up;
        for (SpikeDirection d : tall ? upright : flat) {
            if (touches(d)) {
                spikes->pointing = d;
                break;
            }
        }
        spikes->toothWidth = SPIKE_TOOTH_WIDTH_FACTOR * spikes->toothHeight();
    }
}

void dressEndPoint(GameObject& obj, Vector2 size) {
    const LevelPalette& p = LevelPalette::Current();
    auto* beacon = obj.addComponent<BeaconRenderer>();
    beacon->radius = std::max(GOAL_RADIUS_OF_BOX * std::max(size.x, size.y),
                              0.5f * MIN_GOAL_DIAMETER_IN_PLAYER_HEIGHTS * playerHeight());
    beacon->color = p.goal;
    beacon->outlineColor = p.outline;
    beacon->outlineWidth = OUTLINE_IN_PLAYER_HEIGHTS * playerHeight();
}

void dressPlayer(PlayerController& player, Vector2 size) {
    const LevelPalette& p = LevelPalette::Current();
    GameObject& obj = player.gameObject();
    if (auto* sprite = obj.getComponent<SpriteRenderer>()) sprite->setColor(p.player);
    auto* eyes = obj.addComponent<PlayerEyes>();
    eyes->bodySize = size.y;
    eyes->fullGazeSpeedX = player.maxXSpeed;
    eyes->fullGazeSpeedY = player.jumpSpeed;
    eyes->white = p.eyeWhite;
    eyes->pupil = p.pupil;
    eyes->setSortingOrder(EYES_ORDER);

    if (TrailRenderer* trail = obj.getComponentInChildren<TrailRenderer>(true)) {
        Color head = p.player;
        head.a = TRAIL_ALPHA;
        trail->setStartColor(head);
        trail->setEndColor(faded(p.player));
        trail->setStartWidth(TRAIL_WIDTH_IN_PLAYER_HEIGHTS * size.y);
        trail->setSortingOrder(TRAIL_ORDER);
    }

    // The face the developer console switches on ("show_face"): a mouth under
    // the eyes, mirrored with the run direction by the player.
    GameObject* face = GameObject::Create("Face");
    face->transform().setParent(&obj.transform(), false);
    face->setActive(false);
    GameObject* mouth = GameObject::Create("Mouth");
    mouth->transform().setParent(&face->transform(), false);
    mouth->transform().setLocalPosition({MOUTH_X * size.x, MOUTH_Y * size.y, 0.0f});
    auto* mouthSprite = mouth->addComponent<SpriteRenderer>();
    mouthSprite->setSize({MOUTH_WIDTH * size.x, MOUTH_HEIGHT * size.y});
    mouthSprite->setColor(p.pupil);
    mouthSprite->setSortingOrder(EYES_ORDER);
    player.faceTrans = &face->transform();

    const float h = size.y;
    // Death: the body breaks into squares of its colour that fly out and fall.
    ParticleSystem* death = addBurst("Death Burst", &obj.transform(), DEATH_PIECES, DEATH_SPEED_IN_PLAYER_HEIGHTS * h,
                                     BURST_LIFE, DEATH_PIECE_IN_PLAYER_HEIGHTS * h, p.player, faded(p.player),
                                     DEATH_GRAVITY_IN_PLAYER_HEIGHTS * h, FULL_CIRCLE);
    death->setSeed(DEATH_SEED);
    player.destroyedParticle = &death->gameObject();
    // The end: squares of the goal's colour leave in every direction, weightless.
    ParticleSystem* end = addBurst("End Burst", &obj.transform(), END_PIECES, END_SPEED_IN_PLAYER_HEIGHTS * h,
                                   BURST_LIFE, END_PIECE_IN_PLAYER_HEIGHTS * h, p.goal, faded(p.spark), 0.0f,
                                   FULL_CIRCLE);
    end->particleShape = ParticleShape::Circle;
    end->setSeed(END_SEED);
    player.teleportOutParticle = &end->gameObject();
}

void addParticlePools(LevelController& session, Vector2 playerSize) {
    const LevelPalette& p = LevelPalette::Current();
    const float h = playerSize.y;
    // The puff rises from under the feet (its up axis points up): a low spread.
    ParticleSystem* puff = addBurst("Puff", nullptr, PUFF_PIECES, PUFF_SPEED_IN_PLAYER_HEIGHTS * h, PUFF_LIFE,
                                    PUFF_PIECE_IN_PLAYER_HEIGHTS * h, p.puff, faded(p.puff), 0.0f, PUFF_SPREAD);
    puff->particleShape = ParticleShape::Circle;
    puff->endSizeFactor = PUFF_GROWTH;
    session.poolPuffParticle = &puff->gameObject();
    // The spark leaves along the surface's normal, quick and bright.
    ParticleSystem* spark = addBurst("Spark", nullptr, SPARK_PIECES, SPARK_SPEED_IN_PLAYER_HEIGHTS * h, SPARK_LIFE,
                                     SPARK_PIECE_IN_PLAYER_HEIGHTS * h, p.spark, faded(p.spark),
                                     SPARK_GRAVITY_IN_PLAYER_HEIGHTS * h, SPARK_SPREAD);
    session.poolSparkParticle = &spark->gameObject();
}
}  // namespace LevelLook
