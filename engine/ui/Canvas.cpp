/*
 * Flattens the object tree under a canvas into a depth-first list, then uses that list for layout
 * and drawing. Layout rebuilds the list when the tree has changed and applies anchors from parents
 * to children. ForEachGraphic runs Layout first, then hands each active graphic its rectangle and
 * the clip inherited from scroll strips above it; Draw is one such visit. Enabled canvases also
 * share a process-wide list, from which AllByOrder returns a sorted copy.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <optional>

#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollStrip.h"

namespace engine {

namespace {

std::vector<Canvas*>& EnabledCanvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

std::optional<ScreenRect> Intersect(const std::optional<ScreenRect>& a, const ScreenRect& b) {
    if (!a) return b;
    const float left = std::max(a->x, b.x);
    const float top = std::max(a->y, b.y);
    const float right = std::min(a->x + a->width, b.x + b.width);
    const float bottom = std::min(a->y + a->height, b.y + b.height);
    // With a spanning x 0 to 100 and b spanning 80 to 130, the result starts at 80 and is 20 wide.
    // If b starts at 120, the difference is -20 and the width becomes 0, an empty clip.
    return ScreenRect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

}  // namespace

void Canvas::Awake() {
    m_rect = Owner().GetBehaviour<RectTransform>();
    if (m_rect == nullptr) m_rect = &Owner().AddBehaviour<RectTransform>();
    m_rect->SetPivot({0.0f, 0.0f});
    m_rect->SetSize({static_cast<float>(m_pixelWidth), static_cast<float>(m_pixelHeight)});
}

void Canvas::OnEnable() {
    // Erasing first keeps one entry per canvas and puts a re-enabled one last, which decides its
    // place among equal sort orders.
    std::erase(EnabledCanvases(), this);
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() { std::erase(EnabledCanvases(), this); }

void Canvas::SetPixelSize(int width, int height) {
    m_pixelWidth = std::max(width, 1);
    m_pixelHeight = std::max(height, 1);
    // Before Awake there is no rectangle yet; the stored size is applied there.
    if (m_rect != nullptr)
        m_rect->SetSize({static_cast<float>(m_pixelWidth), static_cast<float>(m_pixelHeight)});
}

std::vector<Canvas*> Canvas::AllByOrder() {
    std::vector<Canvas*> canvases = EnabledCanvases();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return canvases;
}

void Canvas::AddNodes(SceneObject& object, std::size_t parent, RectTransform* parentRect) {
    // An index is kept rather than a reference, because the recursive calls append to the list and
    // may move its storage.
    const std::size_t index = m_nodes.size();
    RectTransform* rect = object.GetBehaviour<RectTransform>();
    m_nodes.push_back({&object, rect, parentRect,
                       rect != nullptr ? object.GetBehaviours<Graphic>() : std::vector<Graphic*>(),
                       rect != nullptr ? object.GetBehaviour<ScrollStrip>() : nullptr, parent, 0});
    // An object without a rectangle is passed over: its children are anchored to the nearest
    // rectangle above.
    RectTransform* childrenParentRect = rect != nullptr ? rect : parentRect;
    for (SceneObject* child : object.Children()) AddNodes(*child, index, childrenParentRect);
    // One past the last descendant. A root with two leaf children gets end 3 and its first child
    // end 2, so setting i to `end` skips a whole subtree.
    m_nodes[index].end = m_nodes.size();
}

void Canvas::RefreshNodes() {
    const SceneObject& root = Owner().Root();
    const std::uint64_t version = Owner().TreeVersion();
    // The root is compared too, so moving under another root rebuilds the list even if the version
    // numbers match.
    if (&root == m_nodesRoot && version == m_nodesVersion) return;
    m_nodes.clear();
    AddNodes(Owner(), 0, m_rect != nullptr ? m_rect->ParentRect() : nullptr);
    m_nodesRoot = &root;
    m_nodesVersion = version;
    m_laidOutTree = 0;
}

void Canvas::Layout() {
    RefreshNodes();
    if (m_laidOutTree == m_nodesVersion && m_laidOutRects == RectTransform::LayoutVersion()) return;
    for (std::size_t i = 0; i < m_nodes.size();) {
        const Node& node = m_nodes[i];
        if (!node.object->ActiveInHierarchy()) {
            i = node.end;
            continue;
        }
        // Parents come before their children in the list, so the parent rectangle is already
        // settled here.
        if (node.rect != nullptr) node.rect->ApplyAnchorsIfNeeded(node.parentRect);
        ++i;
    }
    m_laidOutTree = m_nodesVersion;
    // Read again after the pass, so changes made by applying the anchors count as laid out.
    m_laidOutRects = RectTransform::LayoutVersion();
    ++m_layoutPasses;
}

void Canvas::ForEachGraphic(
    const std::function<void(Graphic&, const ScreenRect&, const ScreenRect*)>& visit) {
    Layout();
    // The clip each node hands its children: its own clip, narrowed by its rectangle on a strip.
    std::vector<std::optional<ScreenRect>> childClips(m_nodes.size());
    for (std::size_t i = 0; i < m_nodes.size();) {
        const Node& node = m_nodes[i];
        if (!node.object->ActiveInHierarchy()) {
            i = node.end;
            continue;
        }
        // Node 0 names itself as parent, so it starts without a clip; for the others the parent's
        // entry is already filled. `node` refers into the list, so `visit` must not cause a
        // rebuild.
        const std::optional<ScreenRect> clip = i == 0 ? std::nullopt : childClips[node.parent];
        std::optional<ScreenRect>& childClip = childClips[i];
        childClip = clip;
        if (node.rect != nullptr) {
            const ScreenRect rect = node.rect->Rect();
            for (Graphic* graphic : node.graphics) {
                if (graphic->IsActiveAndEnabled()) visit(*graphic, rect, clip ? &*clip : nullptr);
            }
            // Narrowed only for the children: the strip's own graphics were visited with the clip
            // it inherited.
            if (node.strip != nullptr && node.strip->IsActiveAndEnabled()) childClip = Intersect(clip, rect);
        }
        ++i;
    }
}

void Canvas::Draw(const RenderContext& context) {
    RenderDevice& device = context.device;
    ForEachGraphic([&device](Graphic& graphic, const ScreenRect& rect, const ScreenRect* clip) {
        // Set and cleared around each graphic, so one graphic's clip never carries over to the
        // next, which may have none.
        if (clip != nullptr) device.SetClip({clip->x, clip->y}, clip->width, clip->height);
        graphic.Draw(device, rect);
        if (clip != nullptr) device.ClearClip();
    });
}

}  // namespace engine
