// A page without threads runs a worker's work on the main thread, from a timer of the browser's
// event loop, or at Join if that comes first.
#include "engine/platform/Worker.h"

#include <emscripten.h>

#include <utility>

namespace engine {

namespace {

// One started piece of work; the timer holds it too, so it outlives a worker destroyed first.
struct Pending {
    std::function<void()> work;
    void RunOnce() {
        if (auto run = std::exchange(work, nullptr)) run();
    }
};

void RunFromTimer(void* pending) {
    auto* held = static_cast<std::shared_ptr<Pending>*>(pending);
    (*held)->RunOnce();
    delete held;
}

}  // namespace

struct Worker::State {
    std::shared_ptr<Pending> pending;
};

Worker::Worker() : m_state(std::make_unique<State>()) {}

Worker::~Worker() { Join(); }

void Worker::Start(const char*, std::function<void()> work) {
    Join();
    m_state->pending = std::make_shared<Pending>(Pending{std::move(work)});
    emscripten_async_call(RunFromTimer, new std::shared_ptr<Pending>(m_state->pending), 0);
}

void Worker::Join() {
    if (m_state->pending) std::exchange(m_state->pending, nullptr)->RunOnce();
}

}  // namespace engine
