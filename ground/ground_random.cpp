/*
 * Wraps the random generator's range draws with a check or an ordering of the two bounds, so the
 * generator receives them lower end first.
 */
#include "ground/ground_random.h"

#include "platform/log.h"
#include "platform/random.h"

#include <algorithm>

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
    // The negated form also catches a NaN bound, which a plain min > max test would let through to
    // the generator.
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

} // namespace cricket
