#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

void DelayedCalls::Add(const Behaviour* owner, std::string name, double dueTime, double repeatSeconds,
                       std::function<void()> call) {
    m_entries.push_back(
        Entry{owner, std::move(name), dueTime, repeatSeconds, m_nextOrder++, std::move(call)});
}

void DelayedCalls::Cancel(const Behaviour* owner) {
    for (auto& entry : m_entries) {
        if (entry.owner == owner) entry.cancelled = true;
    }
}

void DelayedCalls::Cancel(const Behaviour* owner, std::string_view name) {
    for (auto& entry : m_entries) {
        if (entry.owner == owner && entry.name == name) entry.cancelled = true;
    }
}

bool DelayedCalls::Has(const Behaviour* owner) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == owner; });
}

bool DelayedCalls::Has(const Behaviour* owner, std::string_view name) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& e) { return !e.cancelled && e.owner == owner && e.name == name; });
}

std::size_t DelayedCalls::Count() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.cancelled; }));
}

void DelayedCalls::RunDue(double now) {
    // Pick the due entries first (by order number: entries added meanwhile are not among them), then
    // run them earliest first. Each is looked up again before it runs, since an earlier call may
    // cancel it.
    // Game time is a sum of frame deltas; the slack keeps a call due at 0.8 from slipping a frame
    // when eight frames of 0.1 add up to 0.7999999.
    constexpr double kSlack = 1e-9;
    std::vector<std::pair<double, std::uint64_t>> due;
    for (const auto& entry : m_entries) {
        if (!entry.cancelled && entry.dueTime <= now + kSlack) due.emplace_back(entry.dueTime, entry.order);
    }
    std::sort(due.begin(), due.end());
    ++m_running;
    for (const auto& [dueTime, order] : due) {
        auto it = std::find_if(m_entries.begin(), m_entries.end(),
                               [order = order](const Entry& e) { return e.order == order; });
        if (it == m_entries.end() || it->cancelled) continue;
        std::function<void()> call = it->call;
        if (it->repeatSeconds > 0.0) {
            it->dueTime += it->repeatSeconds;
            // A repeat that fell far behind (a long stall) resumes from now instead of firing in a burst.
            if (it->dueTime <= now) it->dueTime = now + it->repeatSeconds;
        } else {
            it->cancelled = true;
        }
        try {
            call();
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    --m_running;
    if (m_running == 0) std::erase_if(m_entries, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
