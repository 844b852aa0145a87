#pragma once
// The game's drawings by resource name: "Art/Soldier" is resources/Art/Soldier.svg. Each file is
// parsed once and shared; render devices rasterize it at the pixel size they draw it at.
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/SvgDrawing.h"

namespace engine::ArtLibrary {

// The drawing of a name; throws ArtLoadError naming the file when it is missing or broken, and
// for a name that leaves the resources folder.
std::shared_ptr<const SvgDrawing> Get(std::string_view name);
// Whether the resources hold the drawing of a name (without reading it): false for a name that
// leaves the resources folder.
bool Exists(std::string_view name);
// Forgets every drawing (tests that change the resources root).
void Clear();

}  // namespace engine::ArtLibrary
