#pragma once
// The project's physics settings: layer names, which layers collide, gravity
// and the fixed step. Read once from assets/project/physics.json at start-up
// (Physics2D::LoadSettings); tests may build their own.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/core/Math.h"

struct PhysicsSettings {
    static constexpr int LAYER_COUNT = 32;
    /// The fixed step's range, seconds: shorter steps cost more frames of
    /// physics than a frame has time for (and a tiny one hangs the game);
    /// longer ones let a body move more than Box2D's 2 units per step at play speeds.
    static constexpr float MIN_FIXED_TIMESTEP = 1.0f / 240.0f;
    static constexpr float MAX_FIXED_TIMESTEP = 1.0f / 30.0f;

    /// Name per layer number; "" = unnamed.
    std::array<std::string, LAYER_COUNT> layerNames{};
    /// Bit j of entry i: layers i and j collide. Always symmetric.
    std::array<std::uint32_t, LAYER_COUNT> collisionMatrix{};
    /// World gravity in units/s².
    Vector2 gravity{0.0f, -9.81f};
    /// Seconds per physics step, within [MIN_FIXED_TIMESTEP, MAX_FIXED_TIMESTEP].
    float fixedTimestep = 1.0f / 60.0f;
    /// Box2D solver iterations per step.
    int velocityIterations = 8;
    int positionIterations = 3;
    /// Whether ray casts hit triggers when the caller does not say.
    bool queriesHitTriggers = false;
    /// Whether a ray that starts inside a collider hits it (at distance 0).
    bool queriesStartInColliders = true;
    /// Entries of the same file that belong to the game, not to the world
    /// ("playerSize"), as JSON text by key: handed over so the game need not
    /// read the file again. The game checks them.
    std::map<std::string, std::string> gameSettings;

    /// Layer 0 named "Default", every layer colliding with every layer.
    static PhysicsSettings Defaults();
    /// Parses the JSON text; sourceName names it in error messages. Returns
    /// nothing (and logs an error naming the source and the problem) on bad input.
    static std::optional<PhysicsSettings> Parse(const std::string& text, const std::string& sourceName);
    /// Reads and parses a file; logs an error naming the file when it fails.
    static std::optional<PhysicsSettings> LoadFile(const std::string& path);

    /// Makes the pair collide or not (both directions).
    void setCollision(int layerA, int layerB, bool collide);
    bool collides(int layerA, int layerB) const;
};
