#pragma once
// A remote configuration client against mirel-config's local service in-process, on virtual time:
// a loader, its settings, and frames run until a load has an outcome.
#include <gtest/gtest.h>

#include <memory>

#include "engine/async/MainThread.h"
#include "engine/async/Scheduler.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/MirelConfigServerDataLoader.h"
#include "modules/game_configuration/WebRequestHelper.h"
#include "tests/modules/game_configuration/ConfigTestSupport.h"
#include "tests/modules/game_configuration/LocalServiceFixture.h"

namespace MirelModules::GameConfiguration::testing {

class ConfigServerClientTest : public ConfigTest {
protected:
    using Loader = MirelConfigServerDataLoader;
    using ERequest = InProcessConfigService::ERequest;

    ConfigServerClientTest() {
        engine::MainThread::BindToCurrentThread();
        WebRequestHelper::SetScene(&m_scene);
        m_settings->developmentServerUrl = InProcessConfigService::Base("/dev");
        m_settings->productionServerUrl = InProcessConfigService::Base("/prod");
        m_settings->selectedServerAppId = "app-1";
        engine::DeviceInfo device;
        device.appVersion = "2.3.4";
        engine::SetDevice(device);
    }
    ~ConfigServerClientTest() override {
        WebRequestHelper::SetScene(nullptr);
        engine::async::DiscardMainThreadWork();
    }

    std::unique_ptr<Loader> MakeLoader() {
        auto loader =
            std::make_unique<Loader>(m_settings, std::make_shared<GeneratedFileSettings>(), m_tracker);
        loader->OnConfigDataLoadError = [this] { ++m_loadErrors; };
        return loader;
    }

    // Runs a full load and frames until it has an outcome and the runner is gone (at most two
    // minutes of virtual time: longer than any deadline of the settings).
    void Load(Loader& loader) {
        m_loaded.reset();
        const int errorsBefore = m_loadErrors;
        loader.LoadAsync<ConfigData>(
            [this](std::shared_ptr<ConfigData> config) { m_loaded = std::move(config); });
        RunUntil([&] {
            return (m_loaded != nullptr || m_loadErrors != errorsBefore) && !WebRequestHelper::Runner();
        });
        m_loop.RunFrames(2);  // the runner's object goes at the end of a frame
    }

    template <typename Done>
    void RunUntil(Done done, double virtualSeconds = 120.0) {
        for (double passed = 0.0; !done() && passed < virtualSeconds; passed += 0.02) m_loop.RunFrame(0.02);
    }

    std::string Stored(const char* key) { return m_prefs.Store().GetString(key, "<none>"); }

    InProcessConfigService m_service;
    std::shared_ptr<MirelConfigServerSettings> m_settings = std::make_shared<MirelConfigServerSettings>();
    std::shared_ptr<GameConfigurationTracker> m_tracker = std::make_shared<GameConfigurationTracker>();
    engine::Time m_time{engine::Time::Mode::Virtual};
    engine::Scene m_scene;
    engine::FrameLoop m_loop{m_scene, m_time};
    std::shared_ptr<ConfigData> m_loaded;
    int m_loadErrors = 0;
};

}  // namespace MirelModules::GameConfiguration::testing
