#pragma once
// Objects too small to read or to use at the player's scale: `levels check`
// warns about them (a warning, not a failure: the level still plays).
//   - a hazard thinner than 0.3 player heights reads as floor paint, not as a threat;
//   - a slot between two pieces of ground narrower than the player (side by
//     side, or a floor under a ceiling) looks like a way through that is not.
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct LevelFile;

namespace LevelSizeCheck {

/// Thinnest hazard side that still reads at the player's scale, in player heights.
constexpr float MIN_HAZARD_THICKNESS = 0.3f;

/// One line per problem, each naming the map file and the object(s).
std::vector<std::string> warnings(const LevelFile& level, Vector2 playerSize);

}  // namespace LevelSizeCheck
