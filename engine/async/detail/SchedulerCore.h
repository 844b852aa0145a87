#pragma once
// The process-wide state behind MainThread and the scheduler (internal to engine_async).
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/async/Awaitables.h"

namespace engine::async::detail {

struct PendingWait {
    WaitKind kind;
    double due;  // seconds on the clock that `kind` names
    std::function<bool()> condition;
    std::shared_ptr<Resumer> resumer;
};

struct SchedulerCore {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    std::vector<PendingWait> waits;
    std::vector<PendingWait> spareWaits;  // keeps its capacity from pass to pass

    static SchedulerCore& Instance();
};

}  // namespace engine::async::detail
