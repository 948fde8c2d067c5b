// Low-pass biquad design.
#include "audio/Biquad.h"

#include <cmath>

namespace qel::vkpr::audio {

Biquad Biquad::lowPass(double fs, double f0, double q)
{
    const double w0 = 6.283185307179586 * f0 / fs;
    const double alpha = std::sin(w0) / (2 * q);
    const double c = std::cos(w0);
    const double a0 = 1 + alpha;
    Biquad f;
    f.b0 = ((1 - c) / 2) / a0;
    f.b1 = (1 - c) / a0;
    f.b2 = ((1 - c) / 2) / a0;
    f.a1 = (-2 * c) / a0;
    f.a2 = (1 - alpha) / a0;
    return f;
}

}
