#pragma once
// Which collider pairs are in touch. The native world reports a contact per pair of fixtures and
// drops a pair's contact whenever one side is rebuilt: a collider gets a new fixture when its object
// is rescaled, and a body's contacts go when its type changes. The overlap then comes back as a fresh
// native contact although nothing separated. Counting the native contacts of each collider pair, and
// forgetting a pair only once its count stayed at zero long enough for the contact to come back,
// gives one begin per touch:
// - a contact that ends during a step (the shapes came apart, or a rebuilt fixture that now misses)
//   is given until the end of that step, since a rebuilt fixture touches again within the step;
// - one that ends between steps (a body's type changed) comes back only in the step after next,
//   as the native world looks for it at the end of the next step.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {
class Collider2D;
}

namespace engine::detail {

class TouchingPairs {
public:
    // A native contact between the two began; true when the pair was not in touch before.
    bool Begin(const Collider2D* a, const Collider2D* b);
    // A native contact between the two ended (or its fixture went).
    void End(const Collider2D* a, const Collider2D* b);
    // Around each step (shape refresh and simulation): pairs whose time ran out without a contact
    // have separated and are forgotten.
    void StepStarted() { m_inStep = true; }
    void StepEnded();
    // The collider left the world: whatever it touched, touching it again is a new begin.
    void Forget(const Collider2D* collider);

private:
    struct Key {
        std::uintptr_t low;
        std::uintptr_t high;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const noexcept;
    };
    static Key KeyOf(const Collider2D* a, const Collider2D* b);

    std::unordered_map<Key, int, KeyHash> m_contacts;  // native contacts per pair
    std::vector<Key> m_ended;              // count dropped to zero: checked at the end of this step
    std::vector<Key> m_endedBetweenSteps;  // checked at the end of the step after the next one
    bool m_inStep = false;
};

}  // namespace engine::detail
