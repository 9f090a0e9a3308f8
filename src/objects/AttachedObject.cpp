/*
 * Keeps an object beside a collider by measuring a gap once and restoring it every late update.
 * The map builder creates the object at once but leaves finding its target to a deferred step,
 * which must run before start, since that is where the gap is measured. Without a target both
 * methods return early and the object stays put.
 */
#include "objects/AttachedObject.h"

#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelClasses.h"
#include "levelfiles/LevelFile.h"
#include "objects/ObjectBuild.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"

// The gap is positive outside the chosen side and negative inside it. For Left, a side at x = 5
// and an object at x = 4 give 1.
void AttachedObject::start() {
    Collider2D* c = attachToCollider.get();
    if (!c) return;
    const Bounds b = c->bounds();
    const Vector3 p = transform().position();
    switch (attachToSide) {
        case AttachTo::Left: offset = b.min().x - p.x; break;
        case AttachTo::Right: offset = p.x - b.max().x; break;
        case AttachTo::Top: offset = p.y - b.max().y; break;
        case AttachTo::Bottom: offset = b.min().y - p.y; break;
    }
}

// Inverts the formula in start: if that left side moves to x = 7, the object goes to x = 6. Only
// one coordinate is changed; the others keep their current values.
void AttachedObject::lateUpdate() {
    Collider2D* c = attachToCollider.get();
    if (!c) return;
    const Bounds b = c->bounds();
    Vector3 p = transform().position();
    switch (attachToSide) {
        case AttachTo::Left: p.x = b.min().x - offset; break;
        case AttachTo::Right: p.x = b.max().x + offset; break;
        case AttachTo::Top: p.y = b.max().y + offset; break;
        case AttachTo::Bottom: p.y = b.min().y - offset; break;
    }
    transform().setPosition(p);
}

// ---------------------------------------------------------------- map class

namespace {
GameObject* build(const LevelObject& o, LevelBuild& build) {
    GameObject* obj = ObjectBuild::createInactive(o);
    ObjectBuild::addSurface(*obj, ObjectBuild::surfaceOf(o), o.size);
    auto* a = obj->addComponent<AttachedObject>();
    // The number is cast straight to the enum, whose values follow the order of ATTACH_TO_NAMES;
    // change both together.
    a->attachToSide = static_cast<AttachedObject::AttachTo>(o.getInt("attachToSide"));
    const int target = o.getInt("attachTo");
    const std::string who = o.describe();
    const std::string file = build.level.file;
    // Deferred because the target may be built after this object. The callback holds build by
    // reference, so build must outlive it, while the texts for the warning are copied.
    build.later([&build, a, target, who, file] {
        GameObject* t = build.objectOf(target);
        Collider2D* c = t ? t->getComponent<Collider2D>() : nullptr;
        // The object's own collider wins; otherwise the first one found on a direct child is used,
        // and deeper descendants are not searched.
        if (!c && t)
            for (int i = 0; !c && i < t->transform().childCount(); ++i)
                c = t->transform().getChild(i)->gameObject().getComponent<Collider2D>();
        if (!c) {
            Log::warningf("{}: {} property 'attachTo': object {} has no collider to follow; it stays where it is", file,
                          who, target);
            return;
        }
        a->attachToCollider = c;
    });
    return obj;
}
}  // namespace

ClassSchema AttachedObject::levelClass() {
    ClassSchema c{"AttachedObject", ShapeRule::RectangleOrPoint, 0, -1,
                  "keeps the distance it is drawn at from one side of another object, which may move or grow",
                  {ObjectBuild::surfaceSetting(ObjectBuild::Surface::Spike),
                   objectSetting("attachTo", "the object whose side it keeps to (it needs a collider)", true),
                   choiceSetting("attachToSide", nameTable(ATTACH_TO_NAMES), "which side of it")}};
    c.stage = BuildStage::Objects;
    c.build = ::build;
    return c;
}
