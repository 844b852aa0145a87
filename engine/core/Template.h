#pragma once
// A template: a named recipe that builds an object subtree (the objects, their behaviours and fields,
// the local placement of the root). Scene::Instantiate makes a new root object with the template's
// name and hands it to the recipe; the recipe adds behaviours and children to it.
//
//   Template soldier("Soldier", [](SceneObject& root) {
//       root.SetLocalScale({0.5f, 0.5f, 1.0f});
//       root.AddBehaviour<SoldierComponent>().SetSpeed(2.0f);
//       root.CreateChild("Shadow").AddBehaviour<ShapeRenderer>();
//   });
#include <functional>
#include <string>
#include <utility>

namespace engine {

class SceneObject;

class Template {
public:
    using Recipe = std::function<void(SceneObject& root)>;

    Template() = default;
    Template(std::string name, Recipe recipe) : m_name(std::move(name)), m_recipe(std::move(recipe)) {}

    const std::string& Name() const { return m_name; }
    // An empty template (no recipe) stands for "no template set"; instantiating it is refused.
    bool IsEmpty() const { return !m_recipe; }
    explicit operator bool() const { return !IsEmpty(); }
    void Build(SceneObject& root) const { m_recipe(root); }

private:
    std::string m_name;
    Recipe m_recipe;
};

}  // namespace engine
