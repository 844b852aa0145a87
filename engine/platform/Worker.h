#pragma once
// Work that runs beside the main thread, as a client library's callback does: on a thread of its own
// on the desktop. A browser page has no threads: there the work runs on the main thread, in a later
// turn of the browser's event loop (never inside the call that started it), or at Join if that
// comes first. Either way Join returns once the work has run.
#include <functional>
#include <memory>

namespace engine {

class Worker {
public:
    Worker();
    ~Worker();  // joins
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // Starts `work` on a worker named `name` (as NameThisThread). A worker still running is joined
    // first.
    void Start(const char* name, std::function<void()> work);
    // Waits until the started work has run; returns at once when there is none.
    void Join();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace engine
