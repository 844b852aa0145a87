#pragma once
// Writes a random bot opponent's name into a label, anew every time it is enabled.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

namespace game {

class BotSettingsCollection;

class BotOpponentName final : public engine::Behaviour {
public:
    explicit BotOpponentName(engine::Label* label) : m_label(label) {}

    void Inject(engine::di::Container& container) override;
    void Construct(const BotSettingsCollection& botSettingsCollection);

    void OnEnable() override;

private:
    engine::Ref<engine::Label> m_label;
    const BotSettingsCollection* m_botSettingsCollection = nullptr;
};

}  // namespace game
