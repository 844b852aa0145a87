#pragma once
// A widget that writes a fixed text followed by a variable's value into a text label, every frame
// (there is no change detection: the variables have no change notification).
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "screens/widgets/ValueText.h"
#include "screens/widgets/Widget.h"
#include "vocabulary/TypeVariable.h"

namespace game {

template <typename T>
class ValueLabel : public Widget {
public:
    engine::Label* Label() const { return m_label.Get(); }
    void SetLabel(engine::Label* label) { m_label = label; }
    const std::string& Msg() const { return m_msg; }
    void SetMsg(std::string msg) { m_msg = std::move(msg); }
    ITypeVariable<T>* TypeVariable() const { return m_typeVariable; }
    void SetTypeVariable(ITypeVariable<T>* variable) { m_typeVariable = variable; }

    // Throws std::logic_error when the label or the value's source is missing (an authoring fault:
    // every value label needs both, and its source is set by WidgetInit).
    void WidgetUpdate(float /*deltaTime*/) override {
        if (!m_label || m_typeVariable == nullptr) {
            throw std::logic_error(
                "Value label on '" + Owner().Name() + "' has no " +
                (m_label ? "variable (is it listed in a WidgetsController?)" : "text label"));
        }
        m_label->SetText(m_msg + ValueText(m_typeVariable->GetValue()));
    }

protected:
    ValueLabel(engine::Label* label, std::string msg) : m_label(label), m_msg(std::move(msg)) {}

private:
    engine::Ref<engine::Label> m_label;
    std::string m_msg;
    ITypeVariable<T>* m_typeVariable = nullptr;
};

}  // namespace game
