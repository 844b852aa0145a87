#pragma once
// The particle presets of the scene's effects (resources/Scene/Effects.json), by name; other data
// files name the presets they use.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/DataNode.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class DrawingReader;

class EffectsData {
public:
    // Reads the "bursts" object of the file.
    static EffectsData Read(const engine::DataNode& file, DrawingReader& drawings);

    // The preset named by `key` of `node`: DataError when it names none.
    const engine::ParticleBurst& Named(const engine::DataNode& node, std::string_view key) const;
    // The presets listed by `key` of `node`, in order: DataError when one names none.
    std::vector<engine::ParticleBurst> NamedList(const engine::DataNode& node, std::string_view key) const;
    // nullptr when none has that name.
    const engine::ParticleBurst* Find(std::string_view name) const;
    // "the bursts of Scene/Effects.json (A, B, ...)", for errors.
    std::string Known() const;

private:
    std::map<std::string, engine::ParticleBurst, std::less<>> m_bursts;
};

}  // namespace game
