#pragma once
// SIGINT and SIGTERM held back while this lives, for a tool that serves until Ctrl-C: Wait() takes
// one with sigwait, so stopping is an ordinary call rather than work in a signal handler. Make it
// before any thread starts: a thread keeps the mask of the one that started it.
#include <pthread.h>

#include <csignal>

namespace MirelTools {

class StopSignals {
public:
    StopSignals() {
        sigemptyset(&m_signals);
        sigaddset(&m_signals, SIGINT);
        sigaddset(&m_signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_signals, nullptr);
    }
    ~StopSignals() { pthread_sigmask(SIG_UNBLOCK, &m_signals, nullptr); }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // Returns once one of them has come.
    void Wait() {
        int signal = 0;
        sigwait(&m_signals, &signal);
    }

private:
    sigset_t m_signals;
};

}  // namespace MirelTools
