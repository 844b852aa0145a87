/*
 * Turns a canvas object's subtree into an ordered series of visits to its graphics, each with its
 * rectangle and the clip in force. Layout, drawing and the event system's pointer lookup share one
 * recursive walk, so what is drawn last is also what the pointer meets first. OnEnable and
 * OnDisable keep the shared list from which AllByOrder makes its sorted copy.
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
    // Rectangles that do not meet give a size of 0: spans 0 to 10 and 20 to 30 make left 20, right
    // 10 and width 0.
    return ScreenRect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

template <typename Visit>
void Walk(SceneObject& object, std::optional<ScreenRect> clip, Visit& visit) {
    if (!object.ActiveInHierarchy()) return;
    RectTransform* rect = object.GetBehaviour<RectTransform>();
    // Done before the rectangle is read below, and for a parent before its children.
    if (rect != nullptr) rect->ApplyAnchorsIfNeeded();
    if (rect != nullptr) {
        for (Graphic* graphic : object.GetBehaviours<Graphic>()) {
            if (graphic->IsActiveAndEnabled()) visit(*graphic, rect->Rect(), clip ? &*clip : nullptr);
        }
    }
    // Narrowed after this object's own graphics were visited, so a strip clips its descendants but
    // not itself. The clip is passed by value, which leaves siblings unaffected.
    if (auto* strip = object.GetBehaviour<ScrollStrip>();
        strip != nullptr && rect != nullptr && strip->IsActiveAndEnabled()) {
        clip = Intersect(clip, rect->Rect());
    }
    // Children may be added by handlers while walking; go by index.
    for (std::size_t i = 0; i < object.ChildCount(); ++i) Walk(*object.Child(i), clip, visit);
}

}  // namespace

void Canvas::Awake() {
    m_rect = Owner().GetBehaviour<RectTransform>();
    if (m_rect == nullptr) m_rect = &Owner().AddBehaviour<RectTransform>();
    m_rect->SetPivot({0.0f, 0.0f});
    m_rect->SetSize({static_cast<float>(m_pixelWidth), static_cast<float>(m_pixelHeight)});
}

void Canvas::OnEnable() {
    // Erasing first prevents a double entry.
    std::erase(EnabledCanvases(), this);
    EnabledCanvases().push_back(this);
}

void Canvas::OnDisable() { std::erase(EnabledCanvases(), this); }

void Canvas::SetPixelSize(int width, int height) {
    m_pixelWidth = std::max(width, 1);
    m_pixelHeight = std::max(height, 1);
    // Before Awake there is no rectangle yet; Awake then applies the stored size.
    if (m_rect != nullptr)
        m_rect->SetSize({static_cast<float>(m_pixelWidth), static_cast<float>(m_pixelHeight)});
}

std::vector<Canvas*> Canvas::AllByOrder() {
    std::vector<Canvas*> canvases = EnabledCanvases();
    // A stable sort keeps canvases of equal order in the order they were enabled.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return canvases;
}

void Canvas::Layout() {
    auto ignore = [](Graphic&, const ScreenRect&, const ScreenRect*) {};
    Walk(Owner(), std::nullopt, ignore);
}

void Canvas::ForEachGraphic(
    const std::function<void(Graphic&, const ScreenRect&, const ScreenRect*)>& visit) {
    Walk(Owner(), std::nullopt, visit);
}

void Canvas::Draw(const RenderContext& context) {
    RenderDevice& device = context.device;
    ForEachGraphic([&device](Graphic& graphic, const ScreenRect& rect, const ScreenRect* clip) {
        // Set and cleared around each graphic, so a clip never carries over to the next one.
        if (clip != nullptr) device.SetClip({clip->x, clip->y}, clip->width, clip->height);
        graphic.Draw(device, rect);
        if (clip != nullptr) device.ClearClip();
    });
}

}  // namespace engine
