#pragma once
// Loads a tracker's record from the preferences store, or makes, initializes and saves a new one.
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/Preferences.h"
#include "modules/analytics/framework/AUserData.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/framework/RecordJson.h"

namespace MirelModules::Analytics {

class UserDataLoader {
public:
    // The stored record if it can be read and is valid, else a new one (which replaces it in the
    // store). A record read back always carries the key it was loaded from, so later saves go
    // where it came from even when an older stored form lacked the key.
    template <typename T>
    static T Load(std::string_view prefsKey) {
        CheckRecordType<T>();
        const std::string text = engine::Preferences().GetString(prefsKey, "");
        if (!text.empty()) {
            T record;
            if (!RecordJson::Read(text, record)) {
                AnalyticsDebug::LogError("Old user, but serialization failed!");
            } else if (record.IsValid()) {
                record.prefsKey = std::string(prefsKey);
                return record;
            } else {
                AnalyticsDebug::LogError("Old user, but data is not valid!\nuserData: " + record.DebugText());
            }
        }
        return CreateNew<T>(prefsKey);
    }

    // A new, initialized record, saved at once under the key.
    template <typename T>
    static T CreateNew(std::string_view prefsKey) {
        CheckRecordType<T>();
        T record;
        record.InitializeUserData();
        record.prefsKey = std::string(prefsKey);
        record.Save();
        LogCreated(prefsKey, record);
        return record;
    }

private:
    template <typename T>
    static constexpr void CheckRecordType() {
        static_assert(std::is_base_of_v<AUserData, T>, "a user data record derives from AUserData");
        static_assert(std::is_default_constructible_v<T>, "a user data record can be made without arguments");
    }
    static void LogCreated(std::string_view prefsKey, const AUserData& record);
};

}  // namespace MirelModules::Analytics
