/*
 * Counts native contacts per collider pair, so that only the first reports a begin. A pair whose
 * count drops to zero stays in the map and is queued; StepEnded erases it if the count is still
 * zero by then.
 */
#include "engine/physics/detail/TouchingPairs.h"

#include <utility>

namespace engine::detail {

std::size_t TouchingPairs::KeyHash::operator()(const Key& key) const noexcept {
    const std::uint64_t mixed = static_cast<std::uint64_t>(key.low) * 0x9E3779B97F4A7C15ull ^
                                (static_cast<std::uint64_t>(key.high) + 0x632BE59BD9B4E019ull);
    return static_cast<std::size_t>(mixed ^ (mixed >> 29));
}

TouchingPairs::Key TouchingPairs::KeyOf(const Collider2D* a, const Collider2D* b) {
    auto low = reinterpret_cast<std::uintptr_t>(a);
    auto high = reinterpret_cast<std::uintptr_t>(b);
    // Ordering the addresses makes (a, b) and (b, a) the same key.
    if (high < low) std::swap(low, high);
    return {low, high};
}

bool TouchingPairs::Begin(const Collider2D* a, const Collider2D* b) {
    const auto [at, added] = m_contacts.try_emplace(KeyOf(a, b), 0);
    ++at->second;
    return added;
}

void TouchingPairs::End(const Collider2D* a, const Collider2D* b) {
    const auto at = m_contacts.find(KeyOf(a, b));
    if (at == m_contacts.end() || at->second <= 0) return;
    if (--at->second == 0) (m_inStep ? m_ended : m_endedBetweenSteps).push_back(at->first);
}

void TouchingPairs::StepEnded() {
    for (const Key& key : m_ended) {
        const auto at = m_contacts.find(key);
        if (at != m_contacts.end() && at->second == 0) m_contacts.erase(at);
    }
    m_ended.clear();
    // A pair queued between steps moves to m_ended at the end of the next step and is checked one
    // step later.
    m_ended.swap(m_endedBetweenSteps);
    m_inStep = false;
}

void TouchingPairs::Forget(const Collider2D* collider) {
    const auto id = reinterpret_cast<std::uintptr_t>(collider);
    // Keys still queued may stay: StepEnded skips those it cannot find.
    std::erase_if(m_contacts,
                  [id](const auto& entry) { return entry.first.low == id || entry.first.high == id; });
}

}  // namespace engine::detail
