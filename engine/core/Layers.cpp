/*
 * Keeps one process-wide table of layer names that the functions here read and change without
 * locking; an empty string marks a layer without a name.
 */
#include "engine/core/Layers.h"

#include <array>
#include <stdexcept>

namespace engine::Layers {

namespace {
std::array<std::string, kLayerCount>& Names() {
    static std::array<std::string, kLayerCount> names = [] {
        std::array<std::string, kLayerCount> initial;
        initial[0] = "Default";
        return initial;
    }();
    return names;
}

void CheckIndex(int index) {
    if (index < 0 || index >= kLayerCount) {
        throw std::out_of_range("Layers: index " + std::to_string(index) + " is outside 0.." +
                                std::to_string(kLayerCount - 1));
    }
}
}  // namespace

void Define(int index, std::string name) {
    CheckIndex(index);
    Names()[static_cast<std::size_t>(index)] = std::move(name);
}

const std::string& NameOf(int index) {
    static const std::string none;
    if (index < 0 || index >= kLayerCount) return none;
    // The reference points into the table, so a later Define or ResetNames changes the text it
    // shows.
    return Names()[static_cast<std::size_t>(index)];
}

std::optional<int> IndexOf(std::string_view name) {
    // Unnamed layers hold an empty string, so an empty name would otherwise match the first of
    // them.
    if (name.empty()) return std::nullopt;
    const auto& names = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        // Of layers sharing a name, the lowest index wins.
        if (names[static_cast<std::size_t>(i)] == name) return i;
    }
    return std::nullopt;
}

void ResetNames() {
    auto& names = Names();
    for (auto& name : names) name.clear();
    names[0] = "Default";
}

}  // namespace engine::Layers
