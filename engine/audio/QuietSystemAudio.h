#pragma once
// Keeps the system's sound library from writing its own messages while SDL probes for a device
// (desktop/ and web/ hold each platform's side).

namespace engine {

void QuietSystemAudio();

}  // namespace engine
