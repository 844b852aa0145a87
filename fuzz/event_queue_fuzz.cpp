// The stored form of the queue of events waiting to be sent: any text either loads or is refused;
// a queue that loads writes a text that loads again to the same queue.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "modules/analytics/internal/TrackEventCacheDataQueue.h"

using MirelModules::Analytics::TrackEventCacheDataQueue;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TrackEventCacheDataQueue queue;
    if (!TrackEventCacheDataQueue::FromJson(fuzz::Text(data, size), queue)) return 0;
    const std::string written = queue.ToJson();
    TrackEventCacheDataQueue again;
    if (!TrackEventCacheDataQueue::FromJson(written, again)) std::abort();  // its own form must load
    if (again.ToJson() != written) std::abort();                            // and stay the same
    return 0;
}
