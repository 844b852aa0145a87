/*
 * Keeps one reference-counted loop for the module entries that join it. Joining applies the host's
 * options and raises the member count, and the leave that brings the count to zero destroys the
 * loop. Between the two, each entry passes in its own step count, which is compared with the
 * shared frame count to decide whether a step runs a frame.
 */
#include "engine/core/HostLoop.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/async/MainThread.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {
std::unique_ptr<HostLoop>& Shared() {
    static std::unique_ptr<HostLoop> loop;
    return loop;
}
}  // namespace

// Declared in the order they are made: the store outlives the scene whose objects write to it.
struct HostLoop::Parts {
    // Null unless the first join installed a store; the destructor saves and restores only when it
    // is set.
    std::unique_ptr<IPreferencesStore> store;
    IPreferencesStore* previousStore = nullptr;
    Time time{Time::Mode::Wall};
    Scene scene;
    // Keeps references to scene and time, so it is declared after both and destroyed before them.
    FrameLoop loop{scene, time};
};

HostLoop::HostLoop() : m_parts(std::make_unique<Parts>()) {}

HostLoop::~HostLoop() {
    // Copied out now because Parts, which holds it, is gone by the time it is put back.
    IPreferencesStore* previous = m_parts->previousStore;
    const bool ownsStore = m_parts->store != nullptr;
    if (ownsStore) m_parts->store->Save();
    // The scene goes first: its objects' last writes reach the store before it closes.
    m_parts.reset();
    if (ownsStore) SetPreferences(previous);
}

HostLoop& HostLoop::Join(const HostOptions& options) {
    auto& shared = Shared();
    const bool first = shared == nullptr;
    if (first) {
        MainThread::BindToCurrentThread();
        shared.reset(new HostLoop());
    }
    shared->Apply(options, first);
    ++shared->m_members;
    return *shared;
}

void HostLoop::Leave() {
    auto& shared = Shared();
    if (!shared) return;
    if (--shared->m_members <= 0) shared.reset();
}

HostLoop* HostLoop::Current() { return Shared().get(); }

Scene& HostLoop::GetScene() { return m_parts->scene; }

FrameLoop& HostLoop::Loop() { return m_parts->loop; }

void HostLoop::Apply(const HostOptions& options, bool first) {
    if (!options.resourceRoot.empty()) Resources::SetRoot(options.resourceRoot);
    DeviceInfo device = Device();
    if (!options.productName.empty()) device.productName = options.productName;
    if (!options.appVersion.empty()) device.appVersion = options.appVersion;
    if (first && !options.dataDirectory.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.dataDirectory, error);
        if (error) {
            Log::Error("The data directory " + options.dataDirectory + " cannot be made (" + error.message() +
                       "); the preferences are kept in memory for this run");
        } else {
            m_parts->store = MakeSqlitePreferencesStore(
                (std::filesystem::path(options.dataDirectory) / "preferences.sqlite").string());
            // Read before SetPreferences replaces it, so the destructor can reinstate it.
            m_parts->previousStore = &Preferences();
            SetPreferences(m_parts->store.get());
        }
    }
    // The session record needs a device id; a host that has none of its own gets the machine's.
    if (device.deviceId.empty()) device.deviceId = ReadMachineDeviceId(options.dataDirectory);
    SetDevice(std::move(device));
}

// An entry joining at frame 100 with a count of 0 would otherwise make 100 steps that run nothing.
void HostLoop::StartSteps(std::uint64_t& callerSteps) const { callerSteps = m_frames; }

void HostLoop::Step(std::uint64_t& callerSteps) {
    // With the loop at 5 and two entries at 5, the first step reaches 6 and runs a frame; the
    // second also reaches 6, finds the loop there and returns.
    if (++callerSteps <= m_frames) return;
    m_frames = callerSteps;
    m_parts->loop.RunFrame();
}

bool HostLoop::RunUntil(const std::function<bool()>& done, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested before the deadline, so one that already holds gives true even with
    // zero seconds.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        m_parts->loop.RunFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

HostLoop& HostLoopEntry::Join(const HostOptions& options) {
    if (m_loop == nullptr) {
        m_loop = &HostLoop::Join(options);
        m_loop->StartSteps(m_steps);
    }
    return *m_loop;
}

void HostLoopEntry::Step() {
    if (m_loop != nullptr) m_loop->Step(m_steps);
}

bool HostLoopEntry::RunUntil(const std::function<bool()>& done, double seconds) {
    return m_loop == nullptr || m_loop->RunUntil(done, seconds);
}

void HostLoopEntry::Leave() {
    if (m_loop == nullptr) return;
    // Cleared so that a second Leave returns early and cannot take another entry's membership off
    // the count.
    m_loop = nullptr;
    HostLoop::Leave();
}

}  // namespace engine
