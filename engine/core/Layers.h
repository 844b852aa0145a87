#pragma once
// Named layers: an object's layer is an index 0..kLayerCount-1 with a name. Layer 0 is "Default";
// the app names the others at start-up (physics keeps its collision matrix by these indices).
#include <optional>
#include <string>
#include <string_view>

namespace engine::Layers {

inline constexpr int kLayerCount = 32;

// Throws std::out_of_range for an index outside 0..kLayerCount-1.
void Define(int index, std::string name);
// "" for an index without a name.
const std::string& NameOf(int index);
std::optional<int> IndexOf(std::string_view name);
// Forgets every name but "Default" (tests).
void ResetNames();

}  // namespace engine::Layers
