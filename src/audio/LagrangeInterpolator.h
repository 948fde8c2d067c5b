// Even-order Lagrange interpolation between equally spaced samples at nodes 1 - taps/2 .. taps/2.
#pragma once

#include <vector>

namespace qel::vkpr::audio {

class LagrangeInterpolator
{
public:
    explicit LagrangeInterpolator(int taps);

    int taps() const { return int(weights.size()); }
    // Weights for a position x strictly between 0 and 1 (0 is node 0 itself).
    const std::vector<long double> &weightsAt(long double x);

private:
    std::vector<long double> weights;
    std::vector<long double> signs;      // (-1)^(taps-1-k)
    std::vector<long double> factorials; // (taps-1-k)! k!
};

}
