#include "engine/audio/QuietSystemAudio.h"

namespace engine {

// The browser's audio writes nothing of its own, and a page cannot load libraries at run time.
void QuietSystemAudio() {}

}  // namespace engine
