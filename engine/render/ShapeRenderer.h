#pragma once
// Sprites drawn as coloured shapes (or as an image file when one is given), centred on the object,
// sized in world units and following the object's scale and rotation.
#include <string>

#include "engine/render/Renderer2D.h"

namespace engine {

enum class Shape { Circle, Rectangle, RoundedRectangle, Image };

class ShapeRenderer : public Renderer2D {
public:
    explicit ShapeRenderer(Shape shape = Shape::Rectangle, Vec2 size = {1.0f, 1.0f},
                           Color colour = Color::White())
        : m_shape(shape), m_size(size) {
        SetColor(colour);
    }

    Shape GetShape() const { return m_shape; }
    void SetShape(Shape shape) { m_shape = shape; }
    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 size) { m_size = size; }
    // Image file for Shape::Image; without one (or when it cannot be read) a rectangle is drawn.
    const std::string& ImagePath() const { return m_imagePath; }
    void SetImagePath(std::string path) { m_imagePath = std::move(path); }

    void Draw(const RenderContext& context) override;

private:
    Shape m_shape;
    Vec2 m_size;
    std::string m_imagePath;
};

}  // namespace engine
