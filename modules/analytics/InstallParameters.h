#pragma once
// The persisted install attribution: the first attribution ever received ("init"), the latest one
// ("act") and conversion data, all added as user properties to Amplitude events once an attribution
// has arrived. It also decides when events may be sent at all (CanBeSent).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "modules/analytics/AdjustAttribution.h"
#include "modules/analytics/framework/AUserData.h"

namespace MirelModules::Analytics {

// One copy of an attribution; its user-property keys end in its suffix.
class FromAdjust final : public ISerializableRecord {
public:
    explicit FromAdjust(std::string suffix = {}) : m_suffix(std::move(suffix)) {}

    std::optional<std::string> adid;
    std::optional<std::string> network;
    std::optional<std::string> adgroup;
    std::optional<std::string> campaign;
    std::optional<std::string> creative;
    std::optional<std::string> clickLabel;
    std::optional<std::string> trackerName;
    std::optional<std::string> trackerToken;
    std::optional<std::string> costType;
    double costAmount = 0.0;
    std::optional<std::string> costCurrency;

    void UpdateWithAdjustAttribution(const AdjustAttribution& attribution);
    // The eight texts, then the three cost fields when the attribution carried a cost.
    void Populate(ParameterMap& dictionary) const;
    // "media_source", "campaign", "af_siteid", "adset" and "af_ad" derived from this copy.
    void PopulateSimulatedAppsFlyerConversionData(ParameterMap& dictionary) const;
    // "adjust_" + parameter + "_" + suffix.
    std::string GetName(const std::string& parameter) const;

    const std::string& Suffix() const { return m_suffix; }
    bool HaveCost() const { return m_haveCost; }
    void VisitFields(FieldVisitor& fields) override;

private:
    // The user-property keys of Populate in its order, built once per suffix: the properties are
    // added to every Amplitude event. Reading a stored copy may change the suffix.
    const std::array<std::string, 11>& PropertyNames() const;

    std::string m_suffix;
    bool m_haveCost = false;
    mutable std::array<std::string, 11> m_propertyNames;
    mutable std::optional<std::string> m_namesSuffix;
};

// Conversion data of an earlier form, taken over from "Analytics_Conversion_Data" when the install
// parameters are made; nothing in this system writes that key.
class AppsFlyerConversionData final : public ISerializableRecord {
public:
    static constexpr const char* PREFS_KEY = "Analytics_Conversion_Data";

    std::vector<std::string> m_keys;
    std::vector<std::string> m_values;
    bool exists = false;

    static AppsFlyerConversionData Load();
    // Each key with its value (STRING_NULL_VALUE as none); nothing when the lists differ in length.
    void Populate(ParameterMap& dictionary) const;
    void VisitFields(FieldVisitor& fields) override;
};

class InstallParameters final : public AUserData {
public:
    static constexpr const char* PREFS_KEY = "Analytics_InstallParameters";

    void InitializeUserData() override;
    bool IsValid() const override { return true; }
    void Populate(ParameterMap& dictionary) const override;
    // The properties Populate adds (none before an attribution has arrived), kept until a field
    // may have changed.
    const ParameterMap& UserProperties() const;
    void VisitFields(FieldVisitor& fields) override;

    bool HaveBeenReceived() const { return m_haveBeenReceived; }
    bool CanBeSent() const { return m_haveBeenReceived || m_hasTimedOut; }

    // The first attribution fills "init" as well; every one fills "act". Saves the record.
    void UpdateWithAdjustAttribution(const AdjustAttribution& attribution);

    // Checks once a second, before each one-second delay, whether an attribution has arrived, for
    // at most maxWaitTime seconds rounded up to whole seconds; then CanBeSent() holds for the run.
    engine::Task<> WaitUntilCanBeSent(float maxWaitTime);

    const FromAdjust& AdjustInit() const { return m_adjustInit; }
    const FromAdjust& AdjustAct() const { return m_adjustAct; }
    const AppsFlyerConversionData& ConversionData() const { return m_appsFlyerConversionData; }

private:
    // The properties are made again only after a field may have changed (a new attribution, a new
    // record, a read of the stored form): they go with every Amplitude event.
    void FieldsChanged() { m_propertiesStale = true; }

    FromAdjust m_adjustInit{"init"};
    FromAdjust m_adjustAct{"act"};
    AppsFlyerConversionData m_appsFlyerConversionData;
    bool m_haveBeenReceived = false;
    bool m_hasTimedOut = false;
    mutable ParameterMap m_properties;
    mutable bool m_propertiesStale = true;
};

}  // namespace MirelModules::Analytics
