/*
 * Makes a weighted choice among the variants of a resource file and remembers the name in the
 * preferences. A stored name short-circuits Select, so the file is read and a number drawn only
 * when none is stored. ForgetChoice removes the name and so reopens the draw. The listing methods
 * read the file afresh on each call and ignore the stored choice.
 */
#include "modules/game_configuration/OfflineVariantSelector.h"

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/platform/Preferences.h"
#include "modules/game_configuration/ConfigData.h"
#include "modules/game_configuration/internal/JsonObjectText.h"

namespace MirelModules::GameConfiguration {

namespace {

BaseVariantData ParseVariantData(const std::string& text) {
    using Json = nlohmann::json;
    BaseVariantData data;
    const Json root = ParseJsonObject(text, "The variant data file is one JSON object");
    // The entries' fields are read as they stand: a value of the wrong kind fails like bad JSON.
    try {
        const auto list = root.find("Variants");
        if (list == root.end() || list->is_null()) return data;
        // Asking for the array itself makes any other kind of value throw, which the handler below
        // turns into a format error.
        for (const Json& entry : list->get_ref<const Json::array_t&>()) {
            BaseVariant variant;
            if (const auto name = entry.find("variant"); name != entry.end() && !name->is_null()) {
                variant.variant = name->get<std::string>();
            }
            if (const auto weight = entry.find("weight"); weight != entry.end()) {
                // A missing weight stays 0, but a null one is refused, unlike a null name, which
                // counts as missing.
                if (!weight->is_number()) throw ConfigFormatError("A variant weight is a number");
                const double value = weight->get<double>();
                // Tested as a double, before narrowing to float can round the value.
                if (!Ranges::Weight.Holds(value)) {
                    throw ConfigFormatError(OutOfRangeMessage("weight", weight->dump(), Ranges::Weight));
                }
                variant.weight = static_cast<float>(value);
            }
            data.Variants.push_back(std::move(variant));
        }
    } catch (const Json::exception& failure) {
        throw ConfigFormatError(failure.what());
    }
    return data;
}

}  // namespace

// Fills in whatever the caller left empty, so the other methods use both members without checking
// them.
OfflineVariantSelector::OfflineVariantSelector(std::shared_ptr<const GeneratedFileSettings> fileSettings,
                                               Draw draw)
    : m_fileSettings(std::move(fileSettings)), m_draw(std::move(draw)) {
    if (!m_fileSettings) m_fileSettings = std::make_shared<GeneratedFileSettings>();
    if (!m_draw) m_draw = [](float sum) { return engine::Random::Range(0.0f, sum); };
}

BaseVariantData OfflineVariantSelector::ReadVariantData() const {
    const std::string path = GeneratedFileSettings::GetResourcePath(m_fileSettings->m_variantName);
    const auto text = GeneratedFileSettings::LoadResource(path);
    // A missing resource thus looks like a file without variants, and Select then returns an empty
    // name.
    if (!text) return {};
    return ParseVariantData(*text);
}

std::string OfflineVariantSelector::Select() const {
    auto& prefs = engine::Preferences();
    // Returned without a look at the file, so later changes to the weights do not touch an
    // existing choice.
    if (prefs.HasKey(PREFS_KEY)) return prefs.GetString(PREFS_KEY, "");

    const BaseVariantData data = ReadVariantData();
    float sum = 0.0f;
    for (const auto& variant : data.Variants) sum += variant.weight;
    const float draw = m_draw(sum);
    float running = 0.0f;
    for (const auto& variant : data.Variants) {
        running += variant.weight;
        // Each variant owns a stretch as long as its weight. With weights 1 and 3 the sum is 4: a
        // draw of 0.5 takes the first, a draw of 1 the second. The strict comparison keeps a
        // weight of 0 from winning: with weights 0 and 2, a draw of 0 takes the second.
        if (draw < running) {
            prefs.SetString(PREFS_KEY, variant.variant);
            prefs.Save();
            return variant.variant;
        }
    }
    return {};
}

// Must be asked before Select to tell an old choice from a new one, since a successful draw stores
// its name.
bool OfflineVariantSelector::HasStoredChoice() const { return engine::Preferences().HasKey(PREFS_KEY); }

void OfflineVariantSelector::ForgetChoice() const {
    auto& prefs = engine::Preferences();
    prefs.DeleteKey(PREFS_KEY);
    prefs.Save();
}

// Names come in file order, including those with weight 0. They can be moved out because the data
// read belongs to this call alone.
std::vector<std::string> OfflineVariantSelector::GetAllVariants() const {
    std::vector<std::string> names;
    for (auto& variant : ReadVariantData().Variants) names.push_back(std::move(variant.variant));
    return names;
}

std::string OfflineVariantSelector::GetAllVariantsInString() const {
    const std::vector<std::string> names = GetAllVariants();
    std::string joined;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Added before every name but the first, so a single name stands alone and an empty list
        // gives an empty text.
        if (i > 0) joined += '|';
        joined += names[i];
    }
    return joined;
}

}  // namespace MirelModules::GameConfiguration
