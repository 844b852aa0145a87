#pragma once
// Chooses the configuration variant of this installation once, by weight, from the variant data
// file among the built-in resources, and keeps the choice in the preferences store for good.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "modules/game_configuration/GeneratedFileSettings.h"

namespace MirelModules::GameConfiguration {

struct BaseVariant {
    std::string variant;
    float weight = 0.0f;
};

struct BaseVariantData {
    std::vector<BaseVariant> Variants;
};

class OfflineVariantSelector {
public:
    static constexpr const char* PREFS_KEY = "MirelModules.GameConfiguration.ConfigData_Variant";

    // Draws a float in [0, sum], both ends included.
    using Draw = std::function<float(float sum)>;

    // `draw` defaults to the engine's shared random generator.
    explicit OfflineVariantSelector(std::shared_ptr<const GeneratedFileSettings> fileSettings,
                                    Draw draw = {});

    // The stored choice when there is one; otherwise a weighted draw that is stored and saved at
    // once. "" when nothing was chosen (no variants, all weights 0, a draw of exactly the sum).
    std::string Select() const;
    // Whether a choice is stored (and decides Select).
    bool HasStoredChoice() const;
    // Deletes the stored choice and saves, so the next Select draws again.
    void ForgetChoice() const;
    std::vector<std::string> GetAllVariants() const;
    // The names joined by "|".
    std::string GetAllVariantsInString() const;

    // The variant data file; none when the resource is missing (logged). A text that does not read
    // throws ConfigFormatError.
    BaseVariantData ReadVariantData() const;

private:
    std::shared_ptr<const GeneratedFileSettings> m_fileSettings;
    Draw m_draw;
};

}  // namespace MirelModules::GameConfiguration
