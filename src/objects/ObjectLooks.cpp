#include "objects/ObjectLooks.h"

#include <algorithm>
#include <cmath>

#include "objects/AutoRotator.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace {

/// Teeth around a blade's rim.
constexpr int BLADE_TEETH = 8;
/// Share of a blade's radius the teeth stick out beyond the disc.
constexpr float TOOTH_DEPTH = 0.3f;
/// A drawn blade turns this fast whatever its motion, so it reads as spinning (degrees/s, clockwise).
constexpr float BLADE_SPIN = -360.0f;
/// Height of a pad's bright top strip, as a share of the pad's height.
constexpr float PAD_STRIP = 0.25f;

GameObject* lookChild(GameObject& obj, const char* name = "Look") {
    GameObject* look = GameObject::Create(name);
    look->transform().setParent(&obj.transform(), false);
    return look;
}

SpriteRenderer* sprite(GameObject& obj, SpriteShape shape, Vector2 size, Color color, Vector2 at = {}) {
    GameObject* part = lookChild(obj, "Part");
    part->transform().setLocalPosition({at.x, at.y, 0.0f});
    auto* s = part->addComponent<SpriteRenderer>();
    s->setShape(shape);
    s->setSize(size);
    s->setColor(color);
    return s;
}

}  // namespace

namespace ObjectLooks {

void platform(GameObject& obj, Vector2 size) {
    GameObject* look = lookChild(obj);
    sprite(*look, SpriteShape::Rectangle, size, PLATFORM);
}

void spikes(GameObject& obj, Vector2 size) {
    GameObject* look = lookChild(obj);
    const int count = std::max(1, static_cast<int>(std::lround(size.x / std::max(size.y, 0.01f))));
    const float w = size.x / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        const float x = -size.x * 0.5f + w * (static_cast<float>(i) + 0.5f);
        sprite(*look, SpriteShape::Triangle, {w, size.y}, HAZARD, {x, 0.0f});
    }
}

void blade(GameObject& obj, Vector2 size) {
    GameObject* look = lookChild(obj);
    look->addComponent<AutoRotator>()->RotationSpeed = BLADE_SPIN;
    const float r = std::min(size.x, size.y) * 0.5f;
    const float disc = r * (1.0f - TOOTH_DEPTH);
    for (int i = 0; i < BLADE_TEETH; ++i) {
        GameObject* tooth = lookChild(*look, "Tooth");
        const float a = 360.0f / BLADE_TEETH * static_cast<float>(i);
        tooth->transform().setLocalEulerAngles({0.0f, 0.0f, a});
        auto* s = sprite(*tooth, SpriteShape::Triangle, {disc * 0.7f, r * TOOTH_DEPTH * 2.0f}, HAZARD_EDGE,
                         {0.0f, disc});
        (void)s;
    }
    sprite(*look, SpriteShape::Circle, {disc * 2.0f, disc * 2.0f}, HAZARD);
    sprite(*look, SpriteShape::Circle, {disc * 0.5f, disc * 0.5f}, HAZARD_EDGE);
}

void laserEmitter(GameObject& obj, float size) {
    GameObject* look = lookChild(obj);
    sprite(*look, SpriteShape::Rectangle, {size, size}, {0.2f, 0.2f, 0.25f, 1.0f});
    sprite(*look, SpriteShape::Circle, {size * 0.5f, size * 0.5f}, LASER_GLOW);
}

void pad(GameObject& obj, Vector2 size) {
    GameObject* look = lookChild(obj);
    sprite(*look, SpriteShape::Rectangle, size, PLATFORM);
    sprite(*look, SpriteShape::Rectangle, {size.x, size.y * PAD_STRIP}, PAD, {0.0f, size.y * (0.5f - PAD_STRIP * 0.5f)});
}

}  // namespace ObjectLooks
