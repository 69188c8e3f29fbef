#pragma once

#include "core/replay/replay_input.h"

#include <cstdint>

namespace cricket {

// A whole match of made-up deliveries between two generated squads, drawn from `seed` and played on the
// live model so that every report fits the state it is given in. For tests and benchmarks of the
// bookkeeping: the mix of outcomes is plausible, not tuned to real cricket.
ReplayInput SyntheticMatch(int overs, uint64_t seed);

} // namespace cricket
