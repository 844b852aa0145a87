#pragma once
// The dependency container: a registry of bound objects that behaviours ask for in their Inject hook.
//
// - Bindings are single instances by type, or instances by type and id ("CastleBlue"). Bound objects
//   are not owned unless made with BindNew, which keeps the new object alive as long as the container.
// - Resolve looks in this container first, then in its parent (a scene's container falls back to the
//   app-wide one), and throws ResolveError naming the type and id when nothing is bound.
// - Binding the same type (and id) twice in one container is refused with std::logic_error.
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/di/TypeName.h"

namespace engine::di {

class ResolveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Container {
public:
    explicit Container(Container* parent = nullptr) : m_parent(parent) {}
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;
    ~Container();

    Container* Parent() const { return m_parent; }

    template <typename T>
    T& BindInstance(T* instance) {
        return BindInstance<T>(std::string(), instance);
    }
    template <typename T>
    T& BindInstance(T& instance) {
        return BindInstance<T>(std::string(), &instance);
    }
    template <typename T>
    T& BindInstance(std::string id, T* instance) {
        Add(typeid(T), TypeNameOf<T>(), std::move(id), instance, nullptr);
        return *instance;
    }
    template <typename T>
    T& BindInstance(std::string id, T& instance) {
        return BindInstance<T>(std::move(id), &instance);
    }

    // Makes a new T owned by this container and binds it as the single instance of T.
    template <typename T, typename... Args>
    T& BindNew(Args&&... args) {
        auto owned = std::make_shared<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Add(typeid(T), TypeNameOf<T>(), std::string(), raw, std::move(owned));
        return *raw;
    }

    template <typename T>
    T& Resolve() const {
        return *static_cast<T*>(Find(typeid(T), TypeNameOf<T>(), std::string(), true));
    }
    template <typename T>
    T& Resolve(const std::string& id) const {
        return *static_cast<T*>(Find(typeid(T), TypeNameOf<T>(), id, true));
    }
    // nullptr when nothing is bound (here or in a parent).
    template <typename T>
    T* TryResolve(const std::string& id = std::string()) const {
        return static_cast<T*>(Find(typeid(T), TypeNameOf<T>(), id, false));
    }
    template <typename T>
    bool HasBinding(const std::string& id = std::string()) const {
        return TryResolve<T>(id) != nullptr;
    }

    // Runs the Inject hook of every behaviour in the subtree of root with this container. Any type with
    // a member InjectSubtree(Container&) works; scene objects provide it (the container knows nothing
    // about the scene, which sits above it).
    template <typename Root>
    void InjectInto(Root& root) {
        root.InjectSubtree(*this);
    }

private:
    struct Binding {
        std::type_index type;
        std::string id;
        void* instance;
        std::shared_ptr<void> owned;
    };

    void Add(const std::type_info& type, const std::string& typeName, std::string id, void* instance,
             std::shared_ptr<void> owned);
    void* Find(const std::type_info& type, const std::string& typeName, const std::string& id,
               bool required) const;
    void* FindLocal(const std::type_info& type, const std::string& id) const;

    Container* m_parent;
    std::vector<Binding> m_bindings;
};

}  // namespace engine::di
