#pragma once
// The colours of a level, one set per world. Every level object takes its
// colours from here, so the readability rules (docs/art.md) are checked once,
// on this table. Roles: the sky behind everything, the ground and walls with
// their lighter edge, the player, the hazards and the goal.
#include "platform/core/Math.h"

struct LevelPalette {
    int world = 1;
    Color skyTop;        ///< darkest, at the top of the view
    Color skyBottom;     ///< lighter, at the bottom
    Color ground;        ///< fill of floors and walls
    Color groundEdge;    ///< the band along their edges
    Color platform;      ///< fill of moving platforms
    Color player;        ///< the player's body (the same in every world)
    Color eyeWhite;
    Color pupil;
    Color hazard;        ///< spikes, blades, missiles, the glow of lasers
    Color hazardCore;    ///< the bright core of a laser beam
    Color outline;       ///< dark outline around hazards and the goal
    Color goal;
    Color puff;          ///< landing and jump puffs
    Color spark;         ///< sparks on landing and wall contact

    /// Palette of world 1, 2 or 3; any other number logs a warning and gives world 1's.
    static const LevelPalette& ForWorld(int world);
    /// The palette level objects are being dressed with (world 1 until set).
    static const LevelPalette& Current();
    /// Chooses the palette for the objects built from now on (a level's world).
    static void SetWorld(int world);
};
