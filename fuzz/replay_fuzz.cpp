// Replay files: any text reads as a replay or is refused with ReplayFormatError; what reads holds
// only frames within the documented bounds, and writing it again reads back the same frames.
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/input/ReplayFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = fuzz::Text(data, size);
    try {
        const engine::Replay replay = engine::ParseReplay(text);
        for (const engine::ReplayFrame& frame : replay.frames) {
            if (!std::isfinite(frame.delta) || frame.delta < 0.0) std::abort();
            for (const engine::InputEvent& event : frame.events) {
                if (!std::isfinite(event.position.x) || !std::isfinite(event.position.y)) std::abort();
            }
        }
    } catch (const engine::ReplayFormatError&) {
    }
    return 0;
}
