#pragma once
// The main-thread scheduler: the frame loop calls RunMainThreadWork() once per frame.
// One pass runs the work posted so far (other threads' completions among it), then resumes the
// waits that are due. Work posted and waits started during a pass belong to the next pass.
#include <cstddef>
#include <functional>

namespace engine {
class ManualClock;
}

namespace engine::async {

// Returns how many posted items and resumed waits ran. Exceptions thrown by posted work are logged.
std::size_t RunMainThreadWork();

// Number of waits not yet resumed (stopped ones may count until the next pass drops them).
std::size_t PendingWaitCount();

// Drops all posted work and every pending wait without running them; task coroutines that were
// waiting are destroyed. For tests that must not leak work into the next one.
void DiscardMainThreadWork();

// Test helpers: advance `clock` frame by frame (each frame: advance, then one pass), for `seconds`
// in steps of `frameStep` (the last step may be shorter). The clock must be the installed one
// (engine::SetClock / ScopedClock); otherwise std::logic_error.
void RunFor(ManualClock& clock, double seconds, double frameStep = 0.02);
// Runs frames until `done()` holds (checked before each frame) or `maxSeconds` passed; returns
// whether it holds.
bool RunUntil(ManualClock& clock, const std::function<bool()>& done, double maxSeconds,
              double frameStep = 0.02);

}  // namespace engine::async
