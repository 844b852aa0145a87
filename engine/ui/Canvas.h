#pragma once
// The root of an interface: a screen-space layer drawn over the world. Its object gets a rectangle
// covering the screen (added when missing), and its subtree is drawn depth first, parents under
// children, later siblings over earlier ones. Canvases with a higher SortOrder are drawn later and
// catch the pointer first.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/Renderer2D.h"

namespace engine {

class Graphic;
class RectTransform;
class SceneObject;
class ScrollStrip;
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

    // Applies pending anchors through the subtree. Only when something that anchors depend on has
    // changed since the last layout (a rectangle's size, anchors or pivot, an object activated,
    // added, moved in the tree or removed): a frame that changes none of it lays out nothing.
    void Layout();
    // How many times Layout went through the subtree.
    std::uint64_t LayoutPasses() const { return m_layoutPasses; }
    // Lays out (see Layout), then visits the active, enabled graphics in draw order with the clip
    // rectangle in force (if any).
    void ForEachGraphic(
        const std::function<void(Graphic&, const ScreenRect& rect, const ScreenRect* clip)>& visit);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // The subtree's objects in draw order (depth first), with what the walks need of each, found
    // again only when the tree changes (SceneObject::TreeVersion), so a walk tests no types.
    struct Node {
        SceneObject* object;
        RectTransform* rect;
        RectTransform* parentRect;  // the nearest ancestor rectangle, or nullptr
        std::vector<Graphic*> graphics;
        ScrollStrip* strip;
        std::size_t parent;  // index of the parent's node (the canvas's own: itself)
        std::size_t end;     // index one past the subtree
    };
    void RefreshNodes();
    void AddNodes(SceneObject& object, std::size_t parent, RectTransform* parentRect);

    int m_pixelWidth;
    int m_pixelHeight;
    RectTransform* m_rect = nullptr;
    std::vector<Node> m_nodes;
    const SceneObject* m_nodesRoot = nullptr;
    std::uint64_t m_nodesVersion = 0;
    // What the last layout saw; the rectangles' layout version 0 is never current.
    std::uint64_t m_laidOutTree = 0;
    std::uint64_t m_laidOutRects = 0;
    std::uint64_t m_layoutPasses = 0;
};

}  // namespace engine
