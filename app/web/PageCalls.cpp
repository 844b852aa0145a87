// What the page (page.js) calls into the run: the page's own lifecycle (leaving it, turning the
// phone) and what its watchers read of the game (the browser test).
#include <emscripten.h>

#include <string>

#include "app/web/PageRun.h"
#include "battle/scene/GameAssets.h"
#include "drivers/MatchState.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

using game::web::Run;

extern "C" {

// The page is going (pagehide): the app quits there and then, as when a desktop window is closed.
// The store is closed with the app, so everything it wrote is in the files the page then puts in
// IndexedDB.
EMSCRIPTEN_KEEPALIVE void siege_page_closing() {
    game::web::PageRun& run = Run();
    if (run.ended || !run.app) return;
    game::web::EndRun(run.app->Finish());
    run.app.reset();
}

// A phone turned sideways pauses the game until it is turned back.
EMSCRIPTEN_KEEPALIVE void siege_screen_turned(int turned) {
    engine::AppLifecycle::NotifyPausedBy(engine::AppLifecycle::PauseCause::ScreenTurned, turned != 0);
}

EMSCRIPTEN_KEEPALIVE double siege_game_time() {
    game::web::PageRun& run = Run();
    return run.app ? run.app->Loop().GetTime().GameTime() : 0.0;
}

// The match in one line (drivers/MatchState.h); empty once the run is over. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* siege_match_state() {
    static std::string line;
    game::web::PageRun& run = Run();
    line = run.app ? game::DescribeMatchState(run.app->GetScene(), run.app->Assets().level) : std::string();
    return line.c_str();
}

// Where the active interface object of that name is on the logical screen, as "x y width height";
// empty when there is none. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* siege_object_rect(const char* name) {
    static std::string text;
    text.clear();
    game::web::PageRun& run = Run();
    engine::SceneObject* object = run.app ? run.app->GetScene().FindObject(name) : nullptr;
    const auto* rect = object != nullptr ? object->GetBehaviour<engine::RectTransform>() : nullptr;
    if (rect != nullptr) {
        const engine::ScreenRect at = rect->Rect();
        text = std::to_string(at.x) + " " + std::to_string(at.y) + " " + std::to_string(at.width) + " " +
               std::to_string(at.height);
    }
    return text.c_str();
}

// The text the active interface object of that name shows: its own label's, or a button's caption;
// empty when there is none. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* siege_object_text(const char* name) {
    static std::string text;
    text.clear();
    game::web::PageRun& run = Run();
    engine::SceneObject* object = run.app ? run.app->GetScene().FindObject(name) : nullptr;
    const engine::Label* label = object != nullptr ? object->GetBehaviour<engine::Label>() : nullptr;
    if (label == nullptr && object != nullptr) {
        if (const engine::SceneObject* caption = object->FindChild("Caption"))
            label = caption->GetBehaviour<engine::Label>();
    }
    if (label != nullptr) text = label->Text();
    return text.c_str();
}

}  // extern "C"
