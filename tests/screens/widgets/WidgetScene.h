/*
 * Drives a scene by hand: the constructor binds the main thread to the test's thread, Frames
 * advances the loop by fixed steps, and the destructor discards main-thread work so that none
 * carries over to the next test.
 */
#pragma once
// A headless scene on virtual time for the widget and event tests.
#include <gtest/gtest.h>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace game::testing {

class WidgetScene : public ::testing::Test {
protected:
    WidgetScene() { engine::MainThread::BindToCurrentThread(); }
    ~WidgetScene() override { engine::async::DiscardMainThreadWork(); }

    void Frames(int count, double delta = 0.02) {
        for (int i = 0; i < count; ++i) loop.RunFrame(delta);
    }

    engine::LogCapture log;
    engine::Time time{engine::Time::Mode::Virtual};
    engine::Scene scene;
    // Declared last because it is built from the scene and the time, which must exist first and
    // outlive it.
    engine::FrameLoop loop{scene, time};
};

}  // namespace game::testing
