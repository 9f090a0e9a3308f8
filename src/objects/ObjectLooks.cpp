/*
 * Draws emitters and pads from plain coloured sprites. A look is one child object with its sprites
 * as children of that, so the whole drawing follows the object and switches off with it.
 */
#include "objects/ObjectLooks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace {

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

void laserEmitter(GameObject& obj, float size) {
    GameObject* look = lookChild(obj);
    sprite(*look, SpriteShape::Rectangle, {size, size}, {0.2f, 0.2f, 0.25f, 1.0f});
    sprite(*look, SpriteShape::Circle, {size * 0.5f, size * 0.5f}, LASER_GLOW);
}

void pad(GameObject& obj, Vector2 size) {
    GameObject* look = lookChild(obj);
    sprite(*look, SpriteShape::Rectangle, size, PLATFORM);
    // The offset puts the strip's top edge on the pad's top edge: for a height of 1 the strip is
    // 0.25 high with its centre at 0.375, so it covers 0.25 to 0.5.
    sprite(*look, SpriteShape::Rectangle, {size.x, size.y * PAD_STRIP}, PAD, {0.0f, size.y * (0.5f - PAD_STRIP * 0.5f)});
}

}  // namespace ObjectLooks
