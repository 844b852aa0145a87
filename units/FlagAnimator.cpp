/*
 * Keeps the flags in a map where a missing entry reads as false, so listeners hear only of changes
 * that GetBool would show.
 */
#include "units/FlagAnimator.h"

namespace game {

void FlagAnimator::SetBool(std::int32_t id, bool value) {
    auto [entry, added] = m_flags.try_emplace(id, value);
    if (!added) {
        if (entry->second == value) return;
        entry->second = value;
    } else if (!value) {
        // A first false is stored but changes nothing that could be read, so no event follows.
        return;
    }
    m_onBoolChanged.Invoke(id, value);
}

bool FlagAnimator::GetBool(std::int32_t id) const {
    auto found = m_flags.find(id);
    return found != m_flags.end() && found->second;
}

}  // namespace game
