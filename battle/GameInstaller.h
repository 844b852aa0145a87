#pragma once
// The game scene's bindings, made at every load of the scene: a new signal bus with the seven
// signals, the scene's single behaviours and the two castles under their ids.
//
// Its Inject hook makes the bindings, so it must be the first behaviour created in the scene build:
// behaviours are injected in creation order, and every later one resolves what is bound here.
#include "engine/core/Behaviour.h"
#include "vocabulary/BindingIds.h"

namespace engine::di {
class SignalBus;
}

namespace game {

class CastleComponent;
class BotSettingsCollection;

class GameInstaller final : public engine::Behaviour {
public:
    // The castles' ids live in the vocabulary, where the parts that ask for a castle find them.
    static constexpr const char* CASTLE_BLUE = game::CASTLE_BLUE;
    static constexpr const char* CASTLE_RED = game::CASTLE_RED;

    // The castles and the bot settings are set by the scene build after it has created them,
    // before the build completes (injection runs then).
    void SetCastleComponents(CastleComponent* castleComponentBlue, CastleComponent* castleComponentRed);
    void SetBotSettingsCollection(BotSettingsCollection* botSettingsCollection);

    void Inject(engine::di::Container& container) override;
    void InstallBindings(engine::di::Container& container);

    // Declares the game scene's seven signals on `bus`, in the order their traffic is listed.
    static void DeclareSignals(engine::di::SignalBus& bus);

private:
    CastleComponent* m_castleComponentBlue = nullptr;
    CastleComponent* m_castleComponentRed = nullptr;
    BotSettingsCollection* m_botSettingsCollection = nullptr;
};

}  // namespace game
