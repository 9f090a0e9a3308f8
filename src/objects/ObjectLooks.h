#pragma once
// How the level objects drawn here look (platforms, spikes and blades are the
// level's own looks, LevelLook), one small function per look.
// Sizes in world units; every look is a child named "Look" of its object.
#include "platform/core/Math.h"

class GameObject;

namespace ObjectLooks {
/// Colours: hazards red with pale edges, platforms blue-grey, pads green, so
/// the shapes (teeth, points, beams) carry the meaning for every colour vision.
inline constexpr Color HAZARD{0.92f, 0.22f, 0.25f, 1.0f};
inline constexpr Color HAZARD_EDGE{1.0f, 0.85f, 0.85f, 1.0f};
inline constexpr Color PLATFORM{0.45f, 0.6f, 0.8f, 1.0f};
inline constexpr Color PAD{0.35f, 0.9f, 0.55f, 1.0f};
/// Opacity of a warning shape (an on/off object's outline, a laser's thin line).
inline constexpr float INDICATOR_ALPHA = 0.45f;
/// Laser beam: a near-white core inside a red glow (widths in units).
inline constexpr Color LASER_CORE{1.0f, 0.92f, 0.95f, 1.0f};
inline constexpr Color LASER_GLOW{1.0f, 0.15f, 0.3f, 0.45f};

/// A laser's emitter: a dark housing with a red eye, size units square.
void laserEmitter(GameObject& obj, float size);
/// A low pad with a bright top strip.
void pad(GameObject& obj, Vector2 size);
}  // namespace ObjectLooks
