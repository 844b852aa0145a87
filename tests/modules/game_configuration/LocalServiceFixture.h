#pragma once
// mirel-config's local configuration service, run in-process behind the fake web transport: the
// client's requests reach the service's own logic with no socket and on the engine clock. A fault
// hook lets a test make any of the three requests misbehave.
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/engine/platform/ScratchDir.h"
#include "tests/support/FakeWebTransport.h"
#include "tools/mirel_config/LocalConfigService.h"

namespace MirelModules::GameConfiguration::testing {

inline constexpr const char* kServedConfig =
    R"({"variant":"served","settings":[{"id":"main","levelTime":42}]})";

class InProcessConfigService {
public:
    static constexpr const char* HOST = "config.test";
    enum class ERequest { ClientId, DataVersion, Configuration, Other };
    // An answer of its own for a request, or nullopt to let the service answer.
    using Fault = std::function<std::optional<engine::FakeWebAnswer>(ERequest, const engine::FakeWebCall&)>;

    InProcessConfigService() { WriteConfig(kServedConfig); }

    void WriteConfig(const std::string& text, const std::string& file = "GameConfig.json") {
        std::ofstream(m_dir.Path() / file, std::ios::binary | std::ios::trunc) << text;
    }

    // "http://config.test" + prefix + "/configuration-feeder".
    static std::string Base(const std::string& prefix = "/dev") {
        return std::string("http://") + HOST + prefix + "/configuration-feeder";
    }

    static ERequest KindOf(const engine::FakeWebCall& call) {
        const std::string& path = call.address.path;
        if (path.ends_with("/clientId")) return ERequest::ClientId;
        if (!path.ends_with("/config")) return ERequest::Other;
        return call.address.QueryValues().count("coordinate.clientId") ? ERequest::Configuration
                                                                       : ERequest::DataVersion;
    }

    // "METHOD path" of every transfer, with " +client" on configuration requests.
    std::vector<std::string> Seen() const {
        std::vector<std::string> seen;
        for (const auto& call : transport.Calls()) {
            seen.push_back(std::string(call.method == engine::WebRequest::Method::Post ? "POST " : "GET ") +
                           call.address.path + (KindOf(call) == ERequest::Configuration ? " +client" : ""));
        }
        return seen;
    }

    const std::filesystem::path& Dir() const { return m_dir.Path(); }

    Fault fault;

private:
    engine::FakeWebAnswer Answer(const engine::FakeWebCall& call) {
        if (fault) {
            if (auto answer = fault(KindOf(call), call)) return *answer;
        }
        // Only the service's own host answers; any other address is no service at all.
        if (call.address.host != HOST) return engine::FakeWebAnswer::Refused();
        MirelTools::ServiceRequest request{call.method == engine::WebRequest::Method::Post ? "POST" : "GET",
                                           call.address.path, call.address.QueryValues(), call.body};
        const MirelTools::ServiceAnswer answer = service.Handle(request);
        return engine::FakeWebAnswer::Text(answer.text, answer.status);
    }

    engine::testing::ScratchDir m_dir;

public:
    MirelTools::LocalConfigService service{m_dir.Path()};
    engine::FakeWebTransport transport{[this](const engine::FakeWebCall& call) { return Answer(call); }};

private:
    engine::ScopedWebTransport m_installed{transport};
};

}  // namespace MirelModules::GameConfiguration::testing
