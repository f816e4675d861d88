/*
 * Spreads sparks around a full circle with some jitter in Emit, then ages and moves them in Step
 * until each reaches the lifetime.
 */
#include "engine/core/ParticleSystem.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"

namespace engine {

void ParticleSystem::Emit(Vec3 origin, std::uint32_t seed) {
    Random rng(seed);
    const int n = std::max(0, settings.count);
    particles.clear();
    particles.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // With 14 sparks a sector is about 0.449 rad, and the jitter covers at most 0.8 of it, so
        // neighbours keep a gap.
        const float angle = (static_cast<float>(i) + rng.Range(0, 0.8f)) * 6.2831853f / static_cast<float>(n);
        const float speed = rng.Range(settings.speedMin, settings.speedMax);
        particles.push_back({origin.x, origin.y, std::cos(angle) * speed, std::sin(angle) * speed, 0});
    }
    emitted = true;
}

bool ParticleSystem::Step(float dt) {
    bool alive = false;
    for (Particle& p : particles) {
        if (p.age >= settings.lifetime) continue;
        p.age += dt;
        // Gravity changes the velocity first, so the move below already uses it.
        p.vy += settings.gravity * dt;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        alive = alive || p.age < settings.lifetime;
    }
    return alive;
}

} // namespace engine
