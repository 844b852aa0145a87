#pragma once
// Base of everything drawn. World renderers are drawn through the main camera, sorted by sorting
// layer, then order in layer, then creation; screen-space renderers (interface canvases) are drawn
// after them, in the same sort.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/RenderDevice.h"

namespace engine {

class Camera;

Rgba8 ToRgba8(Color colour);

// What a renderer draws with.
struct RenderContext {
    RenderDevice& device;
    const Camera* camera = nullptr;  // nullptr when the scene has no camera (world renderers are skipped)

    ScreenPoint ToScreen(Vec3 world) const;
    float ToPixels(float worldLength) const;
};

class Renderer2D : public Behaviour {
public:
    // The scene lists its enabled renderers (Scene::Enabled<Renderer2D>()), so drawing needs no search.
    using EnabledRegistry = Renderer2D;

    int SortingLayer() const { return m_sortingLayer; }
    void SetSortingLayer(int layer) { m_sortingLayer = layer; }
    int OrderInLayer() const { return m_orderInLayer; }
    void SetOrderInLayer(int order) { m_orderInLayer = order; }
    Color GetColor() const { return m_color; }
    void SetColor(Color colour) { m_color = colour; }

    virtual bool IsScreenSpace() const { return false; }
    virtual void Draw(const RenderContext& context) = 0;

private:
    int m_sortingLayer = 0;
    int m_orderInLayer = 0;
    Color m_color = Color::White();
};

}  // namespace engine
