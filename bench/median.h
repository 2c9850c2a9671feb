#pragma once
// The median the benchmarks report their figures by.

#include <algorithm>
#include <vector>

namespace corvela::bench {

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace corvela::bench
