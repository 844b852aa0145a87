#pragma once
// For a web transport: transfers that could not begin. Each is logged at once and ends as a
// transport error in the transport's next Poll, like any other ending.
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/WebRequest.h"
#include "engine/platform/WebTransport.h"

namespace engine {

class FailedStarts {
public:
    void Add(WebRequest& request, std::string error) {
        Log::Error("Web request to " + Log::Printable(request.CurrentUrl()) + " could not start: " + error);
        WebTransferEnd end;
        end.request = &request;
        end.transportError = true;
        end.error = std::move(error);
        m_ends.push_back(std::move(end));
    }
    // An aborted request reports no end.
    void Forget(const WebRequest& request) {
        std::erase_if(m_ends, [&](const WebTransferEnd& end) { return end.request == &request; });
    }
    void MoveInto(std::vector<WebTransferEnd>& ended) {
        for (auto& end : std::exchange(m_ends, {})) ended.push_back(std::move(end));
    }

private:
    std::vector<WebTransferEnd> m_ends;
};

}  // namespace engine
