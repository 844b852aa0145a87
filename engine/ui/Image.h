#pragma once
// A filled rectangle in a colour, or an image file tinted by it.
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    explicit Image(Color colour = Color::White(), std::string imagePath = {})
        : m_imagePath(std::move(imagePath)) {
        SetColor(colour);
    }
    const std::string& ImagePath() const { return m_imagePath; }
    void SetImagePath(std::string path) { m_imagePath = std::move(path); }

    void Draw(RenderDevice& device, const ScreenRect& rect) override;

private:
    std::string m_imagePath;
};

}  // namespace engine
