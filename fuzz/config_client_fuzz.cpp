// The remote configuration client on arbitrary answers of the service: the client id, the data
// version and the configuration text, each with a status code (or a redirect, or no answer), in
// the fake web transport on virtual time. Whatever is answered, a load ends once, through its
// callback or its error, and what it hands out or caches reads again.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Preferences.h"
#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/MirelConfigServerDataLoader.h"
#include "modules/game_configuration/WebRequestHelper.h"
#include "tests/support/FakeWebTransport.h"

using namespace MirelModules::GameConfiguration;

namespace {

constexpr long kStatuses[] = {200, 200, 200, 204, 301, 302, 400, 403, 404, 429, 500, 503};

struct Client {
    Client() {
        engine::MainThread::BindToCurrentThread();
        WebRequestHelper::SetScene(&scene);
        settings->developmentServerUrl = "http://config.test/dev/configuration-feeder";
        settings->selectedServerAppId = "app-1";
    }

    engine::ScopedMemoryPreferences prefs;
    engine::Time time{engine::Time::Mode::Virtual};
    engine::Scene scene;
    engine::FrameLoop loop{scene, time};
    std::shared_ptr<MirelConfigServerSettings> settings = std::make_shared<MirelConfigServerSettings>();
    std::shared_ptr<GameConfigurationTracker> tracker = std::make_shared<GameConfigurationTracker>();
};

engine::FakeWebAnswer AnswerFrom(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange<int>(0, 15)) {
        case 0:
            return engine::FakeWebAnswer::Refused();
        case 1:
            return engine::FakeWebAnswer::NeverAnswers();
        case 2:
            return engine::FakeWebAnswer::Redirect(input.ConsumeRandomLengthString(200));
        default: {
            const long status = input.PickValueInArray(kStatuses);
            return engine::FakeWebAnswer::Text(input.ConsumeRandomLengthString(100000), status);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Client client;
    FuzzedDataProvider input(data, size);
    client.prefs.Store().DeleteAll();
    if (input.ConsumeBool()) {
        client.prefs.Store().SetString(MirelConfigServerDataLoader::CACHED_CLIENT_ID_KEY, "client-1");
    }
    engine::FakeWebTransport transport([&input](const engine::FakeWebCall&) { return AnswerFrom(input); });
    engine::ScopedWebTransport installed(transport);

    int outcomes = 0;
    std::shared_ptr<ConfigData> loaded;
    {
        MirelConfigServerDataLoader loader(client.settings, std::make_shared<GeneratedFileSettings>(),
                                           client.tracker);
        loader.OnConfigDataLoadError = [&outcomes] { ++outcomes; };
        loader.LoadAsync<ConfigData>([&](std::shared_ptr<ConfigData> config) {
            ++outcomes;
            loaded = std::move(config);
        });
        // Longer than every deadline of the settings, in virtual time.
        for (int frame = 0; frame < 3000 && (outcomes == 0 || WebRequestHelper::Runner()); ++frame) {
            client.loop.RunFrame(0.05);
        }
        client.loop.RunFrames(2);
    }
    if (outcomes != 1) std::abort();  // a load ends exactly once
    const std::string cached =
        client.prefs.Store().GetString(MirelConfigServerDataLoader::CACHED_GAME_CONFIG_KEY);
    if (!cached.empty()) {
        try {
            ConfigData::Parse(cached);
        } catch (const ConfigFormatError&) {
            std::abort();  // a cached text is one that read
        }
    }
    engine::async::DiscardMainThreadWork();
    return 0;
}
