#include "engine/audio/QuietSystemAudio.h"

#include <dlfcn.h>

namespace engine {

namespace {

void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

}  // namespace

// ALSA writes every failed probe of a machine without sound to stderr on its own; the one info
// line the caller logs says all a player needs. SDL loads ALSA at run time, so its handler is set
// the same way.
void QuietSystemAudio() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (alsa == nullptr) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (void* set = dlsym(alsa, "snd_lib_error_set_handler")) {
        reinterpret_cast<SetHandler>(set)(IgnoreAlsaMessage);
    }
}

}  // namespace engine
