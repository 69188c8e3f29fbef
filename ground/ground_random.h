#pragma once

#include <string_view>

namespace platform {
class Random;
}

namespace cricket {

// Every draw of the ground goes through these, with the game's two draw forms, so that a seed replays a
// delivery exactly and a range given the wrong way round is caught instead of quietly giving its lower end.

// Integer draw from min to max - 1. A range with min > max is a fault of the caller: logged (naming `what`)
// and min is returned. min == max also gives min, as the generator's own empty range does.
int DrawInt(platform::Random& random, int min, int max, std::string_view what);
// Real draw from min to max, both ends included. min > max is logged and gives min.
float DrawReal(platform::Random& random, float min, float max, std::string_view what);
// Real draw between two ends given in either order (the corners of a marker box, whose order belongs to the
// scene).
float DrawBetween(platform::Random& random, float a, float b);
// A normal draw about `mean` with spread `sd` (two uniform draws), for the judgements of the ground's people:
// most near the mean, a few far from it.
float DrawNormal(platform::Random& random, float mean, float sd, std::string_view what);

} // namespace cricket
