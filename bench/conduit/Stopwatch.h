// Elapsed time from the performance counter, and the tally of a kind of call.
#pragma once

#include <cstdint>
#include <windows.h>

namespace condbench {

inline int64_t Ticks() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

inline double Seconds(int64_t ticks) {
    static const double frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return double(f.QuadPart);
    }();
    return double(ticks) / frequency;
}

// Repeats a step until it has run at least minCalls times and for at least minSeconds; answers
// microseconds per step of the time the step measured itself (it answers its own ticks, so
// that it can leave its setup untimed).
template <typename Step> double MicrosPerStep(double minSeconds, uint32_t minCalls, Step step) {
    int64_t timed = 0;
    uint32_t calls = 0;
    const int64_t started = Ticks();
    while (calls < minCalls || Seconds(Ticks() - started) < minSeconds) {
        timed += step(calls);
        ++calls;
    }
    return Seconds(timed) * 1e6 / calls;
}

// How often a kind of call was made and how long it took in all.
struct CallTally {
    uint64_t calls = 0;
    int64_t ticks = 0;

    double seconds() const { return Seconds(ticks); }
    void Add(int64_t started) {
        ++calls;
        ticks += Ticks() - started;
    }
};

} // namespace condbench
