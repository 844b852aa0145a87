#pragma once
// Dynamic values: serialized values that designers put in data assets in place of a plain number or
// text. Each has a default; once linked (m_isDynamicValid) it yields the linked value instead.
// AGameConfigValue links to one cell of the current configuration and keeps the first value it
// reads for its lifetime; a failed read is not kept, so the next read tries again.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "modules/game_configuration/AConfigData.h"
#include "modules/game_configuration/ConfigVectors.h"
#include "modules/game_configuration/Duration.h"

namespace MirelModules::GameConfiguration {

template <typename T>
class ADynamicValue {
public:
    // Serialized fields, filled by the data asset (the editor tooling sets the link).
    T m_defaultValue{};
    std::string m_dynamicId;
    bool m_isDynamicValid = false;
    bool m_isDynamic = false;  // editor-side only

    ADynamicValue() = default;
    explicit ADynamicValue(T defaultValue) : m_defaultValue(std::move(defaultValue)) {}
    virtual ~ADynamicValue() = default;

    virtual bool TryGetValue(const std::string& dynamicId, T& value) = 0;

    // The linked value when the link is valid and its lookup succeeds, else the default. A value
    // whose link is off never touches the configuration.
    T Value() {
        if (m_isDynamicValid) {
            T linked{};
            if (TryGetValue(m_dynamicId, linked)) return linked;
        }
        return m_defaultValue;
    }
    operator T() { return Value(); }  // NOLINT: a dynamic value reads as its value
};

template <typename T>
class AGameConfigValue : public ADynamicValue<T> {
public:
    // Serialized, hidden from designers: the linked cell.
    std::string m_tab;
    std::string m_id;
    std::string m_field;

    AGameConfigValue() = default;
    explicit AGameConfigValue(T defaultValue) : ADynamicValue<T>(std::move(defaultValue)) {}

    // Links the value to a cell, as the editor tooling does.
    void Link(std::string tab, std::string id, std::string field) {
        m_tab = std::move(tab);
        m_id = std::move(id);
        m_field = std::move(field);
        this->m_isDynamicValid = true;
    }

    bool HasCachedValue() const { return m_hasValue; }

    // The dynamic id is not used: the cell is named by m_tab, m_id and m_field.
    bool TryGetValue(const std::string& /*dynamicId*/, T& value) override {
        if (m_hasValue) {
            value = m_value;
            return true;
        }
        if (AConfigData::TryGetValue(m_tab, m_id, m_field, m_value)) {
            m_hasValue = true;
            value = m_value;
            return true;
        }
        value = T{};
        return false;
    }

private:
    T m_value{};
    bool m_hasValue = false;
};

// One class per value type, each only fixing T.
#define MIREL_GAME_CONFIG_VALUE(Name, Type)                               \
    class Name final : public AGameConfigValue<Type> {                    \
    public:                                                               \
        using AGameConfigValue<Type>::AGameConfigValue;                   \
    };                                                                    \
    class Name##List final : public AGameConfigValue<std::vector<Type>> { \
    public:                                                               \
        using AGameConfigValue<std::vector<Type>>::AGameConfigValue;      \
    };

MIREL_GAME_CONFIG_VALUE(GameConfigBool, bool)
MIREL_GAME_CONFIG_VALUE(GameConfigInt, std::int32_t)
MIREL_GAME_CONFIG_VALUE(GameConfigLong, std::int64_t)
MIREL_GAME_CONFIG_VALUE(GameConfigFloat, float)
MIREL_GAME_CONFIG_VALUE(GameConfigDouble, double)
MIREL_GAME_CONFIG_VALUE(GameConfigString, std::string)
MIREL_GAME_CONFIG_VALUE(GameConfigDuration, Duration)
MIREL_GAME_CONFIG_VALUE(GameConfigVector2, Vector2)
MIREL_GAME_CONFIG_VALUE(GameConfigVector3, Vector3)
MIREL_GAME_CONFIG_VALUE(GameConfigVector4, Vector4)

#undef MIREL_GAME_CONFIG_VALUE

}  // namespace MirelModules::GameConfiguration
