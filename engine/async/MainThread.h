#pragma once
// The main thread and its work queue. Other threads hand work to the main thread only through Post;
// the frame loop runs the queue once per frame (engine::async::RunMainThreadWork).
#include <functional>

namespace engine {

class MainThread {
public:
    // Queues work to run on the main thread in the next pass of RunMainThreadWork. Any thread.
    static void Post(std::function<void()> work);
    // True on the main thread: the thread that started the program, or the last one bound.
    static bool IsCurrent();
    // Makes the calling thread the main thread (app or test start-up).
    static void BindToCurrentThread();
};

}  // namespace engine
