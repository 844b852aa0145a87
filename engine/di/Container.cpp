/*
 * Keeps type-erased bindings in one flat list per container and answers lookups by walking from a
 * container up its parent chain. The header's templates turn a type into its type_info and
 * readable name, call in here, and cast the returned void pointer back. That cast holds because a
 * binding is matched on the exact type it was stored under, so an object bound as a derived class
 * is not found through its base.
 */
#include "engine/di/Container.h"

namespace engine::di {

namespace {
std::string Describe(const std::string& typeName, const std::string& id) {
    return id.empty() ? typeName : typeName + " with id \"" + id + "\"";
}
}  // namespace

Container::~Container() {
    // Owned objects go in reverse order of binding, as later ones may refer to earlier ones.
    while (!m_bindings.empty()) m_bindings.pop_back();
}

void Container::Add(const std::type_info& type, const std::string& typeName, std::string id, void* instance,
                    std::shared_ptr<void> owned) {
    // Null is refused because FindLocal returns null to mean that nothing is bound.
    if (!instance) {
        throw std::invalid_argument("Container: cannot bind " + Describe(typeName, id) +
                                    " to a null instance");
    }
    // Only this container is searched, so a child may bind a type and id its parent already has,
    // and then shadows it.
    if (FindLocal(type, id)) {
        throw std::logic_error("Container: " + Describe(typeName, id) +
                               " is already bound in this container; bind it once, or under a different id");
    }
    m_bindings.push_back(Binding{std::type_index(type), std::move(id), instance, std::move(owned)});
}

void* Container::FindLocal(const std::type_info& type, const std::string& id) const {
    const std::type_index wanted(type);
    for (const auto& binding : m_bindings) {
        if (binding.type == wanted && binding.id == id) return binding.instance;
    }
    return nullptr;
}

void* Container::Find(const std::type_info& type, const std::string& typeName, const std::string& id,
                      bool required) const {
    for (const Container* container = this; container; container = container->m_parent) {
        if (void* instance = container->FindLocal(type, id)) return instance;
    }
    if (!required) return nullptr;
    std::string message = "Container: nothing is bound for " + Describe(typeName, id);
    std::vector<std::string> ids;
    for (const Container* container = this; container; container = container->m_parent) {
        for (const auto& binding : container->m_bindings) {
            if (binding.type == std::type_index(type)) ids.push_back(binding.id);
        }
    }
    // With "A" and an empty id bound, asking for "B" ends in (bound ids of this type: "A" <no
    // id>).
    if (!ids.empty()) {
        message += " (bound ids of this type:";
        for (const auto& bound : ids) message += bound.empty() ? " <no id>" : " \"" + bound + "\"";
        message += ")";
    }
    throw ResolveError(message);
}

}  // namespace engine::di
