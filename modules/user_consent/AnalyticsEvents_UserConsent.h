#pragma once
// The event names the consent tracker reports.
namespace MirelModules::UserConsent::AnalyticsEvents_UserConsent {

inline constexpr const char* POPUP_SCREEN_SHOWN = "POPUP_SCREEN_SHOWN";
inline constexpr const char* POPUP_SCREEN_CLICKED = "POPUP_SCREEN_CLICKED";

}  // namespace MirelModules::UserConsent::AnalyticsEvents_UserConsent
