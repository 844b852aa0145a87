#include "app/GameAssets.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ShapeRenderer.h"
#include "units/SoldierComponent.h"

namespace game {

namespace {

constexpr engine::Color kBlue{0.20f, 0.42f, 0.90f, 1.0f};
constexpr engine::Color kRed{0.88f, 0.22f, 0.20f, 1.0f};

engine::Template Obstacle(const char* name, engine::Shape shape, engine::Vec2 size, engine::Color colour) {
    return engine::Template(name, [=](engine::SceneObject& root) {
        root.AddBehaviour<engine::ShapeRenderer>(shape, size, colour).SetOrderInLayer(1);
    });
}

// A formation: soldiers at offsets from the formation root, which stands at the spawn root.
engine::Template Formation(const char* name, const Soldier* soldier, engine::Color colour,
                           std::vector<engine::Vec2> offsets) {
    return engine::Template(name, [=](engine::SceneObject& root) {
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            auto& unit = root.CreateChild("Soldier" + std::to_string(i));
            unit.SetLocalPosition({offsets[i].x, offsets[i].y, 0.0f});
            unit.AddBehaviour<engine::ShapeRenderer>(engine::Shape::Circle, engine::Vec2{0.45f, 0.45f}, colour)
                .SetOrderInLayer(2);
            unit.AddBehaviour<SoldierComponent>(soldier);
        }
    });
}

std::vector<engine::Vec2> Line() { return {{-1.2f, 0}, {-0.6f, 0}, {0, 0}, {0.6f, 0}, {1.2f, 0}}; }
std::vector<engine::Vec2> Wedge() { return {{0, 0.6f}, {-0.6f, 0}, {0.6f, 0}, {-1.2f, -0.6f}, {1.2f, -0.6f}}; }
std::vector<engine::Vec2> Block() { return {{-0.6f, 0.3f}, {0, 0.3f}, {0.6f, 0.3f}, {-0.3f, -0.3f}, {0.3f, -0.3f}}; }

std::vector<engine::Vec2> Mirrored(std::vector<engine::Vec2> offsets) {
    for (auto& offset : offsets) offset.y = -offset.y;
    return offsets;
}

}  // namespace

GameAssets::GameAssets() : bots("Sir Grumble\nLady Ashfield\nThe Iron Baron\nCaptain Mossbeard\nOld Widget") {
    obstacles = {
        Obstacle("Rock", engine::Shape::Circle, {0.9f, 0.9f}, {0.50f, 0.50f, 0.52f, 1.0f}),
        Obstacle("Tree", engine::Shape::Circle, {1.1f, 1.1f}, {0.10f, 0.32f, 0.12f, 1.0f}),
        Obstacle("Crates", engine::Shape::Rectangle, {0.9f, 0.7f}, {0.55f, 0.38f, 0.20f, 1.0f}),
    };
    formationsBlue = {
        Formation("BlueLine", &soldierBlue, kBlue, Line()),
        Formation("BlueWedge", &soldierBlue, kBlue, Wedge()),
        Formation("BlueBlock", &soldierBlue, kBlue, Block()),
    };
    // Red formations face down the field.
    formationsRed = {
        Formation("RedLine", &soldierRed, kRed, Mirrored(Line())),
        Formation("RedWedge", &soldierRed, kRed, Mirrored(Wedge())),
        Formation("RedBlock", &soldierRed, kRed, Mirrored(Block())),
    };
}

std::vector<const engine::Template*> GameAssets::Pointers(const std::vector<engine::Template>& templates) {
    std::vector<const engine::Template*> pointers;
    for (const auto& t : templates) pointers.push_back(&t);
    return pointers;
}

}  // namespace game
