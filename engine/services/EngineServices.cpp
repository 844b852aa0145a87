/*
 * Turns a setup into running services, mostly through the order of the class's members. Small
 * helper types apply one optional setting each in their constructors, and those that replace
 * something restorable undo it when destroyed, which lets the main destructor be defaulted. Once
 * all members exist, the constructor body joins the per-frame parts to the loop.
 */
#include "engine/services/EngineServices.h"

#include <utility>

#include "engine/async/MainThread.h"
#include "engine/audio/MixerAudioOutput.h"
#include "engine/audio/Sound.h"
#include "engine/core/Random.h"
#include "engine/platform/Resources.h"

namespace engine {

namespace {

std::unique_ptr<RenderDevice> MakeScreen(const EngineServicesSetup& setup) {
    switch (setup.screen) {
        case EngineServicesSetup::Screen::Offscreen:
            return RenderDevice::CreateOffscreen(setup.screenWidth, setup.screenHeight);
        case EngineServicesSetup::Screen::Window:
            return RenderDevice::CreateWindow(setup.screenWidth, setup.screenHeight, setup.windowTitle);
        case EngineServicesSetup::Screen::None:
            break;
    }
    return nullptr;
}

std::unique_ptr<IPreferencesStore> OpenStore(
    const std::function<std::unique_ptr<IPreferencesStore>()>& open) {
    std::unique_ptr<IPreferencesStore> store = open ? open() : nullptr;
    // An empty opener is not called, since that would throw, and an opener that returns null also
    // falls back to memory. The result can therefore be dereferenced by PreferencesStore.
    return store ? std::move(store) : MakeMemoryPreferencesStore();
}

}  // namespace

EngineServicesSetup EngineServicesSetup::ForTests(IInputBackend* input, std::uint32_t seed) {
    EngineServicesSetup setup;
    setup.seed = seed;
    setup.input = input;
    return setup;
}

EngineServices::MainThreadAndRandom::MainThreadAndRandom(std::optional<std::uint32_t> seed) {
    MainThread::BindToCurrentThread();
    // This tests whether a seed was given, not its value, so a seed of 0 still seeds the
    // generator.
    if (seed) Random::Seed(*seed);
}

EngineServices::LogRoute::LogRoute(const std::optional<LogRouting>& routing) {
    if (!routing) return;
    // The terminal routing holds even when the file cannot be opened; the reason is shown there.
    if (auto failure = RouteLog(*routing)) Log::Warning(*failure);
}

EngineServices::ResourceRoot::ResourceRoot(const std::optional<std::filesystem::path>& root) {
    if (!root) return;
    // The old root is saved before it is replaced; an empty `previous` tells the destructor that
    // nothing was changed.
    previous = Resources::Root();
    Resources::SetRoot(*root);
}

EngineServices::ResourceRoot::~ResourceRoot() {
    if (previous) Resources::SetRoot(*previous);
}

EngineServices::DeviceFacts::DeviceFacts(const std::optional<DeviceInfo>& device) {
    if (!device) return;
    previous = engine::Device();
    SetDevice(*device);
}

EngineServices::DeviceFacts::~DeviceFacts() {
    if (previous) SetDevice(std::move(*previous));
}

// `installed` refers to the object `store` owns. Since `store` is declared first, it is built
// before `installed` and destroyed after it.
EngineServices::PreferencesStore::PreferencesStore(
    const std::function<std::unique_ptr<IPreferencesStore>()>& open)
    : store(OpenStore(open)), installed(*store) {}

EngineServices::Transport::Transport(IWebTransport* transport) {
    if (transport) installed.emplace(*transport);
}

EngineServices::SoundOutput::SoundOutput(bool open) {
    if (!open) return;
    output = MixerAudioOutput::Open();
    Sound::SetOutput(output.get());
}

EngineServices::SoundOutput::~SoundOutput() {
    // This body runs before the `output` member is destroyed, so Sound lets go of the pointer
    // while it is still valid.
    if (output) Sound::SetOutput(nullptr);
}

// Members are built in the order the class declares them, so physics, tweens and scene, which are
// not listed here, exist before the loop. The silent fallback input likewise exists before the
// input system that may refer to it.
EngineServices::EngineServices(EngineServicesSetup setup)
    : m_mainThread(setup.seed),
      m_logRoute(setup.logRouting),
      m_resourceRoot(setup.resourceRoot),
      m_deviceFacts(setup.device),
      m_preferences(setup.openPreferences),
      m_transport(setup.webTransport),
      m_time(setup.timeMode),
      m_loop(m_scene, m_time),
      m_input(setup.input ? *setup.input : m_noInput),
      m_device(MakeScreen(setup)),
      m_audio(setup.sound) {
    if (setup.fixedDeltaTime) m_time.SetFixedDeltaTime(*setup.fixedDeltaTime);
    // Hooks of one phase run in the order they join, so this order is part of every run's result.
    m_physics.AttachTo(m_loop);
    m_input.AttachTo(m_loop);
    if (setup.interfaceEvents) m_events.emplace().AttachTo(m_loop);
    // From here the Tweens shortcuts start their tweens on this manager, which the loop drives.
    m_tweens.MakeCurrent();
    m_tweens.AttachTo(m_loop);
    if (m_device) m_renderer.emplace(*m_device).AttachTo(m_loop);
}

EngineServices::~EngineServices() = default;

}  // namespace engine
