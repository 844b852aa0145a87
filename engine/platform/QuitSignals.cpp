#include "engine/platform/QuitSignals.h"

#include <csignal>

namespace engine {

namespace {

volatile std::sig_atomic_t s_received = 0;
struct sigaction s_previousInterrupt {};
struct sigaction s_previousTerminate {};

extern "C" void NoteQuitSignal(int signal) { s_received = signal; }

void Install(int signal, struct sigaction& previous) {
    struct sigaction action {};
    action.sa_handler = NoteQuitSignal;
    sigemptyset(&action.sa_mask);
    // The first signal is noted; the handler is then the default again, so a second one ends a run
    // whose quit path does not finish.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(signal, &action, &previous);
}

}  // namespace

ScopedQuitSignals::ScopedQuitSignals() {
    s_received = 0;
    Install(SIGINT, s_previousInterrupt);
    Install(SIGTERM, s_previousTerminate);
}

ScopedQuitSignals::~ScopedQuitSignals() {
    sigaction(SIGINT, &s_previousInterrupt, nullptr);
    sigaction(SIGTERM, &s_previousTerminate, nullptr);
}

int ScopedQuitSignals::Received() { return s_received; }

}  // namespace engine
