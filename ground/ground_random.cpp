/*
 * Turns uniform draws from the caller's generator into checked ranges and a bell curve; a range
 * refused here returns before the generator is called, so it uses up no draw of the seed's
 * sequence.
 */
#include "ground/ground_random.h"

#include "platform/log.h"
#include "platform/math.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>

namespace cricket {
namespace {
constexpr const char* kTag = "ground";
}

int DrawInt(platform::Random& random, int min, int max, std::string_view what) {
    if (min > max) {
        platform::LogError(kTag, "random draw of ", what, " has min ", min, " above max ", max, "; using ",
                           min);
        return min;
    }
    return random.Range(min, max);
}

float DrawReal(platform::Random& random, float min, float max, std::string_view what) {
    // Negated so that a NaN at either end is caught too.
    if (!(min <= max)) {
        platform::LogError(kTag, "random draw of ", what, " has min ", min, " above max ", max, "; using ",
                           min);
        return min;
    }
    return random.Range(min, max);
}

float DrawBetween(platform::Random& random, float a, float b) {
    return random.Range(std::min(a, b), std::max(a, b));
}

float DrawNormal(platform::Random& random, float mean, float sd, std::string_view what) {
    // Box-Muller transform: the floor keeps log from reaching minus infinity at 0 and limits the
    // result to about 5.26 sd from the mean, sqrt(-2 ln 1e-6).
    const float u1 = std::max(DrawReal(random, 0.0f, 1.0f, what), 1e-6f);
    const float u2 = DrawReal(random, 0.0f, 1.0f, what);
    return mean + sd * std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * platform::kPi * u2);
}

} // namespace cricket
