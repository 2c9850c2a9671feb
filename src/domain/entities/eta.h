#pragma once
// The arrival estimate of a driver at the pickup, in the estimator's unit.

namespace corvela {

struct Eta
{
    double eta = 0;

    bool operator==(const Eta &) const = default;
};

} // namespace corvela
