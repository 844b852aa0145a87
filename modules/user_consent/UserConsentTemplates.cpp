#include "modules/user_consent/UserConsentTemplates.h"

#include <map>
#include <utility>

#include "modules/user_consent/popups/ConsentPopupTemplates.h"

namespace MirelModules::UserConsent {

namespace {

std::map<std::string, engine::Template, std::less<>>& Registered() {
    static std::map<std::string, engine::Template, std::less<>> templates;
    return templates;
}

}  // namespace

void UserConsentTemplates::Register(std::string name, engine::Template recipe) {
    Registered()[std::move(name)] = std::move(recipe);
}

void UserConsentTemplates::Unregister(std::string_view name) {
    auto& templates = Registered();
    if (auto it = templates.find(name); it != templates.end()) templates.erase(it);
}

std::optional<engine::Template> UserConsentTemplates::Find(std::string_view name) {
    const auto& templates = Registered();
    if (auto it = templates.find(name); it != templates.end()) return it->second;
    return BuiltInConsentTemplate(name);
}

}  // namespace MirelModules::UserConsent
