// Median, minimum and maximum of the rates of several runs.
#pragma once

#include <algorithm>
#include <vector>

namespace benchhost {

struct RateSummary {
    double median = 0;
    double min = 0;
    double max = 0;
};

inline RateSummary Summarise(std::vector<double> rates) {
    RateSummary summary;
    if (rates.empty()) {
        return summary;
    }
    std::sort(rates.begin(), rates.end());
    const size_t n = rates.size();
    summary.median = n % 2 == 1 ? rates[n / 2] : (rates[n / 2 - 1] + rates[n / 2]) / 2;
    summary.min = rates.front();
    summary.max = rates.back();
    return summary;
}

} // namespace benchhost
