#pragma once
// A headless scene on virtual time with hand-fed input, a 2D physics world and two named layers.
#include <gtest/gtest.h>

#include <functional>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/platform/Log.h"

namespace game::testing {

class HelperScene : public ::testing::Test {
protected:
    HelperScene() {
        engine::MainThread::BindToCurrentThread();
        engine::Layers::ResetNames();
        engine::Layers::Define(8, "Enemy");
        engine::Layers::Define(9, "Friend");
        engine::Input::SetCurrent(&input);
        physics.AttachTo(loop);
    }
    ~HelperScene() override {
        engine::Input::SetCurrent(nullptr);
        engine::async::DiscardMainThreadWork();
        engine::Layers::ResetNames();
    }

    // One frame of 0.02 s; `events` feeds this frame's input.
    void Frame(const std::function<void(engine::InputState&)>& events = {}) {
        input.BeginFrame();
        if (events) events(input);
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
    engine::InputState input;
    engine::Time time{engine::Time::Mode::Virtual};
    engine::Scene scene;
    engine::FrameLoop loop{scene, time};
    engine::PhysicsWorld2D physics;
};

}  // namespace game::testing
