#pragma once

namespace cricket {

// The CONTROLLER fields of the match core: team table, play mode, overs, innings, scores, striker and bowler.
struct ControllerMatchState {
    static void ResetMatchStateDefaults() {}
};

} // namespace cricket
