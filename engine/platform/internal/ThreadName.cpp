/*
 * Names the calling thread through pthreads on Linux and does nothing elsewhere.
 */
#include "engine/platform/internal/ThreadName.h"

#if defined(__linux__)
#include <pthread.h>
#endif

#include <string>

namespace engine {

void NameThisThread(const char* name) {
#if defined(__linux__)
    // pthread_setname_np refuses a longer name outright instead of shortening it.
    const std::string kept = std::string(name).substr(0, 15);
    pthread_setname_np(pthread_self(), kept.c_str());
#else
    (void)name;
#endif
}

}  // namespace engine
