// Second-order low-pass in direct form I, one running state per channel.
#pragma once

#include <cstddef>

namespace qel::vkpr::audio {

class Biquad
{
public:
    static constexpr double ButterworthQ = 0.7071067811865475;

    static Biquad lowPass(double sampleRate, double cornerFrequency, double q = ButterworthQ);

    double process(double x)
    {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    // Runs `frames` interleaved stereo frames in place, left through `left` and right through
    // `right` (same coefficients): the same values as process() frame by frame, with the two
    // states held in registers for the whole block.
    static void processStereo(Biquad &left, Biquad &right, double *frames, size_t count);

private:
    // Coefficients already divided by a0.
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

}
