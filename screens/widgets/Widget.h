#pragma once
// Widgets: behaviours driven by a WidgetsController, which initialises them before its first frame
// and updates them every frame. A widget outside every controller's list does nothing.
#include "engine/core/Behaviour.h"

namespace game {

class IWidget {
public:
    virtual ~IWidget() = default;
    virtual void WidgetInit() = 0;
    virtual void WidgetDisable() = 0;
    virtual void WidgetUpdate(float deltaTime) = 0;
};

// Each operation does nothing unless a widget needs it.
class Widget : public engine::Behaviour, public IWidget {
public:
    void WidgetInit() override {}
    void WidgetDisable() override {}
    void WidgetUpdate(float /*deltaTime*/) override {}
};

}  // namespace game
