// Web requests advance with the frame loop, early enough for their answers to be used that frame.
#include <gmock/gmock.h>

#include <chrono>
#include <memory>
#include <thread>

#include "CoreFixture.h"
#include "engine/async/Awaitables.h"
#include "engine/platform/WebRequest.h"

namespace engine::testing {
namespace {

// Sends a request when it starts; its Update and a routine waiting for the answer note what they see.
class Fetcher : public Behaviour {
public:
    explicit Fetcher(Journal& journal) : m_journal(&journal) {}
    void Start() override {
        // Refused before any connection (only http and https are allowed), so no service is needed.
        m_request = WebRequest::Get("gopher://127.0.0.1/");
        m_request->Send([this](const WebRequest&) { m_journal->push_back("handler"); });
        StartRoutine(AwaitAnswer());
    }
    void Update() override {
        if (m_request && m_request->IsDone() && !m_updateSawIt) {
            m_updateSawIt = true;
            m_journal->push_back("Update sees the answer");
        }
    }
    void LateUpdate() override { m_journal->push_back("end of frame"); }

private:
    Routine AwaitAnswer() {
        co_await WaitUntil([this] { return m_request->IsDone(); });
        m_journal->push_back("routine resumes");
    }
    Journal* m_journal;
    std::shared_ptr<WebRequest> m_request;
    bool m_updateSawIt = false;
};

TEST_F(CoreTest, TheLoopAdvancesWebRequestsBeforeUpdateAndRoutinesOfTheSameFrame) {
    m_scene.CreateObject("Fetcher").AddBehaviour<Fetcher>(m_journal);
    // The transfer fails on its first advance, but let a slow machine take a few frames.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::ranges::find(m_journal, "handler") == m_journal.end() &&
           std::chrono::steady_clock::now() < giveUp) {
        m_journal.clear();
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_THAT(m_journal, ::testing::ElementsAre("handler", "Update sees the answer", "routine resumes",
                                                  "end of frame"));
    EXPECT_EQ(WebRequests::InFlight(), 0u);
}

}  // namespace
}  // namespace engine::testing
