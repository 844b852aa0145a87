#pragma once
// A drawing from the art library, centred on the object, sized in world units and following the
// object's scale and rotation. A sprite may hold several frames (a walk cycle) and show one at a
// time; a flash paints the frame brighter for a moment (a hit).
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer2D.h"

namespace engine {

class SvgDrawing;

class SpriteRenderer : public Renderer2D {
public:
    // Loads the drawings at once: a missing or broken file throws ArtLoadError naming it.
    SpriteRenderer(std::string_view art, Vec2 size);
    SpriteRenderer(const std::vector<std::string>& frames, Vec2 size);

    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size) { m_size = size; }
    // Replaces the frames (loaded at once, as in the constructor); the frame index is kept in range.
    void SetArt(std::string_view art);
    void SetFrames(const std::vector<std::string>& frames);
    int FrameCount() const { return static_cast<int>(m_frames.size()); }
    int Frame() const { return m_frame; }
    // Wraps around the frame count.
    void SetFrame(int frame);
    const std::vector<std::string>& FrameNames() const { return m_names; }
    // The resource name of the frame shown now.
    const std::string& ArtName() const { return m_names[static_cast<std::size_t>(m_frame)]; }

    // Added to the object's rotation (degrees, counter-clockwise as the world turns).
    float AngleOffset() const { return m_angleOffset; }
    void SetAngleOffset(float degrees) { m_angleOffset = degrees; }
    // False draws the sprite upright whatever the object's rotation.
    bool FollowsRotation() const { return m_followsRotation; }
    void SetFollowsRotation(bool follows) { m_followsRotation = follows; }
    // Where the drawing's centre sits relative to the object, in world units (not rotated).
    Vec2 Offset() const { return m_offset; }
    void SetOffset(Vec2 offset) { m_offset = offset; }
    // A colour the drawing keeps for good (a side's colour), multiplied into its raster: far cheaper
    // to draw than the same colour as the renderer's colour, which suits colours that change.
    Color ArtColour() const { return m_artColour; }
    void SetArtColour(Color colour) { m_artColour = colour; }
    // 0 (none) to 1 (all white): the frame's silhouette in white over it.
    float Flash() const { return m_flash; }
    void SetFlash(float amount);

    void Draw(const RenderContext& context) override;

private:
    std::vector<std::string> m_names;
    std::vector<std::shared_ptr<const SvgDrawing>> m_frames;
    Vec2 m_size;
    int m_frame = 0;
    float m_angleOffset = 0.0f;
    bool m_followsRotation = true;
    Vec2 m_offset{};
    float m_flash = 0.0f;
    Color m_artColour = Color::White();
};

// Steps a sprite's frames by the distance its object moves (a walk: the feet keep pace with the
// ground whatever the speed); a standing object keeps its frame. It can kick up a burst (dust) into
// the particle system on an object of a given name every few frames.
class WalkCycle : public Behaviour {
public:
    // One frame per `stride` world units moved; stride > 0.
    WalkCycle(SpriteRenderer* sprite, float stride);

    void SetStepBurst(ParticleBurst burst, int everyFrames, std::string systemName);

protected:
    void Start() override;
    void LateUpdate() override;

private:
    SpriteRenderer* m_sprite;
    float m_stride;
    Vec3 m_last{};
    float m_travelled = 0.0f;
    int m_step = 0;
    std::optional<ParticleBurst> m_stepBurst;
    int m_burstEvery = 1;
    std::string m_systemName;
};

}  // namespace engine
