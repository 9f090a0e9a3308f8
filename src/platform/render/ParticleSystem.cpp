/*
 * Simulates particles and draws them as one mesh. update() first ages, moves and removes the
 * living ones, then emits from bursts, time and distance through emit() and spawn(), and last runs
 * the stop action, so a particle emitted there first moves in the next update. play() has to come
 * before automatic emission, as it resets the counters and sorts the bursts that update() walks
 * through.
 */
#include "ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "RenderDevice.h"

// A zero state would stay zero for good under these shifts, which is why setSeed() replaces 0 with
// 1.
float ParticleSystem::random01() {
    // xorshift32: small, seeded, the same on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The upper 24 bits fit a float exactly, so the result is at least 0 and never rounds up to 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

// Restarts the emission cycle but keeps living particles. Taking the current position here stops
// movement from before the start from emitting by distance.
void ParticleSystem::play() {
    playing_ = true;
    hasPlayed_ = true;
    elapsed_ = 0.0f;
    emitAccumulator_ = 0.0f;
    distanceAccumulator_ = 0.0f;
    nextBurst_ = 0;
    lastPosition_ = transform().position();
    // update() stops at the first burst that is not yet due, so an unsorted list would hold back
    // earlier ones. Bursts edited during play stay unsorted until the next play().
    std::sort(bursts.begin(), bursts.end(), [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
}

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::clear() { particles_.clear(); }

void ParticleSystem::emit(int count) {
    // Particles above the cap are dropped, not postponed: with 498 alive and a cap of 500,
    // emit(10) adds 2.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawn();
}

void ParticleSystem::spawn() {
    const Vector2 up = transform().up();
    const float baseAngle = std::atan2(up.y, up.x);
    const float spread = spreadDegrees * Mathf::Deg2Rad;
    // The random value is mapped to -1..1, so an up axis at 90° with a spread of 30 gives angles
    // from 60° to 120°. Angle, speed and lifetime draw from the generator in this order; changing
    // it changes what a given seed produces.
    const float angle = baseAngle + (random01() * 2.0f - 1.0f) * spread;
    const float speed = startSpeed + (random01() * 2.0f - 1.0f) * startSpeedRandom;
    // The floor keeps the age / lifetime division in draw() away from zero.
    const float life = std::max(0.01f, startLifetime + (random01() * 2.0f - 1.0f) * startLifetimeRandom);
    particles_.push_back({transform().position(), {std::cos(angle) * speed, std::sin(angle) * speed}, 0.0f, life});
}

void ParticleSystem::update() {
    const float dt = Time::deltaTime();
    // Age and move the living particles.
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so gravity already acts in the first step: gravity 10
        // and dt 0.1 lower a resting particle by 0.1.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting makes room under the cap for this frame's new particles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (playing_) {
        elapsed_ += dt;
        // Each burst fires once per cycle, on the first frame that reaches its time.
        while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= elapsed_) {
            emit(bursts[nextBurst_].count);
            ++nextBurst_;
        }
        emitAccumulator_ += rateOverTime * dt;
        const Vector2 pos = transform().position();
        distanceAccumulator_ += rateOverDistance * Vector2::Distance(pos, lastPosition_);
        lastPosition_ = pos;
        // Only whole particles are emitted and the fractions carry over. At rate 10 and dt 0.016
        // each frame adds 0.16, so the first particle comes on the seventh frame, with 0.12 left.
        const int n = static_cast<int>(emitAccumulator_) + static_cast<int>(distanceAccumulator_);
        emitAccumulator_ -= std::floor(emitAccumulator_);
        distanceAccumulator_ -= std::floor(distanceAccumulator_);
        if (n > 0) emit(n);
        if (elapsed_ >= duration) {
            if (loop) {
                // The overshoot is kept so that loops do not drift: duration 1 and elapsed 1.03
                // continue at 0.03. The lower bound avoids a remainder by zero.
                elapsed_ = std::fmod(elapsed_, std::max(duration, 1e-3f));
                nextBurst_ = 0;
            } else {
                playing_ = false;
            }
        }
    }

    // Switch off only after having played, not when never started.
    if (!playing_ && particles_.empty() && hasPlayed_ && stopAction != ParticleStopAction::None) {
        // Clearing the flag first makes the action run once per play(), not on every later update.
        hasPlayed_ = false;
        if (stopAction == ParticleStopAction::Disable) gameObject().setActive(false);
        else GameObject::Destroy(&gameObject());
    }
}

void ParticleSystem::draw(WorldDrawContext& ctx) {
    if (particles_.empty()) return;
    const int sides = particleShape == ParticleShape::Circle ? 12 : 4;
    std::vector<Vertex> v;
    std::vector<int> idx;
    v.reserve(particles_.size() * static_cast<std::size_t>(sides + 1));
    idx.reserve(particles_.size() * static_cast<std::size_t>(sides * 3));
    for (const auto& p : particles_) {
        const float t = p.age / p.lifetime;
        // Half the edge length or the circle's radius: size 0.5 with an end factor of 0 gives
        // 0.125 world units at half life.
        const float half = 0.5f * startSize * (1.0f + (endSizeFactor - 1.0f) * t) * ctx.pixelsPerUnit;
        const Color c = Color::Lerp(startColor, endColor, t);
        const Vector2 centre = ctx.worldToDevice.apply(p.position);
        // All particles share one vertex buffer, so each one's indices start from its own first
        // vertex.
        const int base = static_cast<int>(v.size());
        if (sides == 4) {
            v.push_back({{centre.x - half, centre.y - half}, c, {0, 0}});
            v.push_back({{centre.x + half, centre.y - half}, c, {1, 0}});
            v.push_back({{centre.x + half, centre.y + half}, c, {1, 1}});
            v.push_back({{centre.x - half, centre.y + half}, c, {0, 1}});
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        } else {
            v.push_back({centre, c, {0.5f, 0.5f}});
            for (int i = 0; i < sides; ++i) {
                const float a = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
                v.push_back({{centre.x + half * std::cos(a), centre.y + half * std::sin(a)}, c, {0, 0}});
                idx.insert(idx.end(), {base, base + 1 + i, base + 1 + (i + 1) % sides});
            }
        }
    }
    ctx.device.drawGeometry(0, v.data(), static_cast<int>(v.size()), idx.data(), static_cast<int>(idx.size()));
}
