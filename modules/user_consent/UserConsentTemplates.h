#pragma once
// The templates the consent settings refer to by name: the module's own canvas and popups, and any
// registered by the app (or a test) under a name of its own. A registered name wins over a built-in one.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Template.h"

namespace MirelModules::UserConsent {

class UserConsentTemplates {
public:
    // Registering a name again replaces its template.
    static void Register(std::string name, engine::Template recipe);
    static void Unregister(std::string_view name);
    // nullopt when the name is neither registered nor built in.
    static std::optional<engine::Template> Find(std::string_view name);
};

}  // namespace MirelModules::UserConsent
