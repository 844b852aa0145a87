#include "screens/widgets/WidgetsController.h"

#include <exception>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace game {

WidgetsController* WidgetsController::s_instance = nullptr;

WidgetsController::WidgetsController(std::vector<engine::Ref<Widget>> widgets)
    : m_widgets(std::move(widgets)) {
    s_instance = this;
}

WidgetsController::~WidgetsController() {
    // A later controller may have replaced this one already; only clear our own entry.
    if (s_instance == this) s_instance = nullptr;
}

void WidgetsController::Start() {
    // By index: a widget's init may change the list.
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        if (Widget* widget = m_widgets[i].Get()) widget->WidgetInit();
    }
}

void WidgetsController::Update() {
    const float deltaTime = static_cast<float>(engine::Time::Current().DeltaTime());
    for (std::size_t i = 0; i < m_widgets.size(); ++i) {
        Widget* widget = m_widgets[i].Get();
        if (widget == nullptr || m_broken.count(widget) != 0) continue;
        try {
            widget->WidgetUpdate(deltaTime);
        } catch (const std::exception& error) {
            // One broken widget must not freeze the others, nor fill the log frame after frame.
            m_broken.insert(widget);
            engine::Log::Error("Widget on '" + widget->Owner().Name() + "' stopped: " + error.what());
        }
    }
}

}  // namespace game
