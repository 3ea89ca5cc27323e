#pragma once
// Two generic collection operations.

#include "engine/core/Random.h"

#include <cstddef>
#include <random>
#include <vector>

class CollectionUtils {
public:
    // Replaces list by a new shuffled list: each element is inserted at a random index before the
    // end, then the first input element is moved once more. The input's storage is not reused.
    template <typename T>
    static void Shuffle(std::vector<T>& list) {
        // A generator of its own per call, seeded from fresh entropy (a seeded sequence in
        // reproducible runs).
        std::mt19937 random(static_cast<std::mt19937::result_type>(engine::Random::Entropy()));
        std::vector<T> result;
        result.reserve(list.size());
        for (const T& element : list) result.insert(result.begin() + Draw(random, result.size()), element);
        if (!list.empty()) {
            for (auto it = result.begin(); it != result.end(); ++it) {
                if (*it == list.front()) {
                    T first = *it;
                    result.erase(it);
                    result.insert(result.begin() + Draw(random, result.size()), std::move(first));
                    break;
                }
            }
        }
        list = std::move(result);
    }

    // The set's elements in its enumeration order.
    template <typename Set>
    [[nodiscard]] static std::vector<typename Set::value_type> HashSetToList(const Set& set) {
        return std::vector<typename Set::value_type>(set.begin(), set.end());
    }

private:
    // Uniform in [0, size); an empty range gives 0.
    static std::ptrdiff_t Draw(std::mt19937& random, std::size_t size) {
        if (size == 0) return 0;
        return static_cast<std::ptrdiff_t>(std::uniform_int_distribution<std::size_t>(0, size - 1)(random));
    }
};
