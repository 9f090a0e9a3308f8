#pragma once
// Simple particle system: square or round particles emitted from the object's
// position, over time, over distance travelled, and in bursts. Particles move in
// world space with gravity and fade/shrink over their life. Randomness comes from
// a seeded generator (same seed, same particles). Simulated on game time.
#include <cstdint>
#include <vector>

#include "Renderer.h"

enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };
enum class ParticleShape { Square = 0, Circle = 1 };

struct ParticleBurst {
    float time = 0.0f;  ///< seconds after play
    int count = 10;
};

class ParticleSystem : public Renderer {
public:
    // Main module.
    float duration = 1.0f;            ///< seconds of one emission cycle
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;       ///< seconds
    float startLifetimeRandom = 0.0f; ///< ± seconds
    float startSpeed = 5.0f;          ///< world units per second
    float startSpeedRandom = 0.0f;    ///< ± units per second
    float startSize = 0.5f;           ///< world units
    float endSizeFactor = 0.0f;       ///< size at death as a fraction of startSize
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    float gravity = 0.0f;             ///< world units per second², downwards
    int maxParticles = 500;
    ParticleShape particleShape = ParticleShape::Square;
    /// Emission cone: direction of the object's up axis, spread ± this many degrees.
    float spreadDegrees = 180.0f;

    // Emission module.
    float rateOverTime = 10.0f;        ///< particles per second while playing
    float rateOverDistance = 0.0f;     ///< particles per world unit the object moves
    std::vector<ParticleBurst> bursts;

    /// What happens when it has stopped and its last particle died.
    ParticleStopAction stopAction = ParticleStopAction::None;

    void play();
    /// Stops emitting; living particles finish unless clear.
    void stop(bool clear = false);
    void clear();
    /// Emits count particles now.
    void emit(int count);
    bool isPlaying() const { return playing_; }
    /// Playing or particles still alive.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    void setSeed(std::uint32_t seed) { rng_ = seed ? seed : 1u; }

    void onEnable() override;
    void update() override;
    void draw(WorldDrawContext& ctx) override;

private:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float age;
        float lifetime;
    };
    float random01();
    void spawn();
    float elapsed_ = 0.0f;
    float emitAccumulator_ = 0.0f;
    float distanceAccumulator_ = 0.0f;
    Vector2 lastPosition_;
    std::size_t nextBurst_ = 0;
    bool playing_ = false;
    bool hasPlayed_ = false;
    std::uint32_t rng_ = 12345u;
    std::vector<Particle> particles_;
};
