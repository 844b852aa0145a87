#pragma once
// The root of an interface: a screen-space layer drawn over the world. Its object gets a rectangle
// covering the screen (added when missing), and its subtree is drawn depth first, parents under
// children, later siblings over earlier ones. Canvases with a higher SortOrder are drawn later and
// catch the pointer first.
#include <functional>
#include <vector>

#include "engine/render/Renderer2D.h"

namespace engine {

class Graphic;
class RectTransform;
struct ScreenRect;

class Canvas : public Renderer2D {
public:
    explicit Canvas(int pixelWidth = 540, int pixelHeight = 960)
        : m_pixelWidth(pixelWidth), m_pixelHeight(pixelHeight) {}

    int SortOrder() const { return SortingLayer(); }
    void SetSortOrder(int order) { SetSortingLayer(order); }
    void SetPixelSize(int width, int height);
    RectTransform& Rect() const { return *m_rect; }

    // Enabled canvases, lowest sort order first.
    static std::vector<Canvas*> AllByOrder();

    bool IsScreenSpace() const override { return true; }
    void Draw(const RenderContext& context) override;

    // Applies pending anchors through the subtree.
    void Layout();
    // Visits the active, enabled graphics in draw order with the clip rectangle in force (if any).
    void ForEachGraphic(
        const std::function<void(Graphic&, const ScreenRect& rect, const ScreenRect* clip)>& visit);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int m_pixelWidth;
    int m_pixelHeight;
    RectTransform* m_rect = nullptr;
};

}  // namespace engine
