#pragma once
// Building blocks of a level scene made in code: the project's physics
// settings, the player prefab, solid ground, hazards and the end point.
// Objects are created in the active scene (or the scene being built).
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "platform/physics/Bounds.h"

class GameObject;
class PlayerController;
class LevelController;

namespace LevelSetup {

/// The project settings file (assets/project/physics.json of the build's assets).
std::string projectSettingsPath();
/// Loads gravity, layers, matrix, fixed step and the player's size from path.
/// On a bad file logs an error naming it and keeps the current settings. Returns success.
bool loadProjectSettings(const std::string& path = projectSettingsPath());
/// Width and height of the player's box (units), from the project settings.
Vector2 playerSize();

/// A static box on "Environment" covering [min, max] (units).
GameObject* addGround(const std::string& name, Vector2 min, Vector2 max);
/// A ground box drawn over [min, max] whose collider covers colliderBox instead
/// (a run of boxes meeting edge to edge), or that has none when it is empty.
GameObject* addGround(const std::string& name, Vector2 min, Vector2 max, Vector2 colliderMin, Vector2 colliderMax);
/// A static lethal box on "Obstacle" (tag "Spike", "Blade", "Laser" or "Missile"; "" = untagged).
GameObject* addHazard(const std::string& name, const std::string& tag, Vector2 min, Vector2 max);
/// The collider of a hazard drawn for a box of size (units): a blade drawn as a
/// disc kills inside that disc only (a circle), everything else in its box.
void addHazardCollider(GameObject& obj, const std::string& tag, Vector2 size);
/// A kinematic platform on "Environment" covering [min, max]; move its transform to carry the player.
GameObject* addMovingPlatform(const std::string& name, Vector2 min, Vector2 max);
/// The goal: a box on "End Point" centred at center.
GameObject* addEndPoint(Vector2 center, Vector2 size = {1.0f, 2.0f});
/// LevelSpecifics with star times (seconds).
GameObject* addLevelSpecifics(float secondStarTime, float thirdStarTime);
/// The player standing with its feet at feet (its centre half a height above).
PlayerController* addPlayer(Vector2 feet);
/// The level session, the touch input and the gamepad facade (after the player).
/// configure runs before the session is created (its settings: labels, buttons, windows).
LevelController* addSession(const std::function<void(LevelController&)>& configure = {});

}  // namespace LevelSetup

struct ClassSchema;

namespace LevelSetup {
/// The level-play classes of a map (PlayerStart, EndPoint, Ground, Hazard,
/// Marker) and the map's own settings, registered with the level classes.
void registerLevelClasses();
}  // namespace LevelSetup
