#pragma once
// Timed routines: coroutines owned by a RoutineRunner (a behaviour owns one and stops it when it is
// disabled or destroyed). A routine starts when the runner starts it, runs synchronously up to its
// first wait, and may co_await every awaitable of Awaitables.h and any Task.
//
//   engine::Routine Blink(Light& light) {
//       for (;;) { light.Toggle(); co_await engine::WaitSeconds(0.5); }
//   }
//   RoutineHandle blink = m_routines.Start(Blink(m_light));
//
// A stopped routine is destroyed at once (its locals too) and never resumed, even when its wait
// falls due later; a routine that stops itself (or its runner) is destroyed at its next wait.
// An exception that escapes a routine is logged and ends that routine. Runners and their routines
// belong to the main thread.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace async::detail {
class RoutineSlot;
}

class Routine {
public:
    class promise_type {
    public:
        Routine get_return_object() noexcept {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;

        static constexpr bool kWakerOwnsFrame = false;
        static void ResumeFromWait(std::coroutine_handle<> handle);

    private:
        friend class async::detail::RoutineSlot;
        async::detail::RoutineSlot* m_slot = nullptr;
    };

    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    // A routine never started is simply destroyed.
    ~Routine();

private:
    friend class RoutineRunner;
    explicit Routine(std::coroutine_handle<promise_type> handle) noexcept : m_handle(handle) {}
    std::coroutine_handle<promise_type> m_handle;
};

// Names one started routine of one runner; empty by default.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool IsValid() const noexcept { return m_id != 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    friend class RoutineRunner;
    explicit RoutineHandle(std::uint64_t id) noexcept : m_id(id) {}
    std::uint64_t m_id = 0;
};

class RoutineRunner {
public:
    RoutineRunner() = default;
    // Stops every routine.
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs the routine up to its first wait; a routine that finishes at once is not counted.
    RoutineHandle Start(Routine routine);
    // Returns false when the handle names no running routine of this runner.
    bool Stop(RoutineHandle handle);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;

private:
    friend class async::detail::RoutineSlot;
    void Forget(const async::detail::RoutineSlot* slot) noexcept;

    std::vector<std::shared_ptr<async::detail::RoutineSlot>> m_slots;
    std::uint64_t m_nextId = 1;
};

}  // namespace engine
