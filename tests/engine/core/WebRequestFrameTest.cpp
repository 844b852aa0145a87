// Web requests advance with the frame loop, early enough for their answers to be used that frame.
#include <gmock/gmock.h>

#include <memory>

#include "CoreFixture.h"
#include "engine/async/Awaitables.h"
#include "engine/platform/WebRequest.h"
#include "tests/support/FakeWebTransport.h"

namespace engine::testing {
namespace {

// Sends a request when it starts; its Update and a routine waiting for the answer note what they see.
class Fetcher : public Behaviour {
public:
    explicit Fetcher(Journal& journal) : m_journal(&journal) {}
    void Start() override {
        m_request = WebRequest::Get("http://service.test/");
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
    // The in-process service answers at the first advance after the request was sent.
    FakeWebTransport transport([](const FakeWebCall&) { return FakeWebAnswer::Text("answer"); });
    ScopedWebTransport installed(transport);
    m_scene.CreateObject("Fetcher").AddBehaviour<Fetcher>(m_journal);
    // Start sends it; the frame whose poll delivers the answer is the one looked at.
    for (int frame = 0; frame < 3 && std::ranges::find(m_journal, "handler") == m_journal.end(); ++frame) {
        m_journal.clear();
        Frames(1);
    }
    EXPECT_THAT(m_journal, ::testing::ElementsAre("handler", "Update sees the answer", "routine resumes",
                                                  "end of frame"));
    EXPECT_EQ(WebRequests::InFlight(), 0u);
}

}  // namespace
}  // namespace engine::testing
