#pragma once
// How a suspended coroutine gets woken: one Resumer per suspension, shared by whatever will wake it
// (the scheduler, a task's continuation list, the main-thread queue).
//
// Ownership: a Task coroutine frame is owned by its Resumer while it waits, so a wait that can never
// end (its source was dropped) frees the frame instead of leaking it. A Routine frame is owned by its
// RoutineRunner; its Resumer only points at it, and the awaiter detaches the Resumer when the runner
// destroys the frame, so a stopped routine is never resumed.
#include <atomic>
#include <coroutine>
#include <exception>
#include <memory>

namespace engine::async::detail {

class Resumer {
public:
    using ResumeFn = void (*)(std::coroutine_handle<>);

    Resumer(std::coroutine_handle<> handle, ResumeFn resume, bool ownsFrame) noexcept
        : m_handle(handle), m_resume(resume), m_ownsFrame(ownsFrame) {}
    ~Resumer();
    Resumer(const Resumer&) = delete;
    Resumer& operator=(const Resumer&) = delete;

    // Resumes the coroutine unless it was already resumed or detached. Main thread only.
    void Resume();
    // The frame is going away (or resuming another way): never touch it again.
    void Detach() noexcept { m_finished.store(true, std::memory_order_release); }
    bool IsLive() const noexcept { return !m_finished.load(std::memory_order_acquire); }

    // A failure of the wait itself, rethrown inside the coroutine when it resumes.
    void SetError(std::exception_ptr error) noexcept { m_error = std::move(error); }
    void RethrowIfError() const {
        if (m_error) std::rethrow_exception(m_error);
    }

private:
    std::coroutine_handle<> m_handle;
    ResumeFn m_resume;
    bool m_ownsFrame;
    std::atomic<bool> m_finished{false};
    std::exception_ptr m_error;
};

// Promise types opt in with `static constexpr bool kWakerOwnsFrame` and
// `static void ResumeFromWait(std::coroutine_handle<>)`; other coroutines are resumed plainly.
template <typename Promise>
std::shared_ptr<Resumer> MakeResumer(std::coroutine_handle<Promise> handle) {
    if constexpr (requires {
                      Promise::kWakerOwnsFrame;
                      Promise::ResumeFromWait(std::coroutine_handle<>{});
                  }) {
        return std::make_shared<Resumer>(handle, &Promise::ResumeFromWait, Promise::kWakerOwnsFrame);
    } else {
        return std::make_shared<Resumer>(
            handle, [](std::coroutine_handle<> h) { h.resume(); }, false);
    }
}

// Resumes at once on the main thread, otherwise posts the resumption to the main-thread queue.
void ResumeOnMainThread(std::shared_ptr<Resumer> resumer);

// Base of every awaiter that suspends through a Resumer: when the waiting coroutine is destroyed
// while suspended (a stopped routine), the awaiter dies with the frame and detaches its Resumer.
class ResumerLink {
public:
    ResumerLink() = default;
    ResumerLink(const ResumerLink&) noexcept {}
    ResumerLink& operator=(const ResumerLink&) noexcept { return *this; }
    ~ResumerLink() { Unlink(); }

protected:
    // Returns the Resumer of this suspension and remembers it for the destructor.
    template <typename Promise>
    std::shared_ptr<Resumer> Link(std::coroutine_handle<Promise> handle) {
        Unlink();
        auto resumer = MakeResumer(handle);
        m_resumer = resumer;
        return resumer;
    }
    std::shared_ptr<Resumer> Linked() const { return m_resumer.lock(); }
    void Unlink() noexcept {
        if (auto resumer = m_resumer.lock()) resumer->Detach();
        m_resumer.reset();
    }

private:
    std::weak_ptr<Resumer> m_resumer;
};

}  // namespace engine::async::detail
