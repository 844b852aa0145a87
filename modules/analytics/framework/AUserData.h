#pragma once
// A persisted record owned by a tracker; its fields become user properties of every event.
#include <string>

#include "modules/analytics/framework/ParameterMap.h"
#include "modules/analytics/framework/RecordFields.h"

namespace MirelModules::Analytics {

class AUserData : public ISerializableRecord {
public:
    // The store key the record is saved under; persisted as the first key of the JSON object.
    std::string prefsKey;

    ~AUserData() override = default;

    // Fills a brand-new record.
    virtual void InitializeUserData() = 0;
    // Whether a loaded record may be used.
    virtual bool IsValid() const = 0;
    // Adds the record's user properties to the map.
    virtual void Populate(ParameterMap& dictionary) const = 0;
    // True for a record whose Populate always sets the same keys, whatever the record holds, and
    // only sets them (it reads nothing from the map): a map filled by an earlier call can then be
    // filled again in place instead of being built anew.
    virtual bool PopulatesFixedKeys() const { return false; }

    // Derived records call this first, then list their own fields.
    void VisitFields(FieldVisitor& fields) override { fields.Field("prefsKey", prefsKey); }

    // The text shown in log messages about the record: its qualified type name unless a record
    // has a text form of its own.
    virtual std::string DebugText() const;

    // Writes the JSON form to the preferences store under prefsKey. The store decides when it
    // reaches the disk.
    void Save() const;
    std::string ToJson() const;
};

// A record that keeps nothing but its key.
class EmptyUserData final : public AUserData {
public:
    void InitializeUserData() override {}
    bool IsValid() const override { return true; }
    void Populate(ParameterMap&) const override {}
};

}  // namespace MirelModules::Analytics
