#pragma once
// Shows a text followed by an integer variable (the level number, for one).
#include <cstdint>
#include <string>

#include "screens/widgets/ValueLabel.h"
#include "vocabulary/TypeVariable.h"

namespace game {

class IntValueLabel final : public ValueLabel<std::int32_t> {
public:
    IntValueLabel(engine::Label* label, std::string msg, IntVariable* variable)
        : ValueLabel(label, std::move(msg)), m_variable(variable) {}

    IntVariable* Variable() const { return m_variable; }
    void SetVariable(IntVariable* variable) { m_variable = variable; }

    void WidgetInit() override { SetTypeVariable(m_variable); }

private:
    IntVariable* m_variable;
};

}  // namespace game
