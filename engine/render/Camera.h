#pragma once
// An orthographic camera looking down on the x-y plane from its object's position. Screen points
// are pixels with the origin at the top-left corner and y down; world y grows upwards.
// OrthographicSize is half the visible height in world units; the width follows the aspect.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // The camera used for screen conversions by default: the last one enabled (nullptr when none).
    static Camera* Main();

    float OrthographicSize() const { return m_orthographicSize; }
    // Values of 0 or less are refused (logged).
    void SetOrthographicSize(float halfHeight);
    // The screen the camera draws to; portrait 540 x 960 unless set.
    int PixelWidth() const { return m_pixelWidth; }
    int PixelHeight() const { return m_pixelHeight; }
    void SetPixelSize(int width, int height);
    Color BackgroundColor() const { return m_background; }
    void SetBackgroundColor(Color colour) { m_background = colour; }

    // World point on the z = 0 plane under a screen point.
    Vec3 ScreenToWorld(Vec2 screen) const;
    // Screen point of a world point (z is ignored).
    Vec2 WorldToScreen(Vec3 world) const;
    float PixelsPerUnit() const;
    // Screen pixels added to every world drawing, not to the conversions above: a screen shake
    // moves the picture, never where a touch lands in the world.
    Vec2 DrawOffset() const { return m_drawOffset; }
    void SetDrawOffset(Vec2 pixels) { m_drawOffset = pixels; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float m_orthographicSize = 5.0f;
    int m_pixelWidth = 540;
    int m_pixelHeight = 960;
    Color m_background{0.18f, 0.45f, 0.22f, 1.0f};
    Vec2 m_drawOffset{};
};

}  // namespace engine
