#include "engine/platform/internal/SystemOpener.h"

#include <emscripten.h>

namespace engine {

namespace {

// clang-format off
// A new tab without a way back to this page. With noopener the browser answers null even when the
// tab opened, so only a refusal that throws counts as a failure.
EM_JS(int, siege_open_tab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (error) {
        return 0;
    }
});
// clang-format on

}  // namespace

bool OpenWithSystem(const std::string& url) { return siege_open_tab(url.c_str()) != 0; }

}  // namespace engine
