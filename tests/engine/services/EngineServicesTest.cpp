// The services object: what it installs while it lives, what comes back when it goes, and that the
// scene's behaviours still reach the services they use while they are destroyed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/input/InputState.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Resources.h"
#include "engine/services/EngineServices.h"
#include "tests/support/FakeWebTransport.h"

namespace engine {
namespace {

// Notes, as it is destroyed with the scene, which services it can still reach.
class ReachesServicesAsItGoes final : public Behaviour {
public:
    // Addresses only: the test compares them after the services are gone and must not follow them.
    struct Seen {
        PhysicsWorld2D* physics = nullptr;
        TweenManager* tweens = nullptr;
        IPreferencesStore* preferences = nullptr;
        IClock* clock = nullptr;
    };
    // The optional belongs to the test and has to outlive the scene, since it is written during
    // the scene's destruction.
    explicit ReachesServicesAsItGoes(std::optional<Seen>& seen) : m_seen(&seen) {}
    void OnDestroy() override {
        // A write shows that the store still works at this point, not merely that its address can
        // be found.
        Preferences().SetInt("written as it went", 1);
        *m_seen = Seen{PhysicsWorld2D::Current(), &TweenManager::Current(), &Preferences(), &Clock()};
    }

private:
    // Stays empty until OnDestroy runs, which lets the test tell "never destroyed" from "found
    // nothing".
    std::optional<Seen>* m_seen;
};

TEST(EngineServices, InstallsItsServicesWhileItLivesAndPutsTheEarlierOnesBack) {
    // What is current before the build is noted here, to be compared once the inner block has
    // destroyed the services.
    const std::filesystem::path rootBefore = Resources::Root();
    const std::string productBefore = Device().productName;
    IPreferencesStore& storeBefore = Preferences();
    IClock& clockBefore = Clock();
    // The transport and the script are handed over by address, so they are declared outside the
    // block and outlive the services.
    FakeWebTransport transport([](const FakeWebCall&) { return FakeWebAnswer{}; });
    ScriptedInput script;
    {
        EngineServicesSetup setup = EngineServicesSetup::ForTests(&script);
        // The folder need not exist: the test only compares the path.
        setup.resourceRoot = "/nowhere/resources";
        setup.device = DeviceInfo{};
        setup.device->productName = "Services test";
        setup.webTransport = &transport;
        setup.fixedDeltaTime = 0.05;
        EngineServices services(std::move(setup));
        EXPECT_EQ(Resources::Root(), "/nowhere/resources");
        EXPECT_EQ(Device().productName, "Services test");
        // Compares addresses, so an equal but separate store would not pass.
        EXPECT_EQ(&Preferences(), &services.Preferences());
        EXPECT_EQ(&Clock(), &services.GetTime());
        EXPECT_EQ(InstalledWebTransport(), &transport);
        EXPECT_EQ(PhysicsWorld2D::Current(), &services.Physics());
        EXPECT_EQ(&TweenManager::Current(), &services.Tweens());
        EXPECT_EQ(EventSystem::Current(), services.Events());
        EXPECT_EQ(&Input::Current(), &services.Input().State());
        // This setup asks for no screen, so there is no renderer.
        EXPECT_EQ(services.Renderer(), nullptr);
        EXPECT_DOUBLE_EQ(services.GetTime().FixedDeltaTime(), 0.05);

        // The loop is driven through the given input, and its physics and tweens are attached.
        script.Press(0, {10, 20});
        // The press is scripted before the step, and the step carries it into the input state read
        // below.
        ASSERT_TRUE(services.Loop().Step());
        EXPECT_TRUE(Input::PrimaryHeld());
        EXPECT_EQ(Input::PointerPosition(), (Vec2{10, 20}));
    }
    EXPECT_EQ(Resources::Root(), rootBefore);
    EXPECT_EQ(Device().productName, productBefore);
    EXPECT_EQ(&Preferences(), &storeBefore);
    EXPECT_EQ(&Clock(), &clockBefore);
    // No transport, physics world or event system was installed before this test, so putting back
    // the earlier state means null here.
    EXPECT_EQ(InstalledWebTransport(), nullptr);
    EXPECT_EQ(PhysicsWorld2D::Current(), nullptr);
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

TEST(EngineServices, TheScenesBehavioursReachPhysicsTweensStoreAndClockWhileTheyAreDestroyed) {
    std::optional<ReachesServicesAsItGoes::Seen> seen;
    // Released so that the test knows the address beforehand; the store has no owner until
    // openPreferences wraps it again.
    auto* store = MakeMemoryPreferencesStore().release();
    PhysicsWorld2D* physics = nullptr;
    TweenManager* tweens = nullptr;
    IClock* clock = nullptr;
    {
        EngineServicesSetup setup = EngineServicesSetup::ForTests();
        // Takes ownership of the raw pointer, so it must be called exactly once: a second call
        // would make a second owner and free the store twice.
        setup.openPreferences = [store] { return std::unique_ptr<IPreferencesStore>(store); };
        EngineServices services(std::move(setup));
        physics = &services.Physics();
        tweens = &services.Tweens();
        clock = &services.GetTime();
        services.GetScene().CreateObject("Goes last").AddBehaviour<ReachesServicesAsItGoes>(seen);
        services.Loop().Step();
    }
    // Checked first, because the lines below read through the optional; a value also proves that
    // OnDestroy ran.
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->physics, physics);
    EXPECT_EQ(seen->tweens, tweens);
    // The store was owned by the services and is gone by now, so only its address is compared.
    EXPECT_EQ(seen->preferences, store);
    EXPECT_EQ(seen->clock, clock);
}

// Services nest (a tool's run inside a test's): the inner ones go, the outer ones are current again.
TEST(EngineServices, NestedServicesHandTheirPlaceBackToTheOuterOnes) {
    EngineServices outer(EngineServicesSetup::ForTests());
    {
        // Built while the outer services live and destroyed before them: handing back works in the
        // reverse order of building.
        EngineServices inner(EngineServicesSetup::ForTests());
        EXPECT_EQ(&Preferences(), &inner.Preferences());
        EXPECT_EQ(PhysicsWorld2D::Current(), &inner.Physics());
    }
    // Reached after the inner services are destroyed, with no call on the outer ones in between.
    EXPECT_EQ(&Preferences(), &outer.Preferences());
    EXPECT_EQ(&Clock(), &outer.GetTime());
    EXPECT_EQ(PhysicsWorld2D::Current(), &outer.Physics());
    EXPECT_EQ(&TweenManager::Current(), &outer.Tweens());
    EXPECT_EQ(EventSystem::Current(), outer.Events());
    EXPECT_EQ(&Input::Current(), &outer.Input().State());
}

TEST(EngineServices, AScreenThatCannotBeMadeFailsTheBuildAndLeavesNothingInstalled) {
    IPreferencesStore& storeBefore = Preferences();
    const std::filesystem::path rootBefore = Resources::Root();
    const char* display = std::getenv("DISPLAY");
    // Copied into a string, because the pointer from getenv may no longer hold after unsetenv.
    const std::optional<std::string> savedDisplay =
        display ? std::optional<std::string>(display) : std::nullopt;
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("SDL_VIDEODRIVER");
    EngineServicesSetup setup = EngineServicesSetup::ForTests();
    // A root different from the current one, so the check after the throw can tell whether it was
    // put back.
    setup.resourceRoot = "/nowhere/resources";
    setup.screen = EngineServicesSetup::Screen::Window;
    // With the three variables unset, SDL is given no display and no driver by name, so the window
    // is refused and the constructor throws.
    EXPECT_THROW(EngineServices{std::move(setup)}, std::runtime_error);
    if (savedDisplay) ::setenv("DISPLAY", savedDisplay->c_str(), 1);
    EXPECT_EQ(&Preferences(), &storeBefore);
    EXPECT_EQ(Resources::Root(), rootBefore);
    EXPECT_EQ(PhysicsWorld2D::Current(), nullptr);

    // After the failed build a new one must still succeed; an offscreen screen needs no display,
    // so it works whatever the environment holds.
    EngineServicesSetup offscreen = EngineServicesSetup::ForTests();
    offscreen.screen = EngineServicesSetup::Screen::Offscreen;
    EngineServices services(std::move(offscreen));
    ASSERT_NE(services.Renderer(), nullptr);
    EXPECT_EQ(services.Device()->Width(), 540);
}

}  // namespace
}  // namespace engine
