#pragma once
#include <vector>

#include "engine/core/Random.h"

namespace Kestrune {

class Extensions {
public:
    // One of `values`, picked with the aligned integer `weights`: r uniform in 1..sum, and the
    // first value whose running weight sum reaches r; the last value when they run out.
    template <typename T>
    static const T& Choose(const std::vector<T>& values, const std::vector<int>& weights) {
        int sum = 0;
        for (int w : weights) sum += w;
        return ChooseWith(values, weights, Engine::Random::Range(1, sum + 1));
    }

    // The same with r given (r in 1..sum).
    template <typename T>
    static const T& ChooseWith(const std::vector<T>& values, const std::vector<int>& weights, int r) {
        int running = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            running += i < weights.size() ? weights[i] : 0;
            if (running >= r) return values[i];
        }
        return values.back();
    }
};

}  // namespace Kestrune
