#pragma once
// Random sources for tests: one that hands out chosen values, one that counts.

#include "core/game.h"

#include <gtest/gtest.h>

#include <vector>

namespace wurlo::test {

struct Draw {
    int n;      // the range asked for, 0..n-1
    int value;  // what was handed out
};

// Hands out the scripted values in order, cycling through them when
// `cycle` is set; running out of a non-cycling script fails the test.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::vector<int> values = {}, bool cycle = false)
        : values_(std::move(values)), cycle_(cycle)
    {
    }
    int next(int n) override
    {
        if (values_.empty() || (!cycle_ && draws.size() >= values_.size())) {
            ADD_FAILURE() << "unexpected random draw #" << draws.size() + 1 << " (n = " << n << ")";
            return 0;
        }
        const int v = values_[draws.size() % values_.size()];
        EXPECT_TRUE(v >= 0 && v < n) << "scripted value " << v << " outside 0.." << n - 1;
        draws.push_back({n, v});
        return v;
    }

    std::vector<Draw> draws;

private:
    std::vector<int> values_;
    bool cycle_;
};

// A seeded generator that keeps a record of every draw.
class CountingRandom : public Random {
public:
    explicit CountingRandom(uint32_t seed) : inner_(seed) {}
    int next(int n) override
    {
        const int v = inner_.next(n);
        draws.push_back({n, v});
        return v;
    }

    std::vector<Draw> draws;

private:
    MtRandom inner_;
};

}  // namespace wurlo::test
