/*
 * Gives the curve tests a common fixture and an axis-by-axis vector comparison. Tests move the
 * points, then call Frames so that components can react.
 */
#pragma once
// A headless scene on virtual time with four curve points placed in the world.
#include <gtest/gtest.h>

#include <array>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace game::testing {

inline void ExpectNear(engine::Vec3 actual, engine::Vec3 expected, float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CurveScene : public ::testing::Test {
protected:
    CurveScene() {
        engine::MainThread::BindToCurrentThread();
        const std::array<engine::Vec3, 4> at = {{{0, 0, 0}, {0, 4, 0}, {4, 4, 2}, {4, 0, 2}}};
        for (std::size_t i = 0; i < at.size(); ++i) {
            points[i] = &scene.CreateObject("P" + std::to_string(i));
            points[i]->SetPosition(at[i]);
        }
    }
    // Drops queued main-thread work while the scene still exists, so nothing carries over into the
    // next test.
    ~CurveScene() override { engine::async::DiscardMainThreadWork(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) loop.RunFrame(0.02);
    }

    // Declaration order matters: the loop is built from the scene and the time, and the log is
    // first so that it captures what the later members report.
    engine::LogCapture log;
    engine::Time time{engine::Time::Mode::Virtual};
    engine::Scene scene;
    engine::FrameLoop loop{scene, time};
    // Borrowed pointers to objects created in the scene.
    std::array<engine::SceneObject*, 4> points{};
};

}  // namespace game::testing
