#include "engine/async/Routine.h"

#include <algorithm>

#include "engine/platform/Log.h"

namespace engine {

namespace async::detail {

// One started routine: owns its frame while it lives. A routine asked to stop while it is running
// (it stopped itself or its runner) is destroyed when it next suspends.
class RoutineSlot : public std::enable_shared_from_this<RoutineSlot> {
public:
    using Handle = std::coroutine_handle<Routine::promise_type>;

    RoutineSlot(Handle handle, RoutineRunner* runner, std::uint64_t id) noexcept
        : m_handle(handle), m_runner(runner), m_id(id) {
        m_handle.promise().m_slot = this;
    }
    ~RoutineSlot() {
        if (m_handle) m_handle.destroy();
    }
    RoutineSlot(const RoutineSlot&) = delete;
    RoutineSlot& operator=(const RoutineSlot&) = delete;

    std::uint64_t Id() const noexcept { return m_id; }
    void DetachRunner() noexcept { m_runner = nullptr; }

    void Resume() {
        auto keepAlive = shared_from_this();
        if (!m_handle) return;
        m_running = true;
        m_handle.resume();
        m_running = false;
        if (m_handle.done() || m_stopRequested) Finish();
    }

    void Stop() {
        if (m_running) {
            m_stopRequested = true;
        } else if (m_handle) {
            Finish();
        }
    }

private:
    void Finish() {
        auto keepAlive = shared_from_this();
        // Destroying the frame detaches its pending wait, so the scheduler never resumes it.
        std::exchange(m_handle, {}).destroy();
        if (m_runner) std::exchange(m_runner, nullptr)->Forget(this);
    }

    Handle m_handle;
    RoutineRunner* m_runner;
    std::uint64_t m_id;
    bool m_running = false;
    bool m_stopRequested = false;
};

}  // namespace async::detail

void Routine::promise_type::unhandled_exception() noexcept { Log::Exception(std::current_exception()); }

void Routine::promise_type::ResumeFromWait(std::coroutine_handle<> handle) {
    auto routine = std::coroutine_handle<promise_type>::from_address(handle.address());
    // The slot outlives the frame, and a destroyed frame is never resumed.
    routine.promise().m_slot->Resume();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (m_handle) m_handle.destroy();
        m_handle = std::exchange(other.m_handle, {});
    }
    return *this;
}

Routine::~Routine() {
    if (m_handle) m_handle.destroy();
}

RoutineRunner::~RoutineRunner() { StopAll(); }

RoutineHandle RoutineRunner::Start(Routine routine) {
    if (!routine.m_handle) throw std::invalid_argument("The routine was already started or moved from.");
    const std::uint64_t id = m_nextId++;
    auto slot = std::make_shared<async::detail::RoutineSlot>(std::exchange(routine.m_handle, {}), this, id);
    m_slots.push_back(slot);
    slot->Resume();
    return RoutineHandle(id);
}

bool RoutineRunner::Stop(RoutineHandle handle) {
    auto it = std::find_if(m_slots.begin(), m_slots.end(),
                           [&](const auto& slot) { return slot->Id() == handle.m_id; });
    if (it == m_slots.end()) return false;
    auto slot = *it;
    m_slots.erase(it);
    slot->DetachRunner();
    slot->Stop();
    return true;
}

void RoutineRunner::StopAll() {
    // Stopping runs the routines' destructors, which may start or stop routines of this runner.
    auto slots = std::move(m_slots);
    m_slots.clear();
    for (auto& slot : slots) {
        slot->DetachRunner();
        slot->Stop();
    }
}

bool RoutineRunner::IsRunning(RoutineHandle handle) const {
    return std::any_of(m_slots.begin(), m_slots.end(),
                       [&](const auto& slot) { return slot->Id() == handle.m_id; });
}

std::size_t RoutineRunner::Count() const { return m_slots.size(); }

void RoutineRunner::Forget(const async::detail::RoutineSlot* slot) noexcept {
    auto it = std::find_if(m_slots.begin(), m_slots.end(), [&](const auto& s) { return s.get() == slot; });
    if (it != m_slots.end()) m_slots.erase(it);
}

}  // namespace engine
