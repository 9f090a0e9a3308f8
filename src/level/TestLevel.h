#pragma once
// A small level made in code: a run, a jump over a spike pit, a shaft to climb
// by wall jumps, a blade on the top floor and the end point behind it. Used by
// the tests, the benchmark and as a playable level.
//
// Layout (units; the player is 2.4 square): floor A x −10…10 at y 0; spike
// pit x 10…14 (spikes at y −3); floor B x 14…30; a shaft 4 wide (the player
// plus most of the 1.8 reach of the wall probe) between the wall x 25…26
// (y 6…20, high enough to walk under) and the wall x 30…31 (y 0…12); top
// floor x 31…46 at y 12 with a 1-unit blade at x 40; the end point at x 44 on
// the top floor (a short hop over the blade reaches it).
#include <functional>

#include "platform/core/Math.h"

class Scene;
class GameObject;
class LevelController;

namespace TestLevel {

constexpr const char* SCENE_NAME = "Test Level";
/// Where the player starts (its feet).
constexpr Vector2 START{0.0f, 0.0f};
/// The fall line: the level's BottomLimit stands at this y.
constexpr float FALL_LINE_Y = -10.0f;

/// Adds the camera and the fall line (their layer sits above this one).
using CameraBuilder = std::function<void()>;

/// Builds the level into the scene being made, in the creation order the level
/// session needs: LevelSpecifics, camera (addCamera, may be empty), player,
/// level session, then the geometry and hazards.
void build(const CameraBuilder& addCamera, const std::function<void(LevelController&)>& configureSession = {});

}  // namespace TestLevel
