/*
 * Keeps a list of enabled cameras, whose last entry is the main one, and converts between screen
 * pixels and world units. Both conversions rest on the same pixels-per-unit scale and on the
 * owner's current position, so each undoes the other on the z = 0 plane.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/platform/Log.h"

namespace engine {

namespace {
// Enabled cameras, most recently enabled last.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
}  // namespace

Camera::Camera() = default;

Camera::~Camera() { std::erase(EnabledCameras(), this); }

Camera* Camera::Main() { return EnabledCameras().empty() ? nullptr : EnabledCameras().back(); }

void Camera::OnEnable() {
    // Removing first keeps a camera in the list once and moves it to the end.
    std::erase(EnabledCameras(), this);
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() { std::erase(EnabledCameras(), this); }

void Camera::SetOrthographicSize(float halfHeight) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(halfHeight > 0.0f)) {
        Log::Error("Camera orthographic size must be positive; kept " + std::to_string(m_orthographicSize));
        return;
    }
    m_orthographicSize = halfHeight;
}

void Camera::SetPixelSize(int width, int height) {
    // At least one pixel each way keeps PixelsPerUnit above zero, which ScreenToWorld divides by.
    m_pixelWidth = std::max(width, 1);
    m_pixelHeight = std::max(height, 1);
}

float Camera::PixelsPerUnit() const {
    // The defaults give 960 / (2 * 5) = 96 pixels per unit.
    return static_cast<float>(m_pixelHeight) / (2.0f * m_orthographicSize);
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const Vec3 centre = Owner().Position();
    const float ppu = PixelsPerUnit();
    return {centre.x + (screen.x - static_cast<float>(m_pixelWidth) * 0.5f) / ppu,
            centre.y - (screen.y - static_cast<float>(m_pixelHeight) * 0.5f) / ppu, 0.0f};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 centre = Owner().Position();
    const float ppu = PixelsPerUnit();
    return {static_cast<float>(m_pixelWidth) * 0.5f + (world.x - centre.x) * ppu,
            static_cast<float>(m_pixelHeight) * 0.5f - (world.y - centre.y) * ppu};
}

}  // namespace engine
