/*
 * Answers from the preferences store when the text there passes IsValid, and otherwise suspends on
 * the platform call and stores its result.
 */
#include "modules/user_consent/AAdvertisingIdentifier.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Preferences.h"

namespace MirelModules::UserConsent {

engine::Task<std::string> AAdvertisingIdentifier::GetAsync() {
    auto& store = engine::Preferences();
    if (store.HasKey(PREFS_KEY)) {
        std::string cached = store.GetString(PREFS_KEY);
        if (IsValid(cached)) co_return cached;
    }
    std::string identifier = co_await GetInternal();
    engine::Preferences().SetString(PREFS_KEY, identifier);
    co_return identifier;
}

bool AAdvertisingIdentifier::IsValid(std::optional<std::string_view> value) {
    if (!value) return false;
    // all_of is true for an empty range, so "" counts as blank too; the unsigned char parameter
    // keeps isspace defined for bytes above 127.
    const bool blank =
        std::all_of(value->begin(), value->end(), [](unsigned char c) { return std::isspace(c) != 0; });
    return !blank && *value != INVALID;
}

}  // namespace MirelModules::UserConsent
