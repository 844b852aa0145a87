/*
 * Reads a JSON object through typed getters that throw DataError, with the file and field path,
 * when a value does not fit. Parse puts the text into a shared Document, and each node holds that
 * document beside a raw pointer into its tree, so a node keeps the whole tree alive. Getters look
 * a key up through Field when it is required or Optional when it may be absent, and both note the
 * key in the node's read list. ExpectNoOtherFields compares the object with that list, so call it
 * after the node's other getters.
 */
#include "engine/data/DataNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/Resources.h"

namespace engine {

using Json = nlohmann::ordered_json;

// Nodes point straight into root, so it must not change once the first node exists.
struct DataNode::Document {
    std::string file;
    Json root;
};

namespace {

// What the file holds where a value was expected, short enough for one log line.
std::string Describe(const Json* value) {
    if (value == nullptr) return "nothing";
    std::string text = value->dump();
    constexpr std::size_t kLongest = 40;
    // A longer value keeps its first 40 bytes, so the result is at most 43 with the dots.
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
}

}  // namespace

DataNode DataNode::Parse(const std::string& file, const std::string& text) {
    auto document = std::make_shared<Document>();
    document->file = file;
    try {
        document->root = Json::parse(text);
    } catch (const Json::parse_error& error) {
        // The parser's text names the line and column of the fault.
        throw DataError(file, "", "a JSON text", std::string("a fault (") + error.what() + ")");
    }
    // Lookups by key need an object; valid JSON such as [1, 2] or 5 is refused here.
    if (!document->root.is_object())
        throw DataError(file, "", "a JSON object at the top", Describe(&document->root));
    // Moving the shared pointer below leaves the Document where it is, so this address stays
    // valid.
    const Json* root = &document->root;
    return DataNode(std::move(document), root, "");
}

DataNode DataNode::Load(const std::string& resourcePath) {
    const std::optional<std::string> text = Resources::LoadText(resourcePath);
    if (!text) throw DataError(resourcePath, "", "a file under the built-in resources", "none");
    return Parse(resourcePath, *text);
}

// Each node built here starts its own read list, so two Object calls for the same key do not see
// each other's reads. The list sits behind a pointer, which lets const getters add to it.
DataNode::DataNode(std::shared_ptr<const Document> document, const Json* value, std::string path)
    : m_document(std::move(document)),
      m_value(value),
      m_path(std::move(path)),
      m_read(std::make_shared<std::vector<std::string>>()) {}

// At the top the key stands alone, "bursts"; below it the parent's path comes first,
// "bursts.count".
std::string DataNode::FieldPath(std::string_view key) const {
    return m_path.empty() ? std::string(key) : m_path + "." + std::string(key);
}

// Always throws. Callers rely on that and go on to use the value without an else branch.
void DataNode::FailAt(const std::string& path, const Json* value, const std::string& expected) const {
    throw DataError(File(), path, expected, Describe(value));
}

// Lets a caller reject a value by its own rule. The lookup also marks the key as read, and a
// missing key is reported as "nothing".
void DataNode::Fail(std::string_view key, const std::string& expected) const {
    FailAt(FieldPath(key), Optional(key), expected);
}

const Json* DataNode::Optional(std::string_view key) const {
    const std::string name(key);
    // The name is noted even when the field is absent, so optional fields appear among the known
    // ones. Each name is kept once, in order of first request.
    if (std::find(m_read->begin(), m_read->end(), name) == m_read->end()) m_read->push_back(name);
    const auto found = m_value->find(name);
    return found == m_value->end() ? nullptr : &*found;
}

const Json& DataNode::Field(std::string_view key) const {
    const Json* value = Optional(key);
    if (value == nullptr) throw DataError(File(), FieldPath(key), "a value", "none (the field is missing)");
    return *value;
}

const std::string& DataNode::File() const { return m_document->file; }

// Does not mark the key as read: a field only tested here is still refused by ExpectNoOtherFields.
bool DataNode::Has(std::string_view key) const { return m_value->contains(std::string(key)); }

std::vector<std::string> DataNode::Keys() const {
    std::vector<std::string> keys;
    for (const auto& item : m_value->items()) keys.push_back(item.key());
    return keys;
}

float DataNode::NumberAt(const Json& value, const std::string& path) const {
    if (!value.is_number()) FailAt(path, &value, "a number");
    const double number = value.get<double>();
    // Checked as a double before narrowing: 1e39 is finite there but beyond the largest float,
    // about 3.4e38.
    if (!std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max())
        FailAt(path, &value, "a number within the range of a float");
    return static_cast<float>(number);
}

float DataNode::Number(std::string_view key) const { return NumberAt(Field(key), FieldPath(key)); }

// The fallback stands in only for a missing key. An explicit null counts as a value and fails the
// type check, here and in the other getters with a fallback.
float DataNode::Number(std::string_view key, float fallback) const {
    const Json* value = Optional(key);
    return value == nullptr ? fallback : NumberAt(*value, FieldPath(key));
}

int DataNode::Integer(std::string_view key, int minimum) const {
    const Json& value = Field(key);
    const std::string expected = "a whole number of at least " + std::to_string(minimum);
    // Goes by how the number is written: 3 passes, 3.0 is held as a floating-point value and
    // fails.
    if (!value.is_number_integer()) FailAt(FieldPath(key), &value, expected);
    // Read as 64 bits so that 3000000000 reaches the range check intact instead of being narrowed
    // first.
    const auto number = value.get<std::int64_t>();
    if (number < minimum || number > std::numeric_limits<int>::max())
        FailAt(FieldPath(key), &value, expected);
    return static_cast<int>(number);
}

bool DataNode::Flag(std::string_view key, bool fallback) const {
    const Json* value = Optional(key);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) FailAt(FieldPath(key), value, "true or false");
    return value->get<bool>();
}

std::string DataNode::TextAt(const Json& value, const std::string& path) const {
    if (!value.is_string()) FailAt(path, &value, "a text in double quotes");
    return value.get<std::string>();
}

std::string DataNode::Text(std::string_view key) const { return TextAt(Field(key), FieldPath(key)); }

std::string DataNode::Text(std::string_view key, const std::string& fallback) const {
    const Json* value = Optional(key);
    return value == nullptr ? fallback : TextAt(*value, FieldPath(key));
}

Vec2 DataNode::Vector2At(const Json& value, const std::string& path) const {
    // The size check keeps the indexing below in bounds. A bad y of "offset" is then reported as
    // offset[1].
    if (!value.is_array() || value.size() != 2) FailAt(path, &value, "an array of 2 numbers [x, y]");
    return {NumberAt(value[0], path + "[0]"), NumberAt(value[1], path + "[1]")};
}

Vec2 DataNode::Vector2(std::string_view key) const { return Vector2At(Field(key), FieldPath(key)); }

Vec2 DataNode::Vector2(std::string_view key, Vec2 fallback) const {
    const Json* value = Optional(key);
    return value == nullptr ? fallback : Vector2At(*value, FieldPath(key));
}

Vec3 DataNode::Vector3(std::string_view key) const {
    const Json& value = Field(key);
    const std::string path = FieldPath(key);
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
        FailAt(path, &value, "an array of 2 or 3 numbers [x, y] or [x, y, z]");
    // Two numbers give z = 0, so [1, 2] becomes (1, 2, 0).
    const float z = value.size() == 3 ? NumberAt(value[2], path + "[2]") : 0.0f;
    return {NumberAt(value[0], path + "[0]"), NumberAt(value[1], path + "[1]"), z};
}

Color DataNode::ColourAt(const Json& value, const std::string& path) const {
    const std::string expected = "a colour: an array of 3 or 4 numbers from 0 to 1 [r, g, b, a]";
    if (!value.is_array() || value.size() < 3 || value.size() > 4) FailAt(path, &value, expected);
    // Alpha starts at 1, so [1, 0.5, 0] becomes the opaque (1, 0.5, 0, 1).
    float parts[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (!value[i].is_number()) FailAt(path, &value, expected);
        const double part = value[i].get<double>();
        // Both ends are allowed. A bad part is reported under the colour's own path, without an
        // index, and shows the whole array.
        if (!(part >= 0.0 && part <= 1.0)) FailAt(path, &value, expected);
        parts[i] = static_cast<float>(part);
    }
    return {parts[0], parts[1], parts[2], parts[3]};
}

Color DataNode::Colour(std::string_view key) const { return ColourAt(Field(key), FieldPath(key)); }

Color DataNode::Colour(std::string_view key, Color fallback) const {
    const Json* value = Optional(key);
    return value == nullptr ? fallback : ColourAt(*value, FieldPath(key));
}

// Only the object's own key is marked as read here; its inner fields are tracked by the returned
// node, which needs its own ExpectNoOtherFields call.
DataNode DataNode::Object(std::string_view key) const {
    const Json& value = Field(key);
    if (!value.is_object()) FailAt(FieldPath(key), &value, "an object in braces");
    return DataNode(m_document, &value, FieldPath(key));
}

std::vector<DataNode> DataNode::Objects(std::string_view key) const {
    const Json& value = Field(key);
    const std::string path = FieldPath(key);
    if (!value.is_array()) FailAt(path, &value, "an array of objects");
    std::vector<DataNode> items;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The index becomes part of the item's path, so a fault inside the third item reads like
        // "waves[2].count". An empty array gives an empty list.
        const std::string itemPath = path + "[" + std::to_string(i) + "]";
        if (!value[i].is_object()) FailAt(itemPath, &value[i], "an object in braces");
        items.push_back(DataNode(m_document, &value[i], itemPath));
    }
    return items;
}

// One item that is not a text fails the whole read, so callers never get a partial list.
std::vector<std::string> DataNode::Texts(std::string_view key) const {
    const Json& value = Field(key);
    const std::string path = FieldPath(key);
    if (!value.is_array()) FailAt(path, &value, "an array of texts");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < value.size(); ++i)
        texts.push_back(TextAt(value[i], path + "[" + std::to_string(i) + "]"));
    return texts;
}

// Each item must be a pair: [[0, 1], [2]] under "points" fails at points[1].
std::vector<Vec2> DataNode::Vector2s(std::string_view key) const {
    const Json& value = Field(key);
    const std::string path = FieldPath(key);
    if (!value.is_array()) FailAt(path, &value, "an array of [x, y] pairs");
    std::vector<Vec2> points;
    for (std::size_t i = 0; i < value.size(); ++i)
        points.push_back(Vector2At(value[i], path + "[" + std::to_string(i) + "]"));
    return points;
}

// Catches misspelt optional fields, which would otherwise silently take their fallback. With
// "speed" and "size" read, a leftover "sped" throws "no other field here than speed, size". The
// first unread field in file order is the one reported.
void DataNode::ExpectNoOtherFields() const {
    for (const auto& item : m_value->items()) {
        if (std::find(m_read->begin(), m_read->end(), item.key()) != m_read->end()) continue;
        std::string known;
        for (const std::string& key : *m_read) known += (known.empty() ? "" : ", ") + key;
        FailAt(FieldPath(item.key()), &item.value(), "no other field here than " + known);
    }
}

}  // namespace engine
