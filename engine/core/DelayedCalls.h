#pragma once
// Delayed calls of the scene: a callable that runs once game time reaches its due time, optionally
// repeating. The scene runs the due ones once a frame; a call belongs to a behaviour (dropped with it)
// or to nobody.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Behaviour;

class DelayedCalls {
public:
    // repeatSeconds <= 0: once.
    void Add(const Behaviour* owner, std::string name, double dueTime, double repeatSeconds,
             std::function<void()> call);
    // Cancels the owner's calls; with a name, only those of that name.
    void Cancel(const Behaviour* owner);
    void Cancel(const Behaviour* owner, std::string_view name);
    bool Has(const Behaviour* owner) const;
    bool Has(const Behaviour* owner, std::string_view name) const;
    // Runs the calls due at `now`, earliest due first (ties in the order they were added). Calls added
    // while running wait for the next pass.
    void RunDue(double now);
    std::size_t Count() const;

private:
    struct Entry {
        const Behaviour* owner;
        std::string name;
        double dueTime;
        double repeatSeconds;
        std::uint64_t order;
        std::function<void()> call;
        bool cancelled = false;
    };
    std::vector<Entry> m_entries;
    std::uint64_t m_nextOrder = 0;
    int m_running = 0;
};

}  // namespace engine
