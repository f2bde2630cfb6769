// What the benchmarks measure beside Google Benchmark's own timing: the median of a series and
// processor time (of the whole process, the software rasteriser's threads included, or of the
// calling thread alone).
#pragma once

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <vector>

namespace bench {

inline double Median(std::vector<double>& values) {
    if (values.empty()) {
        return 0.0;
    }
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

inline double CpuMilliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// Every thread of this process so far.
inline double ProcessCpuMilliseconds() {
    return CpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
}

// The calling thread so far: its own work, without the time it waited for a processor.
inline double ThreadCpuMilliseconds() {
    return CpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
}

// The time of each drawn frame and of Render on the calling thread, kept for their medians (the
// first 100,000, reserved up front so that keeping them allocates nothing while measuring).
class DrawnFrames {
public:
    DrawnFrames() {
        _totals.reserve(LIMIT);
        _cpus.reserve(LIMIT);
    }
    void Add(double totalMilliseconds, double cpuMilliseconds) {
        if (_totals.size() < LIMIT) {
            _totals.push_back(totalMilliseconds);
            _cpus.push_back(cpuMilliseconds);
        }
    }
    double MedianTotal() { return Median(_totals); }
    double MedianCpu() { return Median(_cpus); }

private:
    static constexpr size_t LIMIT = 100000;
    std::vector<double> _totals;
    std::vector<double> _cpus;
};

}  // namespace bench
