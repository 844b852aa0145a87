/*
 * Merges two parameter maps into a third that is reused, and gives single parameter values their
 * text form. The merge relies on all three maps having the same key order, so one forward pass is
 * enough.
 */
#include "modules/analytics/framework/ParameterMap.h"

#include "engine/platform/TextForm.h"

namespace MirelModules::Analytics {

// With first {a:1, c:3}, second {a:9, b:2} and target {a:0, d:4}, a is set to 9, b and c are
// inserted before d, and d is erased at the end.
void AssignUnion(ParameterMap& target, const ParameterMap& first, const ParameterMap& second) {
    auto kept = target.begin();
    auto a = first.begin();
    auto b = second.begin();
    while (a != first.end() || b != second.end()) {
        const ParameterMap::value_type* next = nullptr;
        if (b == second.end()) {
            next = &*a++;
        } else if (a == first.end()) {
            next = &*b++;
        } else {
            const int order = a->first.compare(b->first);
            if (order < 0) {
                next = &*a++;
            } else {
                next = &*b++;
                // On equal keys first's entry is stepped over as well, or its value would
                // overwrite second's in the next round.
                if (order == 0) ++a;
            }
        }
        // Entries of target that come before the next key are in neither map.
        int order = 1;
        while (kept != target.end() && (order = kept->first.compare(next->first)) < 0)
            kept = target.erase(kept);
        // The end test comes first because order may still describe an entry just erased.
        if (kept != target.end() && order == 0) {
            kept->second = next->second;
            ++kept;
        } else {
            // The new key belongs right before kept, so the hint spares a search; kept then
            // returns to the entry it was on.
            kept = std::next(target.emplace_hint(kept, next->first, next->second));
        }
    }
    // What remains lies after the last merged key; with both sources empty, that is the whole
    // target.
    target.erase(kept, target.end());
}

std::string ParameterText(const ParameterValue& value) {
    return std::visit(
        [](const auto& content) -> std::string {
            using T = std::decay_t<decltype(content)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else
                return engine::TextForm::Of(content);
        },
        value);
}

}  // namespace MirelModules::Analytics
