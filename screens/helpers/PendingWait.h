#pragma once
// A wait owned by a behaviour that, like a timed routine, ends when the behaviour's object is
// deactivated or the behaviour destroyed, but (unlike the engine's routines) goes on while only the
// behaviour itself is disabled. Built on the behaviour's delayed calls; the owner forwards its
// OnDisable to OwnerDisabled(). While the owner is disabled it is not told of its object being
// deactivated: the wait is then dropped if the object is still inactive when it falls due.
#include <functional>
#include <string>

namespace engine {
class Behaviour;
}

namespace game {

class PendingWait {
public:
    // Call from the owner's constructor; `name` must be unique among the owner's delayed calls.
    PendingWait(engine::Behaviour& owner, std::string name, std::function<void()> onElapsed);
    // The registered call refers back to this object.
    PendingWait(const PendingWait&) = delete;
    PendingWait& operator=(const PendingWait&) = delete;

    // Cancels a wait still pending and starts a new one of `seconds` of game time. Refused (logged)
    // while the owner's object is inactive, as a routine would be.
    void Restart(double seconds);
    void Cancel();
    bool IsPending() const;
    void OwnerDisabled();

private:
    engine::Behaviour& m_owner;
    std::string m_name;
};

}  // namespace game
