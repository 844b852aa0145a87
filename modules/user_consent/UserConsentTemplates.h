#pragma once
// The templates the consent settings refer to by name: any registered by the app (or a test) under a
// name of its own, and the built-in ones of a provider (the module's own canvas and popups, from the
// popups library: UseBuiltInConsentPopups). A registered name wins over a built-in one. The settings
// look their templates up when the module is set up, so both are in place before its first use.
#include <functional>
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

    // The names the built-in provider knows; an empty function takes it away.
    using BuiltIns = std::function<std::optional<engine::Template>(std::string_view name)>;
    static void SetBuiltIns(BuiltIns provider);
};

}  // namespace MirelModules::UserConsent
