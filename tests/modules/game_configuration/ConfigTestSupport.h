#pragma once
// Shared pieces of the configuration tests: the built-in resources as the app ships them, a log
// capture, an in-memory store, and a small configuration text.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Resources.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/game_configuration/AConfigData.h"

namespace MirelModules::GameConfiguration::testing {

inline const std::string kGameConfigPrefix(MirelModules::Analytics::GameConfigDebug::PREFIX);
inline const std::string kMirelPrefix(MirelModules::Analytics::MirelDebug::PREFIX);

// Two settings items and two weapons that share an id.
inline constexpr const char* kTwoOfEach = R"({
  "variant": "v1",
  "settings": [
    {"id": "a", "levelTime": 60, "shipDamageRadius": 1.5, "shipSpeed": 2, "obstaclesMin": 2, "obstaclesMax": 5,
     "troopDurationPath": 12.5, "botAiDrawPath": true, "canControlRedWeapons": false, "waitFinishedLevelPopup": 1},
    {"id": "b", "levelTime": 30}
  ],
  "weapons": [
    {"id": "w", "name": "first", "radiusMin": 1, "radiusMax": 5, "force": 7},
    {"id": "w", "name": "second", "radiusMin": 2, "radiusMax": 4}
  ]
})";

class ConfigTest : public ::testing::Test {
protected:
    ConfigTest() {
        engine::Resources::SetRoot(SIEGE_RESOURCE_DIR);
        AConfigData::ForgetCurrentForTesting();
    }
    ~ConfigTest() override { AConfigData::ForgetCurrentForTesting(); }

    bool LoggedConfig(engine::LogLevel level, const std::string& text) const {
        return m_log.Has(level, kGameConfigPrefix + text);
    }

    engine::LogCapture m_log;
    engine::ScopedMemoryPreferences m_prefs;
};

}  // namespace MirelModules::GameConfiguration::testing
