// The timing every benchmark prints: the median of repeated runs.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace vkt::bench {

// Median of `runs` timings of `op`, in milliseconds.
template <typename F>
double MedianMs(int runs, F &&op)
{
    using Clock = std::chrono::steady_clock;
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Clock::now();
        op();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace vkt::bench
