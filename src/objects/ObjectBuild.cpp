/*
 * Makes the parts that level-object builders have in common: setting schemas, a placed inactive
 * object, its collider and look, and its links to other objects. A builder starts from
 * createInactive, adds a surface and its own components while the object is still off, then asks
 * for links. Links need objects that may not be built yet, so rideAlong and bindEvent only queue
 * their work with LevelBuild::later. The queued calls hold Refs to objects and copies of map data,
 * and look things up when they run.
 */
#include "objects/ObjectBuild.h"

#include "levelfiles/LevelBuild.h"
#include "levelfiles/LevelFile.h"
#include "level/LevelLook.h"
#include "level/LevelSetup.h"
#include "objects/SceneEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Tween.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/LayerMask.h"

namespace ObjectBuild {

SettingSchema surfaceSetting(Surface fallback) {
    return choiceSetting("surface", nameTable(SURFACE_NAMES),
                         "what it is: a platform to stand on, a spike row, a saw blade, or nothing (it only carries "
                         "the objects riding on it)",
                         static_cast<int>(fallback));
}

SettingSchema easeSetting(const std::string& name, const std::string& fallback, const std::string& meaning) {
    const std::vector<std::string> names = nameTable(EASE_NAMES);
    // A fallback that matches no ease name leaves the index at 0, so the first ease in the table
    // becomes the default.
    int index = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == fallback) index = static_cast<int>(i);
    return choiceSetting(name, names, meaning, index);
}

std::string objectName(const LevelObject& o) { return o.name.empty() ? o.className : o.name; }

GameObject* createInactive(const LevelObject& o) {
    GameObject* obj = GameObject::Create(objectName(o));
    obj->setActive(false);
    obj->transform().setPosition({o.center.x, o.center.y, 0.0f});
    if (o.rotation != 0.0f) obj->transform().setRotationZ(o.rotation);
    return obj;
}

// The setting is stored as an index into SURFACE_NAMES, so that table and the enum must keep the
// same order.
Surface surfaceOf(const LevelObject& o) { return static_cast<Surface>(o.getInt("surface")); }

void addSurface(GameObject& obj, Surface surface, Vector2 size) {
    switch (surface) {
        case Surface::Platform:
            obj.setLayer(LayerMask::NameToLayer("Environment"));
            obj.addComponent<BoxCollider2D>(size);
            LevelLook::dressPlatform(obj, size);
            break;
        case Surface::Spike:
            obj.setLayer(LayerMask::NameToLayer("Obstacle"));
            obj.setTag("Spike");
            LevelSetup::addHazardCollider(obj, "Spike", size);
            LevelLook::dressHazard(obj, "Spike", size);
            break;
        case Surface::Blade:
            obj.setLayer(LayerMask::NameToLayer("Obstacle"));
            obj.setTag("Blade");
            LevelSetup::addHazardCollider(obj, "Blade", size);
            LevelLook::dressHazard(obj, "Blade", size);
            break;
        case Surface::None:
            break;
    }
}

void rideAlong(GameObject& part, GameObject& obj, LevelBuild& build) {
    Ref<GameObject> partRef(&part);
    Ref<GameObject> objRef(&obj);
    build.later([partRef, objRef] {
        GameObject* p = partRef.get();
        GameObject* o = objRef.get();
        // The part becomes a sibling of obj, not its child, so switching obj off leaves it
        // visible. If obj has no parent, the part stays where it is.
        if (p && o && o->transform().parent()) p->transform().setParent(o->transform().parent(), true);
    });
}

void bindEvent(const LevelObject& o, const std::string& name, LevelBuild& build, SceneEvent& event) {
    const auto it = o.settings.find(name);
    if (it == o.settings.end() || it->second.events.empty()) return;
    // Receivers, file and owner are copied so the queued call does not need o. build and event are
    // captured by reference, so both must still exist when it runs.
    const std::vector<EventReceiver> receivers = it->second.events;
    const std::string file = build.level.file;
    const std::string who = o.describe();
    build.later([&build, &event, receivers, file, who, name] {
        for (size_t k = 0; k < receivers.size(); ++k) {
            const EventReceiver& r = receivers[k];
            const ClassSchema* cls = findLevelClass(r.className);
            const ClassOperation* op = cls ? cls->findOperation(r.operation) : nullptr;
            GameObject* target = build.objectOf(r.objectId);
            if (!op || !target) {
                // The loader checked both; a class without a built object cannot receive.
                Log::warningf("{}: {} property '{}.{}': object {} has nothing to receive {}.{}; ignored", file, who,
                              name, k + 1, r.objectId, r.className, r.operation);
                continue;
            }
            // The event may fire long after this point, so the action holds a Ref and does nothing
            // once the target is gone.
            Ref<GameObject> ref(target);
            auto run = op->run;
            event.actions.push_back([ref, run] {
                if (GameObject* t = ref.get()) run(*t);
            });
        }
    });
}

}  // namespace ObjectBuild
