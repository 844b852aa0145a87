/*
 * Runs one function at a time on a named thread, and joins the previous thread before a new start
 * and on destruction.
 */
#include "engine/platform/Worker.h"

#include <thread>

#include "engine/platform/internal/ThreadName.h"

namespace engine {

struct Worker::State {
    std::thread thread;
};

Worker::Worker() : m_state(std::make_unique<State>()) {}

Worker::~Worker() { Join(); }

void Worker::Start(const char* name, std::function<void()> work) {
    // Assigning to a std::thread that is still joinable would end the program.
    Join();
    m_state->thread = std::thread([name, work = std::move(work)] {
        NameThisThread(name);
        work();
    });
}

void Worker::Join() {
    if (m_state->thread.joinable()) m_state->thread.join();
}

}  // namespace engine
