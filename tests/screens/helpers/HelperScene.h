#pragma once
// A headless scene on the engine's test services (virtual time, a 2D physics world) with hand-fed
// input and two named layers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/async/Scheduler.h"
#include "engine/core/Layers.h"
#include "engine/input/InputBackend.h"
#include "engine/input/InputState.h"
#include "engine/platform/Log.h"
#include "engine/services/EngineServices.h"

namespace game::testing {

// Feeds the frame's input from the test's closure when the loop polls it.
class FedInput final : public engine::IInputBackend {
public:
    void Poll(engine::InputState& state) override {
        if (next) next(state);
        next = nullptr;
    }
    std::function<void(engine::InputState&)> next;
};

class HelperScene : public ::testing::Test {
protected:
    HelperScene() {
        engine::Layers::ResetNames();
        engine::Layers::Define(8, "Enemy");
        engine::Layers::Define(9, "Friend");
    }
    ~HelperScene() override {
        engine::async::DiscardMainThreadWork();
        engine::Layers::ResetNames();
    }

    // One frame of 0.02 s; `events` feeds this frame's input.
    void Frame(const std::function<void(engine::InputState&)>& events = {}) {
        fed.next = events;
        loop.RunFrame(kStep);
        elapsed += kStep;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    // Runs frames until `seconds` have passed since the fixture began.
    void RunUntil(double seconds) {
        while (elapsed < seconds - 1e-9) Frame();
    }

    static constexpr double kStep = 0.02;
    double elapsed = 0.0;
    engine::LogCapture log;
    FedInput fed;
    engine::EngineServices services{engine::EngineServicesSetup::ForTests(&fed)};
    engine::Time& time = services.GetTime();
    engine::Scene& scene = services.GetScene();
    engine::FrameLoop& loop = services.Loop();
    engine::PhysicsWorld2D& physics = services.Physics();
};

}  // namespace game::testing
