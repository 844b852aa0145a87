#pragma once
// The weapon's animation controller: receives triggers by identifier and hands them to the scene's
// animation content wired to OnTrigger (a recoil, a swing). Identifiers come from names through
// StringToHash, computed once by the caller.
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/WiredEvent.h"

namespace game {

class WeaponAnimator final : public engine::Behaviour {
public:
    // A stable identifier for a trigger name (FNV-1a).
    static std::int32_t StringToHash(std::string_view name);

    void SetTrigger(std::int32_t id);

    engine::WiredEvent<std::int32_t>& OnTrigger() { return m_onTrigger; }
    // How often a trigger was received, and the one received last.
    std::size_t CountOf(std::int32_t id) const;
    std::optional<std::int32_t> LastTrigger() const { return m_lastTrigger; }

private:
    engine::WiredEvent<std::int32_t> m_onTrigger;
    std::unordered_map<std::int32_t, std::size_t> m_counts;
    std::optional<std::int32_t> m_lastTrigger;
};

}  // namespace game
