/*
 * Keeps two process-wide sources of templates, a map filled by Register and one optional provider
 * function, and Find asks them in that order. There is no locking, so changes and lookups must not
 * overlap across threads.
 */
#include "modules/user_consent/UserConsentTemplates.h"

#include <map>
#include <utility>

namespace MirelModules::UserConsent {

namespace {

// std::less<> lets find() take a string_view without building a std::string.
std::map<std::string, engine::Template, std::less<>>& Registered() {
    static std::map<std::string, engine::Template, std::less<>> templates;
    return templates;
}

UserConsentTemplates::BuiltIns& Provider() {
    static UserConsentTemplates::BuiltIns provider;
    return provider;
}

}  // namespace

void UserConsentTemplates::SetBuiltIns(BuiltIns provider) { Provider() = std::move(provider); }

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
    // An empty std::function tests false, which skips the call that would otherwise throw
    // std::bad_function_call.
    if (const auto& provider = Provider()) return provider(name);
    return std::nullopt;
}

}  // namespace MirelModules::UserConsent
