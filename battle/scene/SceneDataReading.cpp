/*
 * Reads drawing names from the data: Read and ReadList pass each name to Check, which fails on an
 * empty or unknown one and otherwise records it.
 */
#include "battle/scene/SceneDataReading.h"

#include <algorithm>

#include "engine/render/ArtLibrary.h"

namespace game {

void DrawingReader::Check(const engine::DataNode& node, const std::string& field, const std::string& name) {
    if (name.empty() || !engine::ArtLibrary::Exists(name))
        node.Fail(field, "the name of a drawing under the resources (resources/<name>.svg)");
    // Reading a, b and a again leaves a, b in the list.
    if (std::find(m_all.begin(), m_all.end(), name) == m_all.end()) m_all.push_back(name);
}

std::string DrawingReader::Read(const engine::DataNode& node, std::string_view key) {
    std::string name = node.Text(key);
    Check(node, std::string(key), name);
    return name;
}

std::vector<std::string> DrawingReader::ReadList(const engine::DataNode& node, std::string_view key) {
    std::vector<std::string> names = node.Texts(key);
    // Without this an empty list would pass, as the loop would check nothing.
    if (names.empty()) node.Fail(key, "at least one drawing");
    for (const std::string& name : names) Check(node, std::string(key), name);
    return names;
}

}  // namespace game
