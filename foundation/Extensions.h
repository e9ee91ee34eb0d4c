#pragma once
// Small helpers over sequences.
#include <ranges>
#include <unordered_set>

namespace jex {

struct Extensions {
    // Every element of source once, by T's own equality and hash (ints, pointers, handles).
    template <std::ranges::input_range R, class T = std::ranges::range_value_t<R>>
    static std::unordered_set<T> ToHashSet(const R& source) {
        return std::unordered_set<T>(std::ranges::begin(source), std::ranges::end(source));
    }
};

}  // namespace jex
