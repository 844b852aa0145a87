#pragma once
// The consent module's completion source: a task without a result, finished by hand from any
// thread. It is the engine's own type, so it behaves exactly like the one the analytics module uses.
#include "engine/async/TaskCompletionSource.h"

namespace MirelModules::UserConsent {

using TaskCompletionSource = engine::TaskCompletionSource;

}  // namespace MirelModules::UserConsent
