#pragma once
// Random sources for tests: one that hands out chosen values, one that counts.

#include "core/game.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace wurlo::test {

struct Draw {
    int n;      // the range asked for, 0..n-1
    int value;  // what was handed out
};

// Hands out the scripted values in order. Once they are used up it starts
// over when `cycle` is set, else gives the value set by thenAlways, else
// fails the test. queue() adds values to those not yet drawn.
class ScriptedRandom : public Random {
public:
    explicit ScriptedRandom(std::vector<int> values = {}, bool cycle = false)
        : values_(std::move(values)), cycle_(cycle)
    {
    }
    ScriptedRandom &thenAlways(int value)
    {
        fallback_ = value;
        return *this;
    }
    void queue(const std::vector<int> &more) { values_.insert(values_.end(), more.begin(), more.end()); }

    int next(int n) override
    {
        int v = 0;
        if (next_ < values_.size() || (cycle_ && !values_.empty())) {
            v = values_[next_++ % values_.size()];
        } else if (fallback_) {
            v = *fallback_;
        } else {
            ADD_FAILURE() << "unexpected random draw #" << draws.size() + 1 << " (n = " << n << ")";
            return 0;
        }
        EXPECT_TRUE(v >= 0 && v < n) << "scripted value " << v << " outside 0.." << n - 1;
        draws.push_back({n, v});
        return v;
    }

    std::vector<Draw> draws;

private:
    std::vector<int> values_;
    size_t next_ = 0;
    bool cycle_;
    std::optional<int> fallback_;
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
