// A small seeded generator (SplitMix64): the same seed gives the same documents on every machine
// and with every standard library, which std::uniform_int_distribution does not promise.
#pragma once

#include <cstdint>

namespace generate {

class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}

    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // A number from 0 to bound - 1.
    uint32_t Below(uint32_t bound) { return static_cast<uint32_t>(Next() % bound); }

    // A number from low to high, both included.
    uint32_t Between(uint32_t low, uint32_t high) { return low + Below(high - low + 1); }

    // True with the given chance in percent.
    bool Percent(uint32_t chance) { return Below(100) < chance; }

private:
    uint64_t state_;
};

} // namespace generate
