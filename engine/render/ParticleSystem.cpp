/*
 * Spawns, ages and draws particles, and shakes the camera's picture. Emit fixes a particle's
 * random values at birth; Update then moves it by the frame time, and Draw derives size and colour
 * from its age alone. Enabled systems share one list, through which Named finds them. CameraShake
 * works apart from them, writing a fading random offset into the camera on its own object.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

float FrameSeconds() {
    const Time* time = Time::TryCurrent();
    return time != nullptr ? static_cast<float>(time->DeltaTime()) : 0.0f;
}

// Particles are rasterized once at this size (logical pixels) and scaled as they grow.
constexpr float kParticleRasterPixels = 48.0f;

}  // namespace

namespace {
// Ordered by enabling, the latest last. Entries are plain pointers, so a system must leave the
// list before it is gone.
std::vector<ParticleSystem*>& EnabledSystems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}
}  // namespace

ParticleSystem::ParticleSystem(std::uint32_t seed) : m_random(seed) {}

ParticleSystem::~ParticleSystem() { std::erase(EnabledSystems(), this); }

ParticleSystem* ParticleSystem::Named(std::string_view objectName) {
    auto& systems = EnabledSystems();
    for (auto it = systems.rbegin(); it != systems.rend(); ++it) {
        if ((*it)->Owner().Name() == objectName) return *it;
    }
    return nullptr;
}

void ParticleSystem::OnEnable() {
    // Erasing first avoids a duplicate and moves a system enabled again to the end, where Named
    // looks first.
    std::erase(EnabledSystems(), this);
    EnabledSystems().push_back(this);
}

void ParticleSystem::OnDisable() { std::erase(EnabledSystems(), this); }

void ParticleSystem::Emit(const ParticleBurst& burst, Vec3 at) {
    // Fetched before the loop, so a missing drawing throws before any particle or random number is
    // spent.
    auto art = ArtLibrary::Get(burst.art);
    for (int i = 0; i < burst.count; ++i) {
        Particle p;
        p.art = art;
        const float spawnAngle = m_random.Range(0.0f, 360.0f) * kDegToRad;
        // The square root spreads particles evenly over the disc: a value of 0.25 gives half the
        // radius, which encloses a quarter of the area. Without it they would crowd the centre.
        const float spawnDistance = burst.radius * std::sqrt(m_random.Value());
        p.position = {at.x + std::cos(spawnAngle) * spawnDistance,
                      at.y + std::sin(spawnAngle) * spawnDistance};
        const float angle = m_random.Range(burst.angleMin, burst.angleMax) * kDegToRad;
        const float speed = m_random.Range(burst.speedMin, burst.speedMax);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.acceleration = burst.acceleration;
        // The floor keeps the division by life in Draw defined.
        p.life = std::max(m_random.Range(burst.lifeMin, burst.lifeMax), 0.01f);
        p.sizeStart = burst.sizeStart;
        p.sizeEnd = burst.sizeEnd;
        p.colourStart = burst.colourStart;
        p.colourEnd = burst.colourEnd;
        p.drag = burst.drag;
        p.angle = m_random.Range(0.0f, 360.0f);
        p.spin = m_random.Range(-burst.spin, burst.spin);
        p.additive = burst.additive;
        if (static_cast<int>(m_particles.size()) >= m_capacity) m_particles.pop_front();
        m_particles.push_back(std::move(p));
    }
}

void ParticleSystem::Update() {
    const float dt = FrameSeconds();
    if (dt <= 0.0f) return;
    for (Particle& p : m_particles) {
        p.age += dt;
        // The clamp stops strong drag from reversing a particle: drag 3 over 0.5 s gives -0.5,
        // taken as 0. The new velocity then moves the position in the same step.
        p.velocity = p.velocity * std::max(0.0f, 1.0f - p.drag * dt) + p.acceleration * dt;
        p.position = p.position + p.velocity * dt;
        p.angle += p.spin * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.life; });
}

void ParticleSystem::Draw(const RenderContext& context) {
    for (const Particle& p : m_particles) {
        const float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
        const float size = context.ToPixels(p.sizeStart + (p.sizeEnd - p.sizeStart) * t);
        ArtPlacement placement;
        placement.centre = context.ToScreen({p.position.x, p.position.y, 0.0f});
        placement.width = size;
        placement.height = size;
        // The angle is negated because world angles run counter-clockwise and the device turns
        // clockwise. Without spin the random birth angle is ignored and the drawing stays upright.
        placement.angleDegrees = p.spin != 0.0f ? -p.angle : 0.0f;
        placement.tint = ToRgba8(Mix(p.colourStart, p.colourEnd, t));
        placement.blend = p.additive ? BlendMode::Additive : BlendMode::Normal;
        // A fixed raster size lets a growing particle reuse one cached texture instead of
        // rasterizing at each new size.
        placement.rasterWidth = kParticleRasterPixels;
        placement.rasterHeight = kParticleRasterPixels;
        context.device.DrawArt(*p.art, placement);
    }
}

CameraShake::CameraShake(std::uint32_t seed) : m_random(seed) {}

void CameraShake::Shake(float pixels, float seconds) {
    // Written as negations so that NaN is refused too.
    if (!(pixels > 0.0f) || !(seconds > 0.0f)) return;
    // Compares with what is left of the running shake, not its first strength: 10 pixels over 1 s
    // with 0.4 s left counts as 4, so 3 is ignored and 5 takes over.
    const float running = m_duration > 0.0f ? m_strength * m_left / m_duration : 0.0f;
    if (pixels < running) return;
    m_strength = pixels;
    m_duration = seconds;
    m_left = seconds;
}

void CameraShake::ShakeMain(float pixels, float seconds) {
    if (Camera* camera = Camera::Main()) {
        if (auto* shake = camera->Owner().GetBehaviour<CameraShake>()) shake->Shake(pixels, seconds);
    }
}

void CameraShake::LateUpdate() {
    Camera* camera = Owner().GetBehaviour<Camera>();
    if (camera == nullptr) return;
    if (m_left <= 0.0f) {
        camera->SetDrawOffset({});
        return;
    }
    // Time is taken off first, so the last step has strength 0 and leaves the picture centred. The
    // division below is sound because m_left is above 0 only after Shake set a positive duration.
    m_left = std::max(0.0f, m_left - FrameSeconds());
    const float strength = m_strength * (m_left / m_duration);
    camera->SetDrawOffset({m_random.Range(-strength, strength), m_random.Range(-strength, strength)});
}

void CameraShake::OnDisable() {
    if (Camera* camera = Owner().GetBehaviour<Camera>()) camera->SetDrawOffset({});
    m_left = 0.0f;
}

}  // namespace engine
