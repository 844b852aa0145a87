#pragma once
// Typed variables: app-lifetime data assets holding one value each, shared between scenes.
// They keep their value across scene loads and are never saved, so every app start begins with
// the authored value. There is no change notification; readers poll.
#include <stdexcept>
#include <string>
#include <utility>

namespace engine {
class Template;
}

namespace game {

template <typename T>
class ITypeVariable {
public:
    virtual ~ITypeVariable() = default;
    virtual T GetValue() const = 0;
    virtual void SetValue(T val) = 0;
};

template <typename T>
class TypeVariable : public ITypeVariable<T> {
public:
    TypeVariable() = default;
    explicit TypeVariable(T authored) : m_value(std::move(authored)) {}

    const T& Value() const { return m_value; }
    void SetValue(T val) override { m_value = std::move(val); }
    T GetValue() const override { return m_value; }

protected:
    T m_value{};
};

class BoolVariable final : public TypeVariable<bool> {
public:
    using TypeVariable::TypeVariable;
};
class IntVariable final : public TypeVariable<int> {
public:
    using TypeVariable::TypeVariable;
};
class FloatVariable final : public TypeVariable<float> {
public:
    using TypeVariable::TypeVariable;
};
class StringVariable final : public TypeVariable<std::string> {
public:
    using TypeVariable::TypeVariable;
};
class TemplateVariable final : public TypeVariable<const engine::Template*> {
public:
    using TypeVariable::TypeVariable;
};

// Either a constant or a variable, chosen by the author. Writing always goes to the variable,
// so the constant cannot be changed through Value.
template <typename T>
class TypeReference {
public:
    TypeReference() = default;
    explicit TypeReference(TypeVariable<T>* variable) : m_variable(variable) {}
    TypeReference(bool useConstant, T constantValue, TypeVariable<T>* variable = nullptr)
        : m_useConstant(useConstant), m_constantValue(std::move(constantValue)), m_variable(variable) {}

    bool UseConstant() const { return m_useConstant; }
    const T& ConstantValue() const { return m_constantValue; }
    TypeVariable<T>* Variable() const { return m_variable; }
    void SetVariable(TypeVariable<T>* variable) { m_variable = variable; }

    // Reading or writing through a reference without a variable is an authoring fault; it throws
    // rather than dereferencing nothing.
    T Value() const { return m_useConstant ? m_constantValue : RequireVariable().GetValue(); }
    void SetValue(T val) { RequireVariable().SetValue(std::move(val)); }

private:
    TypeVariable<T>& RequireVariable() const;

    bool m_useConstant = false;
    T m_constantValue{};
    TypeVariable<T>* m_variable = nullptr;
};

}  // namespace game

template <typename T>
game::TypeVariable<T>& game::TypeReference<T>::RequireVariable() const {
    if (m_variable == nullptr) {
        throw std::logic_error("TypeReference has no variable");
    }
    return *m_variable;
}
