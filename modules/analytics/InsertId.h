#pragma once
// The insert id of an event: made once when the event is raised, kept with it while it is queued,
// and handed to the services with it, so that a copy sent twice (a crash between sending and
// saving the queue) can be recognised and dropped by the service or a reader of the log.
#include <string>

namespace MirelModules::Analytics {

// A random version-4 UUID in its 36-character text form.
std::string NewInsertId();

}  // namespace MirelModules::Analytics
