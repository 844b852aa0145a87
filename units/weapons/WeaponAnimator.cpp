/*
 * Hashes trigger names to identifiers, and keeps a tally of received triggers.
 */
#include "units/weapons/WeaponAnimator.h"

namespace game {

std::int32_t WeaponAnimator::StringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<std::int32_t>(hash);
}

void WeaponAnimator::SetTrigger(std::int32_t id) {
    // Updated before the listeners run, so one that asks CountOf or LastTrigger already sees this
    // trigger.
    ++m_counts[id];
    m_lastTrigger = id;
    m_onTrigger.Invoke(id);
}

std::size_t WeaponAnimator::CountOf(std::int32_t id) const {
    auto found = m_counts.find(id);
    return found == m_counts.end() ? 0 : found->second;
}

}  // namespace game
