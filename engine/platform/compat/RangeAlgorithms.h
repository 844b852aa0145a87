/*
 * Walks ranges from std::begin to std::end and calls projections, predicates and operations
 * through std::invoke, so a pointer to member works as well as a lambda. The projection runs first
 * and the predicate sees its result. any_of is built on find_if and none_of on any_of, while the
 * others loop for themselves. find and find_if return an iterator into the caller's range, so that
 * range must outlive the result.
 */
#pragma once
// The std::ranges algorithms the code uses, for standard libraries that lack them (the browser
// build's): whole-range forms with an optional projection, as the standard's.
#include <functional>
#include <iterator>
#include <utility>

namespace siege::compat::ranges {

// The default projection hands its argument on as the same kind of reference, so elements reach
// the predicate without a copy.
struct Identity {
    template <typename T>
    constexpr T&& operator()(T&& value) const noexcept {
        return std::forward<T>(value);
    }
};

template <typename Range, typename Value, typename Projection = Identity>
constexpr auto find(Range&& range, const Value& value, Projection projection = {}) {
    auto it = std::begin(range);
    for (const auto end = std::end(range); it != end; ++it) {
        if (std::invoke(projection, *it) == value) break;
    }
    // Equals the end iterator when nothing matched, which includes an empty range.
    return it;
}

template <typename Range, typename Predicate, typename Projection = Identity>
constexpr auto find_if(Range&& range, Predicate predicate, Projection projection = {}) {
    auto it = std::begin(range);
    for (const auto end = std::end(range); it != end; ++it) {
        if (std::invoke(predicate, std::invoke(projection, *it))) break;
    }
    return it;
}

template <typename Range, typename Predicate, typename Projection = Identity>
constexpr bool any_of(Range&& range, Predicate predicate, Projection projection = {}) {
    // std::ref makes find_if use these very objects instead of copies, so a predicate that keeps
    // state keeps it in one place.
    return find_if(range, std::ref(predicate), std::ref(projection)) != std::end(range);
}

template <typename Range, typename Predicate, typename Projection = Identity>
constexpr bool all_of(Range&& range, Predicate predicate, Projection projection = {}) {
    for (auto&& element : range) {
        if (!std::invoke(predicate, std::invoke(projection, element))) return false;
    }
    // An empty range gives true, as no element fails.
    return true;
}

template <typename Range, typename Predicate, typename Projection = Identity>
constexpr auto count_if(Range&& range, Predicate predicate, Projection projection = {}) {
    // The iterator's own signed difference type, as the standard's count_if returns.
    typename std::iterator_traits<decltype(std::begin(range))>::difference_type count = 0;
    for (auto&& element : range) {
        if (std::invoke(predicate, std::invoke(projection, element))) ++count;
    }
    return count;
}

template <typename Range>
constexpr auto distance(Range&& range) {
    return std::distance(std::begin(range), std::end(range));
}

template <typename First, typename Second, typename Predicate = std::equal_to<>,
          typename FirstProjection = Identity, typename SecondProjection = Identity>
constexpr bool equal(First&& first, Second&& second, Predicate predicate = {},
                     FirstProjection firstProjection = {}, SecondProjection secondProjection = {}) {
    auto a = std::begin(first);
    auto b = std::begin(second);
    const auto aEnd = std::end(first);
    const auto bEnd = std::end(second);
    for (; a != aEnd && b != bEnd; ++a, ++b) {
        if (!std::invoke(predicate, std::invoke(firstProjection, *a), std::invoke(secondProjection, *b)))
            return false;
    }
    // Both ranges must end together: {1, 2} against {1, 2, 3} leaves the loop with only a at its
    // end, which gives false.
    return a == aEnd && b == bEnd;
}

template <typename Range, typename Predicate, typename Projection = Identity>
constexpr bool none_of(Range&& range, Predicate predicate, Projection projection = {}) {
    return !any_of(range, std::ref(predicate), std::ref(projection));
}

template <typename In, typename Out>
struct in_out_result {
    In in;
    Out out;
};

template <typename Range, typename Out, typename Operation, typename Projection = Identity>
constexpr auto transform(Range&& range, Out out, Operation operation, Projection projection = {}) {
    auto it = std::begin(range);
    // out advances once per element and is not checked, so the destination needs room for the
    // whole range or must be an inserter.
    for (const auto end = std::end(range); it != end; ++it, ++out)
        *out = std::invoke(operation, std::invoke(projection, *it));
    return in_out_result<decltype(it), Out>{it, out};
}

}  // namespace siege::compat::ranges
