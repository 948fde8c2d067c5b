// Even-order Lagrange interpolation between equally spaced samples at nodes 1 - taps/2 .. taps/2.
#pragma once

#include <memory>
#include <vector>

namespace qel::vkpr::audio {

class LagrangeInterpolator
{
public:
    // Positions are quantised to 1/Steps of a sample.
    static constexpr int Steps = 65535;

    explicit LagrangeInterpolator(int taps);

    int taps() const { return int(weights.size()); }
    // Weights for a position x strictly between 0 and 1 (0 is node 0 itself).
    const std::vector<long double> &weightsAt(long double x);

    // The weights at q / Steps (q in 1 .. Steps - 1), kept in a small cache keyed by q: `exact` is
    // weightsAt(q / Steps) bit for bit, `near` the same rounded to double, `nearAbs` their magnitudes.
    struct Weights
    {
        const long double *exact;
        const double *near;
        const double *nearAbs;
    };
    Weights weightsAtStep(int q)
    {
        const int slot = q & (CacheSlots - 1);
        if (cachedStep[slot] != q)
            fill(slot, q);
        const size_t at = size_t(slot) * size_t(taps());
        return {&exactCache[at], &nearCache[2 * at], &nearCache[2 * at + size_t(taps())]};
    }

private:
    static constexpr int CacheSlots = 1024;

    void fill(int slot, int q);

    std::vector<long double> weights;
    std::vector<long double> signs;      // (-1)^(taps-1-k)
    std::vector<long double> factorials; // (taps-1-k)! k!
    // Left uninitialised: only the slots a conversion meets are ever written and touched.
    std::unique_ptr<long double[]> exactCache;
    std::unique_ptr<double[]> nearCache; // per slot the near weights, then their magnitudes
    std::vector<int> cachedStep;
};

}
