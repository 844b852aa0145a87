#pragma once
// Short-lived particles (dust, sparks, smoke, debris, shock rings) moved on the game clock and
// drawn as tinted drawings. Each system has its own seeded generator: effects never draw from the
// game's random numbers, so they cannot change what happens in a match, and the same events give
// the same picture on every run.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Random.h"
#include "engine/render/Renderer2D.h"

namespace engine {

class SvgDrawing;

// What one Emit call sends out. Ranges are uniform; angles in degrees (0 = +x, counter-clockwise).
struct ParticleBurst {
    // A drawing from the art library (a soft puff, a spark, a chip, a ring).
    std::string art;
    int count = 8;
    float speedMin = 0.5f;
    float speedMax = 1.5f;
    float angleMin = 0.0f;
    float angleMax = 360.0f;
    float lifeMin = 0.4f;
    float lifeMax = 0.8f;
    // Diameter in world units at birth and at death.
    float sizeStart = 0.2f;
    float sizeEnd = 0.4f;
    Color colourStart = Color::White();
    Color colourEnd{1.0f, 1.0f, 1.0f, 0.0f};
    // Share of the speed lost per second (0 keeps it).
    float drag = 0.0f;
    // World units per second added to every particle's velocity each second (smoke rising).
    Vec2 acceleration{};
    // Particles start this far (at most) from the emission point.
    float radius = 0.0f;
    // Degrees per second, either way.
    float spin = 0.0f;
    bool additive = false;
};

class ParticleSystem : public Renderer2D {
public:
    explicit ParticleSystem(std::uint32_t seed = 1);
    ~ParticleSystem() override;

    // The enabled system on an object of that name (the one enabled last), or nullptr: units send
    // their effects to the scene's system without holding it.
    static ParticleSystem* Named(std::string_view objectName);

    // Loads the burst's drawing at once (ArtLoadError for a missing one).
    void Emit(const ParticleBurst& burst, Vec3 at);
    int LiveCount() const { return static_cast<int>(m_particles.size()); }
    // Live particles are capped; the oldest make way.
    void SetCapacity(int capacity) { m_capacity = capacity > 0 ? capacity : 1; }

    void Update() override;
    void Draw(const RenderContext& context) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Particle {
        std::shared_ptr<const SvgDrawing> art;
        Vec2 position;
        Vec2 velocity;
        Vec2 acceleration;
        float age = 0.0f;
        float life = 1.0f;
        float sizeStart = 0.0f;
        float sizeEnd = 0.0f;
        Color colourStart;
        Color colourEnd;
        float drag = 0.0f;
        float angle = 0.0f;
        float spin = 0.0f;
        bool additive = false;
    };

    RandomGenerator m_random;
    // Oldest first: a full system drops from the front, at every new particle of a burst.
    std::deque<Particle> m_particles;
    int m_capacity = 2000;
};

// Shakes the camera's picture (never its touch mapping) for a moment, fading out. Its own seeded
// generator keeps shakes out of the game's random numbers.
class CameraShake : public Behaviour {
public:
    explicit CameraShake(std::uint32_t seed = 7);

    // A stronger or longer shake replaces a weaker one already running.
    void Shake(float pixels, float seconds);
    // Shakes the main camera's picture, when that camera has a shake.
    static void ShakeMain(float pixels, float seconds);
    bool Shaking() const { return m_left > 0.0f; }

protected:
    void LateUpdate() override;
    void OnDisable() override;

private:
    RandomGenerator m_random;
    float m_strength = 0.0f;
    float m_duration = 0.0f;
    float m_left = 0.0f;
};

}  // namespace engine
