/*
 * Keeps its own typed variable and hands it to the base in WidgetInit, for the base's WidgetUpdate
 * to read.
 */
#pragma once
// Shows a text followed by a float variable.
#include <string>

#include "screens/widgets/ValueLabel.h"
#include "vocabulary/TypeVariable.h"

namespace game {

class FloatValueLabel final : public ValueLabel<float> {
public:
    FloatValueLabel(engine::Label* label, std::string msg, FloatVariable* variable)
        : ValueLabel(label, std::move(msg)), m_variable(variable) {}

    FloatVariable* Variable() const { return m_variable; }
    // The base keeps a separate pointer, so a variable set after WidgetInit is shown only once
    // WidgetInit runs again.
    void SetVariable(FloatVariable* variable) { m_variable = variable; }

    void WidgetInit() override { SetTypeVariable(m_variable); }

private:
    FloatVariable* m_variable;
};

}  // namespace game
