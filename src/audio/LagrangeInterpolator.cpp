// Lagrange weights from one product over all nodes, divided per node.
#include "audio/LagrangeInterpolator.h"

namespace qel::vkpr::audio {

namespace {
long double factorial(int n)
{
    long double f = 1;
    for (int i = 2; i <= n; ++i)
        f *= i;
    return f;
}
}

LagrangeInterpolator::LagrangeInterpolator(int taps) : weights(taps), signs(taps), factorials(taps)
{
    for (int k = 0; k < taps; ++k) {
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

}
