/*
 * Keeps the install attribution as two copies, the first received and the latest, and turns them,
 * together with conversion data, into user properties. A new attribution enters through
 * UpdateWithAdjustAttribution, which fills the copies, marks the properties stale and saves the
 * record. UserProperties rebuilds its map at the next request and hands back that same map until a
 * field may have changed again. WaitUntilCanBeSent holds back whoever awaits it until an
 * attribution has come or the time is up, and then opens the gate that CanBeSent reads.
 */
#include "modules/analytics/InstallParameters.h"

#include <algorithm>
#include <cctype>

#include "engine/async/Awaitables.h"
#include "engine/platform/Preferences.h"
#include "modules/analytics/AnalyticsConstants.h"
#include "modules/analytics/framework/LogChannels.h"
#include "modules/analytics/framework/RecordJson.h"
#include "modules/analytics/internal/NetworkNameSimplifier.h"

namespace MirelModules::Analytics {

namespace {

// An absent text becomes an empty value, so its key still enters the map instead of being left
// out.
ParameterValue TextValue(const std::optional<std::string>& text) {
    return text ? ParameterValue(*text) : ParameterValue{};
}

}  // namespace

// Replaces every attribution field, also with absent ones, so nothing of an earlier attribution
// stays behind. The suffix is kept, and with it the property keys.
void FromAdjust::UpdateWithAdjustAttribution(const AdjustAttribution& attribution) {
    adid = attribution.adid;
    network = attribution.network;
    adgroup = attribution.adgroup;
    campaign = attribution.campaign;
    creative = attribution.creative;
    clickLabel = attribution.clickLabel;
    trackerName = attribution.trackerName;
    trackerToken = attribution.trackerToken;
    costType = attribution.costType;
    // The amount is a plain number, so 0.0 could be a real cost or a missing one; m_haveCost tells
    // the two apart.
    costAmount = attribution.costAmount.value_or(0.0);
    costCurrency = attribution.costCurrency;
    m_haveCost = attribution.costAmount.has_value();
}

std::string FromAdjust::GetName(const std::string& parameter) const {
    return "adjust_" + parameter + "_" + m_suffix;
}

const std::array<std::string, 11>& FromAdjust::PropertyNames() const {
    // m_namesSuffix starts without a value, which differs from any suffix, even an empty one, so
    // the first call builds the names. With the suffix "act", "network" becomes
    // "adjust_network_act".
    if (m_namesSuffix != m_suffix) {
        // Populate picks the names by index, so this order and its indices must change together;
        // the cost names sit at 8 to 10.
        static const char* const kParameters[] = {"adid",     "network",    "adgroup",     "campaign",
                                                  "creative", "clickLabel", "trackerName", "trackerToken",
                                                  "costType", "costAmount", "costCurrency"};
        for (std::size_t i = 0; i < m_propertyNames.size(); ++i) m_propertyNames[i] = GetName(kParameters[i]);
        m_namesSuffix = m_suffix;
    }
    return m_propertyNames;
}

void FromAdjust::Populate(ParameterMap& dictionary) const {
    const auto& names = PropertyNames();
    dictionary[names[0]] = TextValue(adid);
    dictionary[names[1]] = TextValue(network);
    dictionary[names[2]] = TextValue(adgroup);
    dictionary[names[3]] = TextValue(campaign);
    dictionary[names[4]] = TextValue(creative);
    dictionary[names[5]] = TextValue(clickLabel);
    dictionary[names[6]] = TextValue(trackerName);
    dictionary[names[7]] = TextValue(trackerToken);
    // Without an amount the three cost keys are left out altogether, even when a cost type or
    // currency is present.
    if (m_haveCost) {
        dictionary[names[8]] = TextValue(costType);
        dictionary[names[9]] = costAmount;
        dictionary[names[10]] = TextValue(costCurrency);
    }
}

// These keys carry no suffix, so a second copy written to the same map would replace the first.
// The ad group fills both "af_siteid" and "adset".
void FromAdjust::PopulateSimulatedAppsFlyerConversionData(ParameterMap& dictionary) const {
    dictionary["media_source"] = TextValue(NetworkNameSimplifier::Simplify(network));
    dictionary["campaign"] = TextValue(campaign);
    dictionary["af_siteid"] = TextValue(adgroup);
    dictionary["adset"] = TextValue(adgroup);
    dictionary["af_ad"] = TextValue(creative);
}

void FromAdjust::VisitFields(FieldVisitor& fields) {
    fields.Field("adid", adid);
    fields.Field("network", network);
    fields.Field("adgroup", adgroup);
    fields.Field("campaign", campaign);
    fields.Field("creative", creative);
    fields.Field("clickLabel", clickLabel);
    fields.Field("trackerName", trackerName);
    fields.Field("trackerToken", trackerToken);
    fields.Field("costType", costType);
    fields.Field("costAmount", costAmount);
    fields.Field("costCurrency", costCurrency);
    fields.Field("m_suffix", m_suffix);
    fields.Field("m_haveCost", m_haveCost);
}

AppsFlyerConversionData AppsFlyerConversionData::Load() {
    AppsFlyerConversionData data;
    const std::string text = engine::Preferences().GetString(PREFS_KEY, "");
    // Missing and blank text both count as no data: all_of over an empty text is true, so exists
    // becomes false and the read is skipped.
    data.exists =
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
    if (data.exists && !RecordJson::Read(text, data)) {
        // Unreadable data must not stop the install parameters from being made: treat it as absent.
        AnalyticsDebug::LogError("Stored conversion data could not be read; it is ignored.");
        // A failed read may have filled some fields already, so the whole object is replaced,
        // which also sets exists back to false.
        data = AppsFlyerConversionData();
    }
    return data;
}

void AppsFlyerConversionData::Populate(ParameterMap& dictionary) const {
    // Keys and values pair up by position, so lists of unequal length cannot be matched.
    if (m_keys.size() != m_values.size()) return;
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        dictionary[m_keys[i]] =
            m_values[i] == STRING_NULL_VALUE ? ParameterValue{} : ParameterValue(m_values[i]);
    }
}

void AppsFlyerConversionData::VisitFields(FieldVisitor& fields) {
    static constexpr std::string_view kOlderKeys[] = {"cachedConversionDataKeys",
                                                      "m_cachedConversionDataKeys"};
    static constexpr std::string_view kOlderValues[] = {"cachedConversionDataValues",
                                                        "m_cachedConversionDataValues"};
    fields.Field({"m_keys", kOlderKeys}, m_keys);
    fields.Field({"m_values", kOlderValues}, m_values);
    fields.Field("exists", exists);
}

void InstallParameters::InitializeUserData() {
    m_adjustInit = FromAdjust("init");
    m_adjustAct = FromAdjust("act");
    // Conversion data is fetched from its own key here, for a new record; afterwards it is stored
    // among this record's fields.
    m_appsFlyerConversionData = AppsFlyerConversionData::Load();
    FieldsChanged();
}

const ParameterMap& InstallParameters::UserProperties() const {
    if (m_propertiesStale) {
        // Later entries replace earlier ones under the same key, as when they are added one by one.
        m_properties.clear();
        if (m_haveBeenReceived) {
            m_adjustInit.Populate(m_properties);
            m_adjustAct.Populate(m_properties);
            if (m_appsFlyerConversionData.exists)
                m_appsFlyerConversionData.Populate(m_properties);
            else
                m_adjustInit.PopulateSimulatedAppsFlyerConversionData(m_properties);
        }
        m_propertiesStale = false;
    }
    return m_properties;
}

void InstallParameters::Populate(ParameterMap& dictionary) const {
    OrderedPut put(dictionary);
    for (const auto& [key, value] : UserProperties()) put(key, value);
}

void InstallParameters::VisitFields(FieldVisitor& fields) {
    // Visitors may write the fields (reading the stored form does).
    FieldsChanged();
    AUserData::VisitFields(fields);
    fields.Field("m_adjustInit", m_adjustInit);
    fields.Field("m_adjustAct", m_adjustAct);
    fields.Field("m_appsFlyerConversionData", m_appsFlyerConversionData);
    fields.Field("m_haveBeenReceived", m_haveBeenReceived);
    fields.Field("m_hasTimedOut", m_hasTimedOut);
}

void InstallParameters::UpdateWithAdjustAttribution(const AdjustAttribution& attribution) {
    // The flag is among the stored fields, so a later run that reads the record back leaves the
    // first copy untouched.
    if (!m_haveBeenReceived) {
        m_adjustInit.UpdateWithAdjustAttribution(attribution);
        m_haveBeenReceived = true;
    }
    m_adjustAct.UpdateWithAdjustAttribution(attribution);
    FieldsChanged();
    Save();
}

engine::Task<> InstallParameters::WaitUntilCanBeSent(float maxWaitTime) {
    const float limit = maxWaitTime * 1000.0f;
    std::int32_t waited = 0;
    // The limit is in milliseconds: 2.5 seconds gives 2500, so delays start at 0, 1000 and 2000
    // and the wait lasts about three seconds. Zero or a negative time skips the loop.
    while (limit > static_cast<float>(waited) && !m_haveBeenReceived) {
        waited += 1000;
        co_await engine::WaitMilliseconds(1000);
    }
    // Set on both ways out of the loop, so it also becomes true when an attribution ended the
    // wait.
    m_hasTimedOut = true;
}

}  // namespace MirelModules::Analytics
