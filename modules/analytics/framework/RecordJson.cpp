#include "modules/analytics/framework/RecordJson.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "modules/analytics/framework/JsonNesting.h"
#include "modules/analytics/framework/JsonPlainText.h"

namespace MirelModules::Analytics::RecordJson {

namespace {

using Json = nlohmann::ordered_json;

// A float is written with the fewest digits that read back as the same float ("0.1", not the
// double expansion of the float's binary value).
double ShortestDouble(float value) {
    if (!std::isfinite(value)) return static_cast<double>(value);
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double parsed = 0.0;
    std::from_chars(buffer, result.ptr, parsed);
    return parsed;
}

// Builds the JSON tree; used for records the direct writer below cannot take.
class JsonWriter final : public FieldVisitor {
public:
    explicit JsonWriter(Json& target) : m_target(target) {}

    void Field(const FieldKey& key, std::string& value) override { Put(key, value); }
    void Field(const FieldKey& key, std::optional<std::string>& value) override {
        Put(key, value ? *value : std::string());
    }
    void Field(const FieldKey& key, bool& value) override { Put(key, value); }
    void Field(const FieldKey& key, std::int32_t& value) override { Put(key, value); }
    void Field(const FieldKey& key, std::int64_t& value) override { Put(key, value); }
    void Field(const FieldKey& key, float& value) override { Put(key, ShortestDouble(value)); }
    void Field(const FieldKey& key, double& value) override { Put(key, value); }
    void Field(const FieldKey& key, std::vector<std::string>& value) override { Put(key, value); }
    void Field(const FieldKey& key, ISerializableRecord& value) override {
        Json nested = Json::object();
        JsonWriter writer(nested);
        value.VisitFields(writer);
        m_target[std::string(key.name)] = std::move(nested);
    }

private:
    template <typename T>
    void Put(const FieldKey& key, const T& value) {
        m_target[std::string(key.name)] = value;
    }
    Json& m_target;
};

// Writes the compact text directly, without building a tree: the record is saved at every event.
// The output is exactly the tree writer's. Texts that need escaping or checking and all floating
// point numbers are formatted by the JSON library itself, one value at a time. A record that lists
// a key twice in one object (the tree keeps the first position and the last value) is left to the
// tree writer.
class DirectWriter final : public FieldVisitor {
public:
    explicit DirectWriter(std::string& out) : m_out(out) {}

    bool NeedsTree() const { return m_needsTree; }

    void Object(ISerializableRecord& record) {
        Scope scope;
        Scope* const outer = m_scope;
        m_scope = &scope;
        m_out.push_back('{');
        record.VisitFields(*this);
        m_out.push_back('}');
        m_scope = outer;
    }

    void Field(const FieldKey& key, std::string& value) override {
        Key(key);
        Text(value);
    }
    void Field(const FieldKey& key, std::optional<std::string>& value) override {
        Key(key);
        Text(value ? std::string_view(*value) : std::string_view());
    }
    void Field(const FieldKey& key, bool& value) override {
        Key(key);
        m_out.append(value ? "true" : "false");
    }
    void Field(const FieldKey& key, std::int32_t& value) override { Integer(key, value); }
    void Field(const FieldKey& key, std::int64_t& value) override { Integer(key, value); }
    void Field(const FieldKey& key, float& value) override {
        Key(key);
        Library(Json(ShortestDouble(value)));
    }
    void Field(const FieldKey& key, double& value) override {
        Key(key);
        Library(Json(value));
    }
    void Field(const FieldKey& key, std::vector<std::string>& value) override {
        Key(key);
        m_out.push_back('[');
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i > 0) m_out.push_back(',');
            Text(value[i]);
        }
        m_out.push_back(']');
    }
    void Field(const FieldKey& key, ISerializableRecord& value) override {
        Key(key);
        Object(value);
    }

private:
    // Plain printable ASCII is written as it stands; anything else goes through the library.
    void Text(std::string_view text) {
        if (!JsonPlainText::TryAppendQuoted(m_out, text)) Library(Json(std::string(text)));
    }

    void Library(const Json& value) {
        m_out.append(value.dump(-1, ' ', false, Json::error_handler_t::replace));
    }

    template <typename T>
    void Integer(const FieldKey& key, T value) {
        Key(key);
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        m_out.append(buffer, result.ptr);
    }

    void Key(const FieldKey& key) {
        // A name already written in this object sends the record to the tree writer. Names are
        // compared only when a cheap mark of them was seen before in the object. An object with
        // more keys than a scope holds goes to the tree writer as well.
        Scope& scope = *m_scope;
        const std::string_view name = key.name;
        const auto slot = static_cast<std::uint8_t>(Mix(name));
        const std::uint64_t mark = std::uint64_t{1} << slot;
        if ((scope.marks & mark) != 0) {
            for (std::size_t i = 0; i < scope.count; ++i) {
                if (scope.slots[i] == slot && scope.names[i] == name) m_needsTree = true;
            }
        }
        scope.marks |= mark;
        if (scope.count < scope.names.size()) {
            scope.slots[scope.count] = slot;
            scope.names[scope.count++] = name;
        } else {
            m_needsTree = true;
        }
        const char separator = scope.hasKeys ? ',' : '\0';
        scope.hasKeys = true;
        if (JsonPlainText::TryAppendKey(m_out, separator, name)) return;
        if (separator != '\0') m_out.push_back(separator);
        Text(name);
        m_out.push_back(':');
    }

    // A cheap hash of the name: its length and its first and last eight bytes.
    static std::uint64_t Mix(std::string_view name) {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        const std::size_t n = name.size() < 8 ? name.size() : 8;
        if (n > 0) {
            std::memcpy(&head, name.data(), n);
            std::memcpy(&tail, name.data() + name.size() - n, n);
        }
        return ((head ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ name.size()) * 0x9E3779B97F4A7C15ull) >> 58;
    }

    // The keys written so far in one open object.
    struct Scope {
        std::array<std::string_view, 64> names;
        std::array<std::uint8_t, 64> slots;
        std::uint64_t marks = 0;
        std::size_t count = 0;
        bool hasKeys = false;
    };

    std::string& m_out;
    Scope* m_scope = nullptr;
    bool m_needsTree = false;
};

struct KindMismatch : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class JsonReader final : public FieldVisitor {
public:
    explicit JsonReader(const Json& source) : m_source(source) {}

    void Field(const FieldKey& key, std::string& value) override {
        const Json* found = Find(key);
        if (!found) return;
        if (found->is_null())
            value.clear();  // a missing text is the empty text
        else if (found->is_string())
            value = found->get<std::string>();
        else
            Mismatch(key, "a text");
    }
    void Field(const FieldKey& key, std::optional<std::string>& value) override {
        const Json* found = Find(key);
        if (!found) return;
        if (found->is_null())
            value.reset();
        else if (found->is_string())
            value = found->get<std::string>();
        else
            Mismatch(key, "a text");
    }
    void Field(const FieldKey& key, bool& value) override {
        const Json* found = Find(key);
        if (!found) return;
        if (!found->is_boolean()) Mismatch(key, "true or false");
        value = found->get<bool>();
    }
    void Field(const FieldKey& key, std::int32_t& value) override { ReadInteger(key, value); }
    void Field(const FieldKey& key, std::int64_t& value) override { ReadInteger(key, value); }
    void Field(const FieldKey& key, float& value) override {
        const double number = FiniteNumber(key);
        if (std::isnan(number)) return;
        if (std::fabs(number) > std::numeric_limits<float>::max()) Mismatch(key, "a number a float holds");
        value = static_cast<float>(number);
    }
    void Field(const FieldKey& key, double& value) override {
        const double number = FiniteNumber(key);
        if (!std::isnan(number)) value = number;
    }
    void Field(const FieldKey& key, std::vector<std::string>& value) override {
        const Json* found = Find(key);
        if (!found) return;
        if (found->is_null()) {
            value.clear();
            return;
        }
        if (!found->is_array()) Mismatch(key, "a list of texts");
        std::vector<std::string> items;
        items.reserve(found->size());
        for (const Json& item : *found) {
            if (item.is_null())
                items.emplace_back();
            else if (item.is_string())
                items.push_back(item.get<std::string>());
            else
                Mismatch(key, "a list of texts");
        }
        value = std::move(items);
    }
    void Field(const FieldKey& key, ISerializableRecord& value) override {
        const Json* found = Find(key);
        if (!found || found->is_null()) return;
        if (!found->is_object()) Mismatch(key, "an object");
        JsonReader reader(*found);
        value.VisitFields(reader);
    }

private:
    const Json* Find(const FieldKey& key) const {
        if (auto it = m_source.find(key.name); it != m_source.end()) return &*it;
        for (std::string_view older : key.olderNames) {
            if (auto it = m_source.find(older); it != m_source.end()) return &*it;
        }
        return nullptr;
    }

    template <typename T>
    void ReadInteger(const FieldKey& key, T& value) {
        const Json* found = Find(key);
        if (!found) return;
        if (found->is_number_unsigned()) {
            const auto number = found->get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                Mismatch(key, "a whole number in range");
            value = static_cast<T>(number);
        } else if (found->is_number_integer()) {
            const auto number = found->get<std::int64_t>();
            if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max()) {
                Mismatch(key, "a whole number in range");
            }
            value = static_cast<T>(number);
        } else if (found->is_number_float()) {
            // Readers of other stored forms write whole numbers as 3.0; take those, refuse fractions.
            // The range is tested before the cast, against bounds a double holds exactly: the
            // type's minimum and minus that (one past the maximum, which a double rounds up to).
            const double number = found->get<double>();
            const double lowest = static_cast<double>(std::numeric_limits<T>::min());
            if (!(number >= lowest && number < -lowest) || number != std::floor(number)) {
                Mismatch(key, "a whole number in range");
            }
            value = static_cast<T>(number);
        } else {
            Mismatch(key, "a whole number");
        }
    }

    // The number stored for the key; NaN when the key is absent. A value that is not a finite
    // number is refused.
    double FiniteNumber(const FieldKey& key) const {
        const Json* found = Find(key);
        if (!found) return std::numeric_limits<double>::quiet_NaN();
        if (!found->is_number()) Mismatch(key, "a number");
        const double number = found->get<double>();
        if (!std::isfinite(number)) Mismatch(key, "a finite number");
        return number;
    }

    [[noreturn]] static void Mismatch(const FieldKey& key, const char* expected) {
        throw KindMismatch("field \"" + std::string(key.name) + "\" is not " + expected);
    }

    const Json& m_source;
};

}  // namespace

std::string Write(const ISerializableRecord& record) {
    std::string text;
    Write(record, text);
    return text;
}

void Write(const ISerializableRecord& record, std::string& out) {
    // Visiting is shared by reading and writing; the writers only read the fields.
    auto& fields = const_cast<ISerializableRecord&>(record);
    out.clear();
    DirectWriter direct(out);
    direct.Object(fields);
    if (!direct.NeedsTree()) return;
    Json root = Json::object();
    JsonWriter writer(root);
    fields.VisitFields(writer);
    // Text that is not valid UTF-8 (a device name, say) is kept readable instead of failing the save.
    out = root.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool Read(std::string_view text, ISerializableRecord& record, std::string* error) {
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return false;
    };
    if (JsonNesting::TooDeep(text)) return fail(JsonNesting::TooDeepMessage());
    Json root = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return fail("not JSON");
    if (root.is_null()) return fail("no record");
    if (!root.is_object()) return fail("not a JSON object");
    try {
        JsonReader reader(root);
        record.VisitFields(reader);
    } catch (const KindMismatch& mismatch) {
        return fail(mismatch.what());
    }
    return true;
}

}  // namespace MirelModules::Analytics::RecordJson
