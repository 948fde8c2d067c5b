// Lagrange weights from one product over all nodes, divided per node.
#include "audio/LagrangeInterpolator.h"

#include <cmath>

namespace qel::vkpr::audio {

namespace {
// Returns 1 for any n of 1 or less, since the loop starts at 2; long double keeps the larger
// factorials used for wide tap counts.
long double factorial(int n)
{
    long double f = 1;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}
}

LagrangeInterpolator::LagrangeInterpolator(int taps)
    : weights(taps)
    , signs(taps)
    , factorials(taps)
    , exactCache(new long double[size_t(CacheSlots) * size_t(taps)])
    , nearCache(new double[2 * size_t(CacheSlots) * size_t(taps)])
    , cachedStep(CacheSlots, 0) // 0 is no step of the cache
{
    for (int k = 0; k < taps; ++k) {
        // With nodes one sample apart, the product of (node k − node j) over every other j is
        // (−1)^(taps−1−k) (taps−1−k)! k!. For example, taps = 4 and k = 0 give a sign of −1 and
        // 3!·0! = 6.
        signs[k] = ((taps - 1 - k) % 2) ? -1.0L : 1.0L;
        factorials[k] = factorial(taps - 1 - k) * factorial(k);
    }
}

const std::vector<long double> &LagrangeInterpolator::weightsAt(long double x)
{
    const int taps = int(weights.size());
    const int half = taps / 2;
    long double all = 1;
    for (int j = 0; j < taps; ++j)
        all *= x - (j + 1 - half);
    for (int k = 0; k < taps; ++k)
        weights[k] = signs[k] * all / (factorials[k] * (x - (k + 1 - half)));
    return weights;
}

void LagrangeInterpolator::fill(int slot, int q)
{
    // q = 32768 gives x = 32768/65535, just over one half.
    const std::vector<long double> &w = weightsAt(q / (long double)Steps);
    const size_t at = size_t(slot) * w.size();
    for (size_t k = 0; k < w.size(); ++k) {
        exactCache[at + k] = w[k];
        nearCache[2 * at + k] = double(w[k]);
        nearCache[2 * at + w.size() + k] = std::fabs(double(w[k]));
    }
    // Recorded only after the slot's weights are written, so weightsAtStep treats the slot as a
    // hit for q from then on.
    cachedStep[size_t(slot)] = q;
}

}
