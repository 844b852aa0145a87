/*
 * Draws one frame of a multi-frame drawing at the object's place, and steps those frames by
 * distance walked. SetArt and both constructors go through SetFrames, which keeps at least one
 * frame loaded, and SetFrame and Draw rely on that. WalkCycle measures movement in LateUpdate and
 * hands its step count to SetFrame, which wraps it. It holds the sprite by plain pointer, so the
 * sprite must outlive its updates.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/SceneObject.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"

namespace engine {

SpriteRenderer::SpriteRenderer(std::string_view art, Vec2 size) : m_size(size) { SetArt(art); }

SpriteRenderer::SpriteRenderer(const std::vector<std::string>& frames, Vec2 size) : m_size(size) {
    SetFrames(frames);
}

void SpriteRenderer::SetArt(std::string_view art) { SetFrames({std::string(art)}); }

void SpriteRenderer::SetFrames(const std::vector<std::string>& frames) {
    if (frames.empty()) throw std::invalid_argument("A sprite needs at least one drawing");
    std::vector<std::shared_ptr<const SvgDrawing>> loaded;
    loaded.reserve(frames.size());
    // Loading into a local list first means that a throw here leaves the current names and frames
    // untouched.
    for (const std::string& name : frames) loaded.push_back(ArtLibrary::Get(name));
    m_names = frames;
    m_frames = std::move(loaded);
    // Wraps the old index into the new list: frame 5 of a longer cycle becomes frame 1 of four.
    SetFrame(m_frame);
}

void SpriteRenderer::SetFrame(int frame) {
    const int count = FrameCount();
    // The remainder of a negative number is negative in C++, hence the second step: -1 with four
    // frames gives -1, then 3.
    m_frame = ((frame % count) + count) % count;
}

void SpriteRenderer::SetFlash(float amount) { m_flash = std::clamp(amount, 0.0f, 1.0f); }

void SpriteRenderer::Draw(const RenderContext& context) {
    const SceneObject& object = Owner();
    const Vec3 scale = object.LossyScale();
    const float width = context.ToPixels(std::abs(m_size.x * scale.x));
    const float height = context.ToPixels(std::abs(m_size.y * scale.y));
    const Vec3 position = object.Position();
    const ScreenPoint centre = context.ToScreen({position.x + m_offset.x, position.y + m_offset.y, 0.0f});
    // World angles turn counter-clockwise; the screen's turn clockwise (y points down there).
    const float angle = -((m_followsRotation ? object.Rotation() : 0.0f) + m_angleOffset);
    const SvgDrawing& drawing = *m_frames[static_cast<std::size_t>(m_frame)];
    ArtPlacement placement{centre, width, height, angle, ToRgba8(GetColor())};
    placement.artColour = ToRgba8(m_artColour);
    context.device.DrawArt(drawing, placement);
    if (m_flash > 0.0f) {
        // The flash strength becomes the alpha of a white silhouette drawn over the normal frame;
        // 0.5 gives 128.
        placement.tint = {255, 255, 255, static_cast<std::uint8_t>(std::lround(m_flash * 255.0f))};
        placement.silhouette = true;
        context.device.DrawArt(drawing, placement);
    }
}

WalkCycle::WalkCycle(SpriteRenderer* sprite, float stride) : m_sprite(sprite), m_stride(stride) {
    if (sprite == nullptr) throw std::invalid_argument("A walk cycle needs its sprite");
    // Written as a negation so that NaN is rejected too.
    if (!(stride > 0.0f)) throw std::invalid_argument("A walk cycle's stride must be positive");
}

// Without this the first update would count the distance from the origin as walking.
void WalkCycle::Start() { m_last = Owner().Position(); }

void WalkCycle::LateUpdate() {
    const Vec3 now = Owner().Position();
    const float dx = now.x - m_last.x;
    const float dy = now.y - m_last.y;
    m_last = now;
    m_travelled += std::sqrt(dx * dx + dy * dy);
    const int step = static_cast<int>(m_travelled / m_stride);
    m_sprite->SetFrame(step);
    // Fires when the step enters a new group of m_burstEvery: with 2, going from 3 to 4 fires and
    // from 2 to 3 does not. A jump over several groups in one frame still gives one burst.
    if (m_stepBurst && step / m_burstEvery != m_step / m_burstEvery) {
        if (auto* system = ParticleSystem::Named(m_systemName)) system->Emit(*m_stepBurst, now);
    }
    m_step = step;
}

void WalkCycle::SetStepBurst(ParticleBurst burst, int everyFrames, std::string systemName) {
    m_stepBurst = std::move(burst);
    // LateUpdate divides by this, so it is held at 1 or more.
    m_burstEvery = std::max(everyFrames, 1);
    m_systemName = std::move(systemName);
}

}  // namespace engine
