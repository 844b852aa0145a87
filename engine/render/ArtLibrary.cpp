/*
 * Turns a drawing's name into an .svg path below the resources folder and keeps each loaded
 * drawing in one shared map. Get and Exists look in that map first, so only a name not yet loaded
 * has its path checked and the disk asked.
 */
#include "engine/render/ArtLibrary.h"

#include <filesystem>
#include <map>

#include "engine/platform/Resources.h"

namespace engine::ArtLibrary {

namespace {

// The transparent std::less<> lets a string_view be looked up without building a string.
std::map<std::string, std::shared_ptr<const SvgDrawing>, std::less<>>& Drawings() {
    static std::map<std::string, std::shared_ptr<const SvgDrawing>, std::less<>> drawings;
    return drawings;
}

// Refuses every "..", even one that would stay inside, such as "Art/../Art/Soldier.svg".
bool StaysInside(const std::filesystem::path& relative) {
    if (relative.empty() || relative.has_root_path()) return false;
    for (const auto& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

std::filesystem::path FileOf(std::string_view name) {
    return std::filesystem::path(std::string(name) + ".svg");
}

bool IsBelowResources(std::string_view name, const std::filesystem::path& relative) {
    // An embedded NUL would cut the path short in C file calls.
    return name.find('\0') == std::string_view::npos && StaysInside(relative);
}

}  // namespace

bool Exists(std::string_view name) {
    if (Drawings().contains(name)) return true;
    const std::filesystem::path relative = FileOf(name);
    return IsBelowResources(name, relative) && Resources::Exists(SvgDrawing::StoredFile(relative).string());
}

std::shared_ptr<const SvgDrawing> Get(std::string_view name) {
    auto& drawings = Drawings();
    if (auto found = drawings.find(name); found != drawings.end()) return found->second;
    const std::filesystem::path relative = FileOf(name);
    if (!IsBelowResources(name, relative)) {
        throw ArtLoadError("Cannot load the drawing " + relative.string() +
                           ": not a path below the resources");
    }
    auto drawing = SvgDrawing::Load(Resources::Root() / relative);
    // Reached only after a successful load, so a failed name is tried again next time.
    drawings.emplace(std::string(name), drawing);
    return drawing;
}

void Clear() { Drawings().clear(); }

}  // namespace engine::ArtLibrary
