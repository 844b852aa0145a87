/*
 * Draws one of the authored bot names at random and writes it to the label; the collection has to
 * be injected before the first enabling.
 */
#include "screens/BotOpponentName.h"

#include "engine/core/Random.h"
#include "engine/di/Container.h"
#include "engine/ui/Label.h"
#include "screens/BotSettingsCollection.h"

namespace game {

void BotOpponentName::Inject(engine::di::Container& container) {
    Construct(container.Resolve<BotSettingsCollection>());
}

void BotOpponentName::Construct(const BotSettingsCollection& botSettingsCollection) {
    m_botSettingsCollection = &botSettingsCollection;
}

void BotOpponentName::OnEnable() {
    if (!m_label) return;
    const auto names = m_botSettingsCollection->GetNames();
    // The upper bound counts as exclusive: three names give 0, 1 or 2. GetNames returns at least
    // one piece even for an empty text, so there is an index to draw.
    const int index = engine::Random::Range(0, static_cast<int>(names.size()));
    m_label->SetText(names[static_cast<std::size_t>(index)]);
}

}  // namespace game
