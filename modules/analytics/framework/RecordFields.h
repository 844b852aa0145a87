#pragma once
// The persisted fields of a stored record, listed once in VisitFields: the same list writes the
// record's JSON form and reads it back, so the two can never drift apart. A record lists its base's
// fields first (by calling the base's VisitFields), then its own in declaration order.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace MirelModules::Analytics {

class FieldVisitor;

class ISerializableRecord {
public:
    virtual ~ISerializableRecord() = default;
    virtual void VisitFields(FieldVisitor& fields) = 0;
};

// The name a field is stored under, and older names that are still accepted when reading (the
// first one present wins, the current name first). Older names live in a static array of the
// record: static constexpr std::string_view kOlderKeys[] = {"a", "b"};
struct FieldKey {
    FieldKey(const char* fieldName) : name(fieldName) {}       // NOLINT: plain names read best
    FieldKey(std::string_view fieldName) : name(fieldName) {}  // NOLINT
    FieldKey(std::string_view fieldName, std::span<const std::string_view> older)
        : name(fieldName), olderNames(older) {}

    std::string_view name;
    std::span<const std::string_view> olderNames;
};

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;
    virtual void Field(const FieldKey& key, std::string& value) = 0;
    // A text that may be none: written as "" when none, read back as none from null.
    virtual void Field(const FieldKey& key, std::optional<std::string>& value) = 0;
    virtual void Field(const FieldKey& key, bool& value) = 0;
    virtual void Field(const FieldKey& key, std::int32_t& value) = 0;
    virtual void Field(const FieldKey& key, std::int64_t& value) = 0;
    virtual void Field(const FieldKey& key, float& value) = 0;
    virtual void Field(const FieldKey& key, double& value) = 0;
    virtual void Field(const FieldKey& key, std::vector<std::string>& value) = 0;
    // A nested record, stored as a nested JSON object.
    virtual void Field(const FieldKey& key, ISerializableRecord& value) = 0;
};

}  // namespace MirelModules::Analytics
