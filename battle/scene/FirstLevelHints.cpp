#include "battle/scene/FirstLevelHints.h"

#include "battle/GameWorld.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/di/Container.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Label.h"
#include "screens/UIViewsController.h"

namespace game {

FirstLevelHints::FirstLevelHints(engine::SceneObject* hint, engine::Label* text, int levelNumber, Texts texts)
    : m_hint(hint), m_text(text), m_levelNumber(levelNumber), m_texts(std::move(texts)) {}

void FirstLevelHints::Inject(engine::di::Container& container) {
    m_gameWorld = &container.Resolve<GameWorld>();
    m_uiViewsController = &container.Resolve<UIViewsController>();
}

void FirstLevelHints::Start() {
    m_active = m_levelNumber == 1 && engine::Preferences().GetInt(PREFS_KEY, 0) == 0;
    Show(nullptr);
}

std::string FirstLevelHints::ShownText() const {
    return m_hint && m_hint->ActiveSelf() && m_text ? m_text->Text() : std::string();
}

void FirstLevelHints::Show(const std::string* text) {
    if (!m_hint) return;
    m_hint->SetActive(text != nullptr);
    if (text != nullptr && m_text && m_text->Text() != *text) m_text->SetText(*text);
}

void FirstLevelHints::Update() {
    if (!m_active) return;
    if (m_gameWorld->LevelStatus() == GameWorld::ELevelStatus::Initial) {
        Show(m_uiViewsController->IsPopupShown(UIViewsController::DrawPathPopupName) ? &m_texts.drawPath
                                                                                     : nullptr);
        return;
    }
    if (m_gameWorld->LevelStatus() != GameWorld::ELevelStatus::LevelStarted) {
        Show(nullptr);
        return;
    }
    const double now = engine::Time::Current().GameTime();
    if (m_battleStartedAt < 0.0) m_battleStartedAt = now;
    const auto index = static_cast<std::size_t>((now - m_battleStartedAt) / kBattleHintSeconds);
    if (index < m_texts.battle.size()) {
        Show(&m_texts.battle[index]);
        // Seen once the last one is up: a later level or run has no need of them.
        if (index + 1 == m_texts.battle.size() && engine::Preferences().GetInt(PREFS_KEY, 0) == 0)
            engine::Preferences().SetInt(PREFS_KEY, 1);
        return;
    }
    Show(nullptr);
    m_active = false;
}

}  // namespace game
