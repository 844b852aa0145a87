#pragma once
// One value of a data file under the built-in resources (JSON), read as the engine's types.
//
// Every read names what it expects; a field that is missing or of another kind throws DataError
// naming the file, the field's path and the expectation. Fields read with a fallback may be left
// out. Vectors are arrays of numbers ([x, y] or [x, y, z]); colours are [r, g, b] or [r, g, b, a]
// with components from 0 to 1. A reader that has taken what it knows calls ExpectNoOtherFields(),
// so that a misspelt optional field is reported instead of silently ignored.
//
// Nodes are cheap handles onto one parsed document, which lives as long as any node of it.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/DataError.h"

namespace engine {

class DataNode {
public:
    // Reads the resource at `resourcePath` (with its extension, "Scene/Effects.json") through
    // engine::Resources. DataError when it is missing, is not JSON or is not a JSON object.
    static DataNode Load(const std::string& resourcePath);
    // Parses `text` as if it were the file `file` (for tests and tools).
    static DataNode Parse(const std::string& file, const std::string& text);

    const std::string& File() const;
    // The dotted path of this node within its file; empty for the top.
    const std::string& Path() const { return m_path; }

    bool Has(std::string_view key) const;
    // The keys of this object, in the file's order.
    std::vector<std::string> Keys() const;

    float Number(std::string_view key) const;
    float Number(std::string_view key, float fallback) const;
    // A whole number of at least `minimum`.
    int Integer(std::string_view key, int minimum) const;
    bool Flag(std::string_view key, bool fallback) const;
    std::string Text(std::string_view key) const;
    std::string Text(std::string_view key, const std::string& fallback) const;
    Vec2 Vector2(std::string_view key) const;
    Vec2 Vector2(std::string_view key, Vec2 fallback) const;
    // Two numbers give z = 0.
    Vec3 Vector3(std::string_view key) const;
    Color Colour(std::string_view key) const;
    Color Colour(std::string_view key, Color fallback) const;

    DataNode Object(std::string_view key) const;
    // A list of objects.
    std::vector<DataNode> Objects(std::string_view key) const;
    std::vector<std::string> Texts(std::string_view key) const;
    std::vector<Vec2> Vector2s(std::string_view key) const;

    // DataError for the first field of this object that no read above asked for.
    void ExpectNoOtherFields() const;
    // Throws DataError for `key` of this object: for checks the caller makes on a value read.
    [[noreturn]] void Fail(std::string_view key, const std::string& expected) const;

private:
    struct Document;
    DataNode(std::shared_ptr<const Document> document, const nlohmann::ordered_json* value, std::string path);

    std::string FieldPath(std::string_view key) const;
    // The field, marked as read; DataError when it is missing.
    const nlohmann::ordered_json& Field(std::string_view key) const;
    const nlohmann::ordered_json* Optional(std::string_view key) const;
    [[noreturn]] void FailAt(const std::string& path, const nlohmann::ordered_json* value,
                             const std::string& expected) const;
    float NumberAt(const nlohmann::ordered_json& value, const std::string& path) const;
    Vec2 Vector2At(const nlohmann::ordered_json& value, const std::string& path) const;
    Color ColourAt(const nlohmann::ordered_json& value, const std::string& path) const;
    std::string TextAt(const nlohmann::ordered_json& value, const std::string& path) const;

    std::shared_ptr<const Document> m_document;
    const nlohmann::ordered_json* m_value;
    std::string m_path;
    // The keys read through this handle, for ExpectNoOtherFields.
    std::shared_ptr<std::vector<std::string>> m_read;
};

}  // namespace engine
