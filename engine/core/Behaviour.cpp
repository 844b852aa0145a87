/*
 * Drives a behaviour's lifecycle from its flags and its owner's state. Changes to the flags lead
 * to RefreshState, which compares the wanted state with m_activeAndEnabled and runs hooks only on
 * a difference. Hooks go through CallHook, so a throwing one is logged and the transition
 * continues. Delayed calls are kept by the scene under this object's address, while the methods
 * they name stay here.
 */
#include "engine/core/Behaviour.h"

#include <stdexcept>
#include <typeinfo>

#include "engine/core/DelayedCalls.h"
#include "engine/core/Scene.h"
#include "engine/di/TypeName.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Log.h"

namespace engine {

Behaviour::~Behaviour() = default;

Scene& Behaviour::GetScene() const { return m_owner->GetScene(); }

std::string Behaviour::Describe() const {
    return di::ReadableTypeName(typeid(*this)) + " on '" + (m_owner ? m_owner->Name() : std::string("?")) +
           "'";
}

// The hook is a member pointer called on this, so virtual dispatch still reaches the derived
// override.
void Behaviour::CallHook(void (Behaviour::*hook)(), const char* hookName) {
    try {
        (this->*hook)();
    } catch (const std::exception& error) {
        Log::Exception(error);
        Log::Error(std::string(hookName) + " of " + Describe() + " failed: " + error.what());
    } catch (...) {
        Log::Exception(std::current_exception());
        Log::Error(std::string(hookName) + " of " + Describe() + " failed");
    }
}

void Behaviour::RunInject(di::Container& container) {
    m_injected = true;
    try {
        Inject(container);
    } catch (const std::exception& error) {
        // Half-injected, its hooks would run on missing collaborators: it stays disabled instead.
        m_enabled = false;
        Log::Exception(error);
        Log::Error("Inject of " + Describe() + " failed, so it stays disabled: " + error.what());
    }
}

void Behaviour::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Without an owner only the flag is stored; there is no hierarchy state to compare it with
    // yet.
    if (m_owner) RefreshState();
}

void Behaviour::RefreshState() {
    // m_enabled is left out on purpose of this test: Awake depends on the object being active, so
    // a disabled behaviour gets it too.
    const bool live =
        m_injected && !m_destroyed && !m_owner->m_underConstruction && m_owner->m_activeInHierarchy;
    if (live && !m_awake) {
        // Set before the call, so a SetEnabled inside Awake that re-enters this method does not
        // run Awake again.
        m_awake = true;
        CallHook(&Behaviour::Awake, "Awake");
    }
    // Awake may have changed the flags; read them again.
    const bool shouldRun = m_enabled && m_injected && !m_destroyed && !m_owner->m_underConstruction &&
                           m_owner->m_activeInHierarchy;
    if (shouldRun == m_activeAndEnabled) return;
    // Stored before any hook runs: a nested RefreshState then sees the new state, and OnEnable can
    // already start routines.
    m_activeAndEnabled = shouldRun;
    if (m_registry) GetScene().UpdateRegistry(*this, shouldRun);
    if (shouldRun) {
        // Start is queued only once, even if the behaviour is disabled and enabled again before it
        // has run.
        if (!m_started && !m_startQueued) GetScene().QueueStart(*this);
        CallHook(&Behaviour::OnEnable, "OnEnable");
    } else {
        // Routines stop before OnDisable, and a new one started in that hook is refused because
        // the flag is already false.
        m_routines.StopAll();
        CallHook(&Behaviour::OnDisable, "OnDisable");
    }
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    if (!m_activeAndEnabled) {
        Log::Error("StartRoutine: " + Describe() +
                   " is not active and enabled, so the routine was not started; start routines from "
                   "OnEnable, Start or later");
        return {};
    }
    return m_routines.Start(std::move(routine));
}

bool Behaviour::StopRoutine(RoutineHandle handle) { return m_routines.Stop(handle); }

void Behaviour::StopAllRoutines() { m_routines.StopAll(); }

void Behaviour::RegisterMethod(std::string name, std::function<void()> method) {
    // Registering a name again replaces its method, also for calls already waiting, since they
    // look it up when due.
    m_methods[std::move(name)] = std::move(method);
}

// A repeat interval of 0.0 stands for a single call.
void Behaviour::Invoke(std::string_view name, double seconds) { InvokeRepeating(name, seconds, 0.0); }

void Behaviour::InvokeRepeating(std::string_view name, double seconds, double repeatSeconds) {
    if (!m_owner) throw std::logic_error("Invoke: the behaviour is not on a scene object");
    // Checked before the name, so on a destroyed behaviour even an unknown name is ignored without
    // throwing.
    if (m_destroyed) return;
    if (m_methods.find(std::string(name)) == m_methods.end()) {
        throw std::invalid_argument("Invoke: " + Describe() + " has no method named \"" + std::string(name) +
                                    "\"; register it with RegisterMethod first");
    }
    // An owned copy for the callback, since the text behind the view may be gone when the call
    // falls due.
    std::string key(name);
    // The due time is absolute: at game time 10, a delay of 2.5 gives 12.5.
    GetScene().GetDelayedCalls().Add(this, key, Clock().GameTime() + seconds, repeatSeconds, [this, key] {
        auto it = m_methods.find(key);
        if (it != m_methods.end() && it->second) {
            // Runs a copy, so the method may register its own name again without destroying the
            // function being executed.
            auto method = it->second;
            method();
        }
    });
}

void Behaviour::CancelInvoke() {
    // GetScene dereferences the owner, so without one there is nothing to cancel and the call does
    // nothing.
    if (m_owner) GetScene().GetDelayedCalls().Cancel(this);
}

void Behaviour::CancelInvoke(std::string_view name) {
    if (m_owner) GetScene().GetDelayedCalls().Cancel(this, name);
}

bool Behaviour::IsInvoking() const { return m_owner && GetScene().GetDelayedCalls().Has(this); }

bool Behaviour::IsInvoking(std::string_view name) const {
    return m_owner && GetScene().GetDelayedCalls().Has(this, name);
}

}  // namespace engine
