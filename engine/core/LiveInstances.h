#pragma once
// LiveInstances<T>: "the newest live T is the current one" for engine services that have a
// process-wide current instance (physics world, tween manager, event system, input system).
// Instances join with MakeCurrent and must Remove themselves when destroyed; they may go in any
// order, and when the current one goes the newest of those left takes over, so Current() never
// returns a destroyed instance. Main thread only.
#include <algorithm>
#include <vector>

namespace engine {

template <typename T>
class LiveInstances {
public:
    // Makes `instance` current: joins it, or moves it to the top if it is already live.
    static void MakeCurrent(T& instance) {
        auto& list = List();
        std::erase(list, &instance);
        list.push_back(&instance);
    }
    static void Remove(T& instance) { std::erase(List(), &instance); }
    // The newest live instance, or nullptr.
    static T* Current() { return List().empty() ? nullptr : List().back(); }
    static bool IsLive(const T& instance) {
        const auto& list = List();
        return std::find(list.begin(), list.end(), &instance) != list.end();
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace engine
