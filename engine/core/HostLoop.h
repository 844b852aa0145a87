#pragma once
// The engine's frame loop, driven from a host's own loop: for a game that runs the modules without
// running this engine. It owns a scene for the modules' objects, the wall clock and, when the host
// names a data directory, the preferences store there. Every module entry shares it: the first Join
// makes it, the last Leave tears it down, and one host frame runs one engine frame however many
// module entries are stepped in it. Main thread only (the thread of the first Join).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class FrameLoop;
class Scene;
class Time;

// What a host tells the modules about itself. Empty fields leave what is already set.
struct HostOptions {
    // Where the modules' settings resources are ("Analytics/Settings", "User Consent/Settings",
    // "Configs/GameConfig", ...).
    std::string resourceRoot;
    // Where the preferences store (preferences.sqlite) and the desktop clients' files live; without
    // one the store is kept in memory for the run.
    std::string dataDirectory;
    // The device facts the modules report.
    std::string productName;
    std::string appVersion;
};

class HostLoop {
public:
    HostLoop(const HostLoop&) = delete;
    HostLoop& operator=(const HostLoop&) = delete;
    ~HostLoop();

    // Joins the shared loop, making it (and binding the main thread) at the first join. The options
    // are applied at every join; the data directory only at the first.
    static HostLoop& Join(const HostOptions& options);
    // Leaves it; the last to leave tears the scene, its objects and the store down.
    static void Leave();
    // The shared loop; nullptr when nobody has joined.
    static HostLoop* Current();

    Scene& GetScene();
    FrameLoop& Loop();

    // A module entry's count of its steps starts at the loop's, when it joins.
    void StartSteps(std::uint64_t& callerSteps) const;
    // One step of a module entry: runs a frame when this caller has stepped more often than the
    // loop has run, so entries stepped in the same host frame share one engine frame.
    void Step(std::uint64_t& callerSteps);
    // Runs frames on the wall clock until done() holds or `seconds` have passed; returns done().
    // These frames are not host steps: the entries' step counts are left alone.
    bool RunUntil(const std::function<bool()>& done, double seconds);

private:
    HostLoop();
    void Apply(const HostOptions& options, bool first);

    struct Parts;
    std::unique_ptr<Parts> m_parts;
    int m_members = 0;
    std::uint64_t m_frames = 0;
};

// One module entry's place in the shared loop: joined once, stepped once a frame, left once.
class HostLoopEntry {
public:
    bool Joined() const { return m_loop != nullptr; }
    // Joins (once; later calls return the same loop).
    HostLoop& Join(const HostOptions& options);
    // A host frame (nothing before Join).
    void Step();
    // Frames until done() holds or `seconds` have passed; true when not joined.
    bool RunUntil(const std::function<bool()>& done, double seconds);
    void Leave();
    // nullptr unless joined.
    HostLoop* Loop() const { return m_loop; }

private:
    HostLoop* m_loop = nullptr;
    std::uint64_t m_steps = 0;
};

}  // namespace engine
