/*
 * Loads named particle presets from a data file and hands them to other readers that refer to them
 * by name. Read builds the map once, checking each burst as it is read; Find is the single lookup,
 * and Named and NamedList add the error report for an unknown name. The presets have to be loaded
 * before the data that names them can be resolved.
 */
#include "battle/scene/EffectsData.h"

#include "battle/scene/SceneDataReading.h"

namespace game {

namespace {

// A [min, max] pair of numbers.
void ReadRange(const engine::DataNode& node, std::string_view key, float& low, float& high) {
    // The values already in low and high are passed as the fallback, so the caller's defaults
    // stand when the key is absent.
    const engine::Vec2 range = node.Vector2(key, {low, high});
    low = range.x;
    high = range.y;
}

engine::ParticleBurst ReadBurst(const engine::DataNode& node, DrawingReader& drawings) {
    engine::ParticleBurst burst;
    burst.art = drawings.Read(node, "art");
    burst.count = node.Integer("count", 1);
    ReadRange(node, "speed", burst.speedMin, burst.speedMax);
    ReadRange(node, "angle", burst.angleMin, burst.angleMax);
    ReadRange(node, "life", burst.lifeMin, burst.lifeMax);
    // Unlike the ranges above, this pair is a start and an end, so it may fall: [0.4, 0.1] makes
    // particles that shrink.
    ReadRange(node, "size", burst.sizeStart, burst.sizeEnd);
    burst.colourStart = node.Colour("colourStart", burst.colourStart);
    burst.colourEnd = node.Colour("colourEnd", burst.colourEnd);
    burst.drag = node.Number("drag", burst.drag);
    burst.acceleration = node.Vector2("acceleration", burst.acceleration);
    burst.radius = node.Number("radius", burst.radius);
    burst.spin = node.Number("spin", burst.spin);
    burst.additive = node.Flag("additive", burst.additive);
    // Equal bounds pass, giving one fixed lifetime. [0.5, 0.2] fails because the longest is below
    // the shortest, and [0, 1] because the shortest is not above 0.
    if (burst.lifeMin <= 0.0f || burst.lifeMax < burst.lifeMin)
        node.Fail("life", "[shortest, longest] seconds, both above 0");
    node.ExpectNoOtherFields();
    return burst;
}

}  // namespace

EffectsData EffectsData::Read(const engine::DataNode& file, DrawingReader& drawings) {
    EffectsData effects;
    const engine::DataNode bursts = file.Object("bursts");
    for (const std::string& name : bursts.Keys())
        effects.m_bursts[name] = ReadBurst(bursts.Object(name), drawings);
    file.ExpectNoOtherFields();
    return effects;
}

const engine::ParticleBurst* EffectsData::Find(std::string_view name) const {
    // The map's std::less<> lets a string_view be looked up without building a std::string. The
    // result points into m_bursts, so it must not outlive this object.
    const auto found = m_bursts.find(name);
    return found == m_bursts.end() ? nullptr : &found->second;
}

std::string EffectsData::Known() const {
    std::string known;
    // The separator goes before each name but the first, and the map yields the names in sorted
    // order.
    for (const auto& entry : m_bursts) known += (known.empty() ? "" : ", ") + entry.first;
    return "the bursts of Scene/Effects.json (" + known + ")";
}

const engine::ParticleBurst& EffectsData::Named(const engine::DataNode& node, std::string_view key) const {
    const engine::ParticleBurst* burst = Find(node.Text(key));
    // Fail must not return, as the next line dereferences the pointer.
    if (burst == nullptr) node.Fail(key, "the name of one of " + Known());
    return *burst;
}

std::vector<engine::ParticleBurst> EffectsData::NamedList(const engine::DataNode& node,
                                                          std::string_view key) const {
    std::vector<engine::ParticleBurst> bursts;
    for (const std::string& name : node.Texts(key)) {
        const engine::ParticleBurst* burst = Find(name);
        if (burst == nullptr) node.Fail(key, "names of " + Known());
        // Copies the preset, so the list does not depend on this object afterwards; a name listed
        // twice gives two entries.
        bursts.push_back(*burst);
    }
    return bursts;
}

}  // namespace game
