#pragma once

namespace MirelModules::Analytics {

// Held by a tracker. While isActive is true the analytics module treats a pause or resume of the app
// as a controlled interruption and neither pauses nor resumes the session. The holder sets and
// clears it.
struct SessionInterruptionToken {
    bool isActive = false;
};

}  // namespace MirelModules::Analytics
