#include "engine/async/MainThread.h"

#include <atomic>
#include <thread>

#include "engine/async/detail/SchedulerCore.h"

namespace engine {

namespace {
// Initialised before main() runs, so on the thread that started the program.
std::atomic<std::thread::id> s_mainThread{std::this_thread::get_id()};
}  // namespace

void MainThread::Post(std::function<void()> work) {
    auto& core = async::detail::SchedulerCore::Instance();
    std::lock_guard lock(core.mutex);
    core.posted.push_back(std::move(work));
}

bool MainThread::IsCurrent() {
    return s_mainThread.load(std::memory_order_acquire) == std::this_thread::get_id();
}

void MainThread::BindToCurrentThread() {
    s_mainThread.store(std::this_thread::get_id(), std::memory_order_release);
}

}  // namespace engine
