// The stored records read back at start-up (install parameters, the user's analytics record, the
// consent and configuration records), the attribution text and the stored lists, on arbitrary
// text: each reads or is refused, and a record that reads writes a text that reads back the same.
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>

#include "fuzz/FuzzSupport.h"
#include "modules/analytics/AdjustAttribution.h"
#include "modules/analytics/AnalyticsModuleTrackerLogic.h"
#include "modules/analytics/AnalyticsUserData.h"
#include "modules/analytics/InstallParameters.h"
#include "modules/analytics/framework/RecordJson.h"
#include "modules/analytics/internal/JsonListUtility.h"
#include "modules/game_configuration/GameConfigurationTracker.h"
#include "modules/user_consent/UserConsentUserData.h"

using namespace MirelModules;
using Analytics::ParameterMap;

namespace {

template <typename Record>
void ReadRecord(std::string_view text) {
    Record record;
    if (!Analytics::RecordJson::Read(text, record)) return;
    ParameterMap properties;
    if constexpr (std::is_base_of_v<Analytics::AUserData, Record>) {
        if (record.IsValid()) record.Populate(properties);
    } else {
        record.Populate(properties);
    }
    const std::string written = Analytics::RecordJson::Write(record);
    Record again;
    if (!Analytics::RecordJson::Read(written, again)) std::abort();  // its own form must read
    if (Analytics::RecordJson::Write(again) != written) std::abort();
}

// The session arithmetic on a stored user record: a record that was valid stays valid through a
// session (its counters never wrap), whatever numbers it held.
void RunSession(std::string_view text, float secondsPlayed) {
    Analytics::AnalyticsUserData record;
    if (!Analytics::RecordJson::Read(text, record)) return;
    const bool valid = record.IsValid();
    const Analytics::CustomTimeProvider now(engine::UtcTime{} + std::chrono::hours(24 * 365 * 57));
    Analytics::AnalyticsModuleTrackerLogic logic(record);
    logic.StartSession(now, 0.0f);
    logic.UpdateTimeSpentInGame(secondsPlayed);
    logic.PauseSession(now);
    (void)logic.CalculateSessionTime(now);
    (void)logic.GetLastPausedTime();
    if (valid && !record.IsValid()) std::abort();
}

template <typename T>
void ReadList(std::string_view text) {
    try {
        const auto list = Analytics::JsonListUtility<T>::FromJson(text);
        const auto again =
            Analytics::JsonListUtility<T>::FromJson(Analytics::JsonListUtility<T>::ToJson(list));
        if (again.size() != list.size()) std::abort();
    } catch (const std::runtime_error&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t choice = fuzz::TakeChoice(data, size);
    const std::string_view text = fuzz::Text(data, size);
    switch (choice % 8) {
        case 0:
            ReadRecord<Analytics::InstallParameters>(text);
            break;
        case 1:
            ReadRecord<Analytics::AnalyticsUserData>(text);
            RunSession(text, static_cast<float>(size) * 1.0e6f);
            break;
        case 2:
            ReadRecord<Analytics::AppsFlyerConversionData>(text);
            break;
        case 3:
            ReadRecord<UserConsent::UserConsentUserData>(text);
            break;
        case 4:
            ReadRecord<GameConfiguration::GameConfigurationUserData>(text);
            break;
        case 5:
            if (const auto attribution = Analytics::AdjustAttribution::FromJson(text)) {
                Analytics::InstallParameters parameters;
                parameters.UpdateWithAdjustAttribution(*attribution);
                ParameterMap properties;
                parameters.Populate(properties);
            }
            break;
        case 6:
            ReadList<std::int32_t>(text);
            break;
        default:
            ReadList<double>(text);
            ReadList<std::string>(text);
            break;
    }
    return 0;
}
