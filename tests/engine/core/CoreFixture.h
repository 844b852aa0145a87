#pragma once
// Shared fixture: a virtual loop clock, a scene and its frame loop, this thread as the main thread, a
// log capture, and a behaviour that records its hooks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"

namespace engine::testing {

using Journal = std::vector<std::string>;

// Writes "<label>.<Hook>" into a journal for every lifecycle hook; counts fixed steps separately so
// frame-by-frame journals stay readable.
class Recorder : public Behaviour {
public:
    Recorder(Journal& journal, std::string label) : m_journal(&journal), m_label(std::move(label)) {}

    void Inject(di::Container&) override { Note("Inject"); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { ++fixedUpdates; }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    int fixedUpdates = 0;

protected:
    void Note(const std::string& hook) { m_journal->push_back(m_label + "." + hook); }

private:
    Journal* m_journal;
    std::string m_label;
};

class CoreTest : public ::testing::Test {
protected:
    CoreTest() : m_loop(m_scene, m_time) { MainThread::BindToCurrentThread(); }
    ~CoreTest() override { async::DiscardMainThreadWork(); }

    // Frames of exactly `delta` seconds.
    void Frames(int count, double delta = 0.02) {
        for (int i = 0; i < count; ++i) m_loop.RunFrame(delta);
    }

    // Declared before the scene: the scene's teardown still runs hooks that write to them.
    LogCapture m_log;
    Journal m_journal;
    Time m_time{Time::Mode::Virtual};
    Scene m_scene;
    FrameLoop m_loop;
};

}  // namespace engine::testing
