#pragma once
// An animation controller of named flags, set by identifier, that the scene's animation content
// follows through OnBoolChanged (a soldier's fallen look, a castle's collapse). Identifiers come from
// names through WeaponAnimator::StringToHash, computed once by the caller.
#include <cstdint>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/WiredEvent.h"

namespace game {

class FlagAnimator final : public engine::Behaviour {
public:
    // Raises OnBoolChanged only when the value changes.
    void SetBool(std::int32_t id, bool value);
    // False for a flag never set.
    bool GetBool(std::int32_t id) const;

    engine::WiredEvent<std::int32_t, bool>& OnBoolChanged() { return m_onBoolChanged; }

private:
    std::unordered_map<std::int32_t, bool> m_flags;
    engine::WiredEvent<std::int32_t, bool> m_onBoolChanged;
};

}  // namespace game
