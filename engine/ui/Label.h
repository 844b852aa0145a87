#pragma once
// A line of text in the default font, vertically centred in its rectangle. Not a raycast target
// unless made one.
#include <string>

#include "engine/render/RenderDevice.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Label : public Graphic {
public:
    explicit Label(std::string text = {}, int fontSize = 32, TextAlign align = TextAlign::Center)
        : Graphic(false), m_text(std::move(text)), m_fontSize(fontSize), m_align(align) {}

    const std::string& Text() const { return m_text; }
    void SetText(std::string text) { m_text = std::move(text); }
    int FontSize() const { return m_fontSize; }
    void SetFontSize(int size) { m_fontSize = size; }
    TextAlign Alignment() const { return m_align; }
    void SetAlignment(TextAlign align) { m_align = align; }

    // A soft dark copy drawn first, a little down and to the right, so that the line reads over a
    // busy background (the battlefield). Off unless set.
    bool HasShadow() const { return m_shadow; }
    void SetShadow(bool shadow) { m_shadow = shadow; }
    static constexpr Color kShadowColour{0.0f, 0.0f, 0.0f, 0.6f};

    // Drawn at its font size, or smaller (down to this size) when the line is wider than its rectangle.
    void Draw(RenderDevice& device, const ScreenRect& rect) override;
    static constexpr int kMinimumFittedSize = 10;

private:
    std::string m_text;
    int m_fontSize;
    TextAlign m_align;
    bool m_shadow = false;
};

}  // namespace engine
