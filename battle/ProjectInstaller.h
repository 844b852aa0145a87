#pragma once
// The app-wide bindings, made once per app run and kept across scene loads. It sits on the app-wide
// object, whose hierarchy also holds the configuration holder.
#include "engine/core/Behaviour.h"

namespace game {

class ProjectInstaller final : public engine::Behaviour {
public:
    // Called with the app-wide container (app-wide objects are injected from it).
    void Inject(engine::di::Container& container) override;
    void InstallBindings(engine::di::Container& container);
};

}  // namespace game
