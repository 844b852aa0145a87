// mirel-config serve's request handling: whatever a request holds (method, path, query, body),
// nothing outside the served folder is ever read or answered, and every file named by an app id
// lies in that folder.
#include <fuzzer/FuzzedDataProvider.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/mirel_config/LocalConfigService.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSecret = "SECRET-OUTSIDE-THE-FOLDER";

// A folder served (GameConfig.json and A.json) beside files it must never give out.
const fs::path& ServedFolder() {
    static const fs::path served = [] {
        const fs::path root = fs::temp_directory_path() / ("config_serve_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(root / "served" / "sub");
        std::ofstream(root / "served" / "GameConfig.json") << R"({"served":"default"})";
        std::ofstream(root / "served" / "A.json") << R"({"served":"A"})";
        for (const fs::path& outside :
             {root / "secret.json", root / "GameConfig.json.json", root / "served" / "sub" / "B.json"})
            std::ofstream(outside) << kSecret;
        return root / "served";
    }();
    return served;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    static MirelTools::LocalConfigService service(ServedFolder());
    MirelTools::ServiceRequest request;
    request.method = in.ConsumeBool() ? (in.ConsumeBool() ? "GET" : "POST") : in.ConsumeRandomLengthString(8);
    request.path = in.ConsumeBool() ? "/configuration-feeder/config" : in.ConsumeRandomLengthString(64);
    for (int i = in.ConsumeIntegralInRange<int>(0, 4); i > 0; --i) {
        std::string key = in.ConsumeBool() ? (in.ConsumeBool() ? "coordinate.appId" : "coordinate.clientId")
                                           : in.ConsumeRandomLengthString(24);
        request.query.emplace(std::move(key), in.ConsumeRandomLengthString(64));
    }
    request.body = in.ConsumeRemainingBytesAsString();

    const MirelTools::ServiceAnswer answer = service.Handle(request);
    if (answer.text.find(kSecret) != std::string::npos) std::abort();
    for (const auto& [key, value] : request.query) {
        if (service.FileFor(value).parent_path() != ServedFolder()) std::abort();
    }
    return 0;
}
