// Low-pass biquad design and its block form.
#include "audio/Biquad.h"

#include <cmath>

namespace qel::vkpr::audio {

Biquad Biquad::lowPass(double fs, double f0, double q)
{
    // w0 = 2π·f0/fs; for fs 44100, f0 11025 and Butterworth q this gives w0 = π/2, c = 0 and alpha
    // ≈ 0.7071, so b0 = b2 ≈ 0.293, b1 ≈ 0.586, a1 = 0 and a2 ≈ 0.172, with gain 1 at DC because
    // the b's and 1 + a1 + a2 both sum to about 1.172.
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

void Biquad::processStereo(Biquad &left, Biquad &right, double *frames, size_t count)
{
    // Both channels side by side: each step is one two-lane operation, in the order process() uses.
    const double b0 = left.b0, b1 = left.b1, b2 = left.b2, a1 = left.a1, a2 = left.a2;
    // States go into locals and are written back after the loop, so the next block continues where
    // this one ended.
    double x1[2] = {left.x1, right.x1}, x2[2] = {left.x2, right.x2};
    double y1[2] = {left.y1, right.y1}, y2[2] = {left.y2, right.y2};
    for (size_t i = 0; i < count; ++i) {
        double *f = frames + 2 * i;
        for (int c = 0; c < 2; ++c) {
            const double x = f[c];
            const double y = b0 * x + b1 * x1[c] + b2 * x2[c] - a1 * y1[c] - a2 * y2[c];
            x2[c] = x1[c];
            x1[c] = x;
            y2[c] = y1[c];
            y1[c] = y;
            f[c] = y;
        }
    }
    left.x1 = x1[0], left.x2 = x2[0], left.y1 = y1[0], left.y2 = y2[0];
    right.x1 = x1[1], right.x2 = x2[1], right.y1 = y1[1], right.y2 = y2[1];
}

}
