#pragma once
// Shared pieces of the level-object classes' build functions: the inactive
// object a builder fills, the body a moving or falling object carries, event
// bindings and the common settings.
#include <string>
#include <vector>

#include "levelfiles/LevelClasses.h"
#include "platform/core/Math.h"

class GameObject;
class LevelBuild;
struct LevelObject;
struct SceneEvent;

namespace ObjectBuild {

/// What a moving, falling, attached, rotating or scaling object is made of.
enum class Surface { Platform = 0, Spike = 1, Blade = 2, None = 3 };
/// Member names in value order, as level maps write them.
inline constexpr const char* SURFACE_NAMES[] = {"Platform", "Spike", "Blade", "None"};

SettingSchema surfaceSetting(Surface fallback);
SettingSchema easeSetting(const std::string& name, const std::string& fallback, const std::string& meaning);

std::string objectName(const LevelObject& o);
/// An inactive object at the map object's centre and rotation: settings reach
/// its components before their awake; the builder activates it.
GameObject* createInactive(const LevelObject& o);
/// Gives obj a collider, layer, tag and look for its surface, size in world units.
void addSurface(GameObject& obj, Surface surface, Vector2 size);
Surface surfaceOf(const LevelObject& o);
/// A drawn part of obj kept as an object of its own (it shows while obj is
/// switched off: a laser's emitter, an indicator) rides on whatever obj rides
/// on, once the map's parents are in place, keeping where it was drawn.
void rideAlong(GameObject& part, GameObject& obj, LevelBuild& build);
/// Fills event with the receivers of o's event-list property name, once every
/// object of the map exists. event must live as long as its component.
void bindEvent(const LevelObject& o, const std::string& name, LevelBuild& build, SceneEvent& event);

}  // namespace ObjectBuild
