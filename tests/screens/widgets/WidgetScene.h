/*
 * Owns one set of test services and steps its frame loop by hand, so time moves only through the
 * frames a test asks for. Main-thread work still queued is discarded when a test ends.
 */
#pragma once
// A headless scene on virtual time for the widget and event tests.
#include <gtest/gtest.h>

#include "engine/async/Scheduler.h"
#include "engine/platform/Log.h"
#include "engine/services/EngineServices.h"

namespace game::testing {

class WidgetScene : public ::testing::Test {
protected:
    WidgetScene() = default;
    ~WidgetScene() override { engine::async::DiscardMainThreadWork(); }

    void Frames(int count, double delta = 0.02) {
        for (int i = 0; i < count; ++i) loop.RunFrame(delta);
    }

    engine::LogCapture log;
    engine::EngineServices services{engine::EngineServicesSetup::ForTests()};
    // These references are taken from services, which therefore has to stay declared above them.
    engine::Time& time = services.GetTime();
    engine::Scene& scene = services.GetScene();
    engine::FrameLoop& loop = services.Loop();
};

}  // namespace game::testing
