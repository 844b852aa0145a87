#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Image::Draw(RenderDevice& device, const ScreenRect& rect) {
    const Rgba8 colour = ToRgba8(GetColor());
    if (!m_imagePath.empty()) {
        device.DrawImage(m_imagePath, {rect.x, rect.y}, rect.width, rect.height, colour);
        return;
    }
    if (colour.a == 0) return;
    device.FillRect({rect.x, rect.y}, rect.width, rect.height, colour);
}

void Label::Draw(RenderDevice& device, const ScreenRect& rect) {
    if (m_text.empty()) return;
    const Vec3 scale = Owner().LossyScale();
    int size = static_cast<int>(static_cast<float>(m_fontSize) * std::abs(scale.y) + 0.5f);
    if (size <= 0) return;
    ScreenPoint extent = device.MeasureText(m_text, size);
    // A line wider than its rectangle is drawn smaller until it fits, rather than spilling over its
    // panel: a message's length depends on the numbers in it.
    if (extent.x > rect.width && rect.width > 0.0f) {
        size =
            std::max(kMinimumFittedSize, static_cast<int>(static_cast<float>(size) * rect.width / extent.x));
        extent = device.MeasureText(m_text, size);
        while (extent.x > rect.width && size > kMinimumFittedSize)
            extent = device.MeasureText(m_text, --size);
    }
    float x = rect.x;
    if (m_align == TextAlign::Center) x = rect.x + rect.width * 0.5f;
    if (m_align == TextAlign::Right) x = rect.x + rect.width;
    const ScreenPoint at{x, rect.y + (rect.height - extent.y) * 0.5f};
    const Color colour = GetColor();
    if (m_shadow && colour.a > 0.0f) {
        // One pixel in sixteen of the type's size, at least one: a shadow that scales with the text.
        const float offset = std::max(1.0f, static_cast<float>(size) / 16.0f);
        Color shadow = kShadowColour;
        shadow.a *= colour.a;
        device.DrawText(m_text, {at.x + offset, at.y + offset}, size, ToRgba8(shadow), m_align);
    }
    device.DrawText(m_text, at, size, ToRgba8(colour), m_align);
}

}  // namespace engine
