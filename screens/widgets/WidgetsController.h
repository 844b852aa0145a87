#pragma once
// Drives the widgets listed with it: WidgetInit on each before its first frame, then WidgetUpdate
// with the frame time every frame, both in list order. Widgets that have been destroyed are skipped.
// A widget whose update throws is logged once and left out from then on; the others go on.
#include <unordered_set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "screens/widgets/Widget.h"

namespace game {

class WidgetsController final : public engine::Behaviour {
public:
    explicit WidgetsController(std::vector<engine::Ref<Widget>> widgets = {});
    ~WidgetsController() override;

    // The most recently created controller still alive; nullptr when there is none.
    static WidgetsController* Instance() { return s_instance; }

    const std::vector<engine::Ref<Widget>>& Widgets() const { return m_widgets; }
    void SetWidgets(std::vector<engine::Ref<Widget>> widgets) { m_widgets = std::move(widgets); }

    void Start() override;
    void Update() override;

private:
    static WidgetsController* s_instance;
    std::vector<engine::Ref<Widget>> m_widgets;
    std::unordered_set<const Widget*> m_broken;
};

}  // namespace game
