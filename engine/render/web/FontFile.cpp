// The page packs the desktop's DejaVu Sans into its data file (see app/web/).
#include <string>

#include "engine/render/RenderDevice.h"

namespace engine {

std::string DefaultFontPath() { return "/fonts/DejaVuSans.ttf"; }

}  // namespace engine
