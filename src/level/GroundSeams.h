#pragma once
// Ground boxes drawn side by side at the same height, or stacked with the same
// width, act as one box: the player's box sliding over the seam between two
// boxes can catch on the corner of the next one (the physics meets its side
// face a hair below the top) and stop dead, as if it had run into a wall.
// Each box keeps its look; a run of boxes gets one collider.
#include <map>

#include "levelfiles/LevelBuild.h"

struct LevelFile;

namespace GroundSeams {
/// By map id, the collider (world units) of the Ground boxes whose collider is not their own box: the plain
/// ones (upright, riding on nothing, not named by another object's reference)
/// that share a whole edge, joined first along x (same bottom and top), then
/// those runs along y (same left and right). The first box of a run in the
/// file carries the run's collider; the others carry none (an empty box).
std::map<int, WorldBox> plan(const LevelFile& level);
}  // namespace GroundSeams
