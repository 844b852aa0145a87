#pragma once
// Reading helpers shared by the scene's data files: a value for each side, and drawings, which must
// exist under the resources and are listed so that they can all be loaded up front.
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataNode.h"
#include "vocabulary/TeamEnums.h"

namespace game {

// One value per side, written {"blue": ..., "red": ...}.
template <typename T>
struct Sided {
    T blue{};
    T red{};
    const T& Of(ETeamSide side) const { return side == ETeamSide::Down ? blue : red; }
};

template <typename Read>
auto ReadSided(const engine::DataNode& node, std::string_view key, Read read) {
    const engine::DataNode sides = node.Object(key);
    Sided<decltype(read(sides, "blue"))> value{read(sides, "blue"), read(sides, "red")};
    sides.ExpectNoOtherFields();
    return value;
}

class DrawingReader {
public:
    // The drawing named by `key`: DataError unless the resources hold that drawing
    // (resources/<name>.svg).
    std::string Read(const engine::DataNode& node, std::string_view key);
    // A list of drawings (frames).
    std::vector<std::string> ReadList(const engine::DataNode& node, std::string_view key);
    // Every drawing read, each once, in the order first read.
    const std::vector<std::string>& All() const { return m_all; }

private:
    void Check(const engine::DataNode& node, const std::string& field, const std::string& name);
    std::vector<std::string> m_all;
};

}  // namespace game
