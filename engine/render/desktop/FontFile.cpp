// The desktop finds the text font with fontconfig (or the SIEGE_FONT setting).
#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

std::string DefaultFontPath() {
    if (const char* setting = std::getenv("SIEGE_FONT"); setting != nullptr && *setting != '\0') {
        return setting;
    }
    // Looked up once, with a configuration of our own that is freed again: the library's default one
    // stays allocated for the rest of the process.
    static const std::string found = [] {
        std::string result;
        FcConfig* config = FcInitLoadConfigAndFonts();
        if (config == nullptr) return result;
        if (FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans"))) {
            FcConfigSubstitute(config, pattern, FcMatchPattern);
            FcDefaultSubstitute(pattern);
            FcResult outcome = FcResultNoMatch;
            if (FcPattern* match = FcFontMatch(config, pattern, &outcome)) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
                    result = reinterpret_cast<const char*>(file);
                }
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pattern);
        }
        FcConfigDestroy(config);
        return result;
    }();
    return found;
}

}  // namespace engine
