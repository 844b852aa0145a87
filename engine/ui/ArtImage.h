#pragma once
// A drawing from the art library stretched into its rectangle and tinted by its colour; it loads
// the drawing when made (ArtLoadError naming a missing or broken file).
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

class SvgDrawing;

class ArtImage : public Graphic {
public:
    explicit ArtImage(std::string_view art, bool raycastTarget = true);
    void SetArt(std::string_view art);
    // The resource name the drawing was loaded by.
    const std::string& ArtName() const { return m_name; }

    void Draw(RenderDevice& device, const ScreenRect& rect) override;

private:
    std::string m_name;
    std::shared_ptr<const SvgDrawing> m_art;
};

}  // namespace engine
