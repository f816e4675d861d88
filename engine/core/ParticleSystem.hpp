#pragma once
// A one-shot burst of sparks. The engine moves them every frame and removes the object once the last
// spark has faded, so copies of an effect never pile up. Its randomness is its own (seeded from the
// object), so effects do not change the game's random sequence.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Vec3.hpp"

namespace engine {

class ParticleSystem {
public:
    struct Settings {
        int count = 14;
        float lifetime = 0.55f;        ///< seconds each spark lives
        float speedMin = 3, speedMax = 9;
        float sizeStart = 0.9f, sizeEnd = 0.15f;
        float gravity = -12;           ///< world units per second squared
        Color colorStart{255, 240, 160, 255};
        Color colorEnd{255, 90, 40, 0};
        std::string sprite = "particle";
    };
    struct Particle {
        float x, y, vx, vy, age;
    };

    Settings settings;

    /// Starts the burst at `origin` (the first frame of the object).
    void Emit(Vec3 origin, std::uint32_t seed);
    /// Moves the sparks; false once every spark has faded.
    bool Step(float dt);
    bool Emitted() const { return emitted; }
    const std::vector<Particle>& GetParticles() const { return particles; }
    /// 0 at birth, 1 at death.
    float Progress(const Particle& p) const { return settings.lifetime > 0 ? p.age / settings.lifetime : 1; }

private:
    std::vector<Particle> particles;
    bool emitted = false;
};

} // namespace engine
