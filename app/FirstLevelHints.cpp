/*
 * Shows the newcomer's hints by checking the level's status on every update. Start decides once
 * whether this run shows hints at all, and Update then moves from the drawing hint to the timed
 * battle hints and finally switches itself off. Inject has to run before the first active Update,
 * which uses both injected pointers unchecked.
 */
#include "app/FirstLevelHints.h"

#include <iterator>

#include "battle/GameWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Label.h"
#include "screens/UIViewsController.h"

namespace game {

namespace {

constexpr const char* kDrawHint = "Draw on the field from your castle up to theirs";
// Shown one after the other once the battle runs.
constexpr const char* kBattleHints[] = {
    "Pull a weapon back like a slingshot, let go to fire",
    "Pick Ships below, then tap a ship to blow it up",
    "Swipe the strip for more; drag some onto the field",
};

}  // namespace

FirstLevelHints::FirstLevelHints(engine::SceneObject* hint, engine::Label* text, int levelNumber)
    : m_hint(hint), m_text(text), m_levelNumber(levelNumber) {}

void FirstLevelHints::Inject(engine::di::Container& container) {
    m_gameWorld = &container.Resolve<GameWorld>();
    m_uiViewsController = &container.Resolve<UIViewsController>();
}

void FirstLevelHints::Start() {
    m_active = m_levelNumber == 1 && engine::Preferences().GetInt(PREFS_KEY, 0) == 0;
    // Hides the hint object on every level, including those where Update will do nothing.
    Show(nullptr);
}

std::string FirstLevelHints::ShownText() const {
    return m_hint && m_hint->ActiveSelf() && m_text ? m_text->Text() : std::string();
}

void FirstLevelHints::Show(const char* text) {
    if (!m_hint) return;
    m_hint->SetActive(text != nullptr);
    // The label is set only when the text differs, because Update calls this again with the same
    // hint each time.
    if (text != nullptr && m_text && m_text->Text() != text) m_text->SetText(text);
}

void FirstLevelHints::Update() {
    if (!m_active) return;
    if (m_gameWorld->LevelStatus() == GameWorld::ELevelStatus::Initial) {
        Show(m_uiViewsController->IsPopupShown(UIViewsController::DrawPathPopupName) ? kDrawHint : nullptr);
        return;
    }
    if (m_gameWorld->LevelStatus() != GameWorld::ELevelStatus::LevelStarted) {
        Show(nullptr);
        return;
    }
    const double now = engine::Time::Current().GameTime();
    // A negative value means the battle has not been seen running yet. The start is stored once,
    // so a later change of status does not restart the hints.
    if (m_battleStartedAt < 0.0) m_battleStartedAt = now;
    // With 4 seconds a hint, 9.5 seconds into the battle gives 2.375, cut to index 2, the third
    // hint. From 12 seconds on the index is 3, past the end, and the hints are over.
    const auto index = static_cast<std::size_t>((now - m_battleStartedAt) / kBattleHintSeconds);
    if (index < std::size(kBattleHints)) {
        Show(kBattleHints[index]);
        // Seen once the last one is up: a later level or run has no need of them.
        if (index + 1 == std::size(kBattleHints) && engine::Preferences().GetInt(PREFS_KEY, 0) == 0)
            engine::Preferences().SetInt(PREFS_KEY, 1);
        return;
    }
    Show(nullptr);
    m_active = false;
}

}  // namespace game
