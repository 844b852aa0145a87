#pragma once
// The engine's process-wide services, built in one place in the order below and torn down in the
// reverse order. While the object lives they are the ones engine code finds: Clock(), Preferences(),
// Resources::Root(), Device(), the web transport, the current physics world, tween manager, event
// system and input state, the sound output. Nothing else installs any of them: the app builds one
// at start-up, a test fixture one per test (EngineServicesSetup::ForTests()).
//
//   1. this thread becomes the main thread; the random generator is seeded (when asked)
//   2. log routing (when asked; it holds for the rest of the process)
//   3. the built-in resources' root (when given)
//   4. device facts (when given)
//   5. the preferences store (opened here, after the log routing, so what opening it reports reaches
//      the log; an in-memory one when no opener is given)
//   6. the web transport (when given; libcurl otherwise)
//   7. the loop clock
//   8. the physics world and the tween manager, attached to the loop once it exists
//   9. the scene and its frame loop
//  10. input (the backend given, or one that reports nothing) and interface events
//  11. rendering: an offscreen surface or a window, and the render system (when asked)
//  12. the sound output (when asked and a device opens)
// The physics world and the tween manager outlive the scene: its behaviours still reach them while
// they are destroyed. Whatever was installed before comes back when the object goes (sound goes
// silent, log routing stays).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/WebTransport.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class IAudioOutput;

struct EngineServicesSetup {
    enum class Screen { None, Offscreen, Window };

    std::optional<std::uint32_t> seed;
    std::optional<LogRouting> logRouting;
    std::optional<std::filesystem::path> resourceRoot;
    std::optional<DeviceInfo> device;
    // Opens the store the services own; none: a fresh in-memory store.
    std::function<std::unique_ptr<IPreferencesStore>()> openPreferences;
    // Not owned; none: libcurl.
    IWebTransport* webTransport = nullptr;
    Time::Mode timeMode = Time::Mode::Virtual;
    std::optional<double> fixedDeltaTime;
    // Not owned; none: input that never reports anything. Replaceable later (InputSystem::SetBackend).
    IInputBackend* input = nullptr;
    bool interfaceEvents = true;
    Screen screen = Screen::None;
    int screenWidth = 540;
    int screenHeight = 960;
    std::string windowTitle;
    // Opens the system's audio device; a machine without one stays silent.
    bool sound = false;

    // What tests run on: virtual time, an in-memory store, no screen, no sound, interface events on.
    static EngineServicesSetup ForTests(IInputBackend* input = nullptr, std::uint32_t seed = 1);
};

class EngineServices {
public:
    // Throws std::runtime_error when the asked screen cannot be made (no display, say); whatever was
    // built by then is torn down again.
    explicit EngineServices(EngineServicesSetup setup);
    ~EngineServices();
    EngineServices(const EngineServices&) = delete;
    EngineServices& operator=(const EngineServices&) = delete;

    IPreferencesStore& Preferences() { return *m_preferences.store; }
    Time& GetTime() { return m_time; }
    PhysicsWorld2D& Physics() { return m_physics; }
    TweenManager& Tweens() { return m_tweens; }
    Scene& GetScene() { return m_scene; }
    const Scene& GetScene() const { return m_scene; }
    FrameLoop& Loop() { return m_loop; }
    InputSystem& Input() { return m_input; }
    // Null when the setup asked for no interface events, no screen or no sound (or none opened).
    EventSystem* Events() { return m_events ? &*m_events : nullptr; }
    RenderDevice* Device() { return m_device.get(); }
    RenderSystem* Renderer() { return m_renderer ? &*m_renderer : nullptr; }
    IAudioOutput* Audio() { return m_audio.output.get(); }

private:
    // Each installs one process-wide setting while it lives and puts the earlier one back.
    struct MainThreadAndRandom {
        explicit MainThreadAndRandom(std::optional<std::uint32_t> seed);
    };
    struct LogRoute {
        explicit LogRoute(const std::optional<LogRouting>& routing);
    };
    struct ResourceRoot {
        explicit ResourceRoot(const std::optional<std::filesystem::path>& root);
        ~ResourceRoot();
        std::optional<std::filesystem::path> previous;
    };
    struct DeviceFacts {
        explicit DeviceFacts(const std::optional<DeviceInfo>& device);
        ~DeviceFacts();
        std::optional<DeviceInfo> previous;
    };
    struct PreferencesStore {
        explicit PreferencesStore(const std::function<std::unique_ptr<IPreferencesStore>()>& open);
        std::unique_ptr<IPreferencesStore> store;
        ScopedPreferences installed;
    };
    struct Transport {
        explicit Transport(IWebTransport* transport);
        std::optional<ScopedWebTransport> installed;
    };
    class NoInput final : public IInputBackend {
    public:
        void Poll(InputState&) override {}
    };
    struct SoundOutput {
        explicit SoundOutput(bool open);
        ~SoundOutput();
        std::unique_ptr<IAudioOutput> output;
    };

    MainThreadAndRandom m_mainThread;
    LogRoute m_logRoute;
    ResourceRoot m_resourceRoot;
    DeviceFacts m_deviceFacts;
    PreferencesStore m_preferences;
    Transport m_transport;
    Time m_time;
    PhysicsWorld2D m_physics;
    TweenManager m_tweens;
    Scene m_scene;
    FrameLoop m_loop;
    NoInput m_noInput;
    InputSystem m_input;
    std::optional<EventSystem> m_events;
    std::unique_ptr<RenderDevice> m_device;
    std::optional<RenderSystem> m_renderer;
    SoundOutput m_audio;
};

}  // namespace engine
