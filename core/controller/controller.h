#pragma once

#include "core/controller/match_state.h"
#include "core/controller/profile_state.h"

namespace cricket {

// The process-wide match state shared by every scene: a block of static fields, never instantiated, set to
// its defaults on first use. Each subsystem declares the fields it owns in its own part (the match core's
// records and match flow, the profile's start-up and economy flags); they are all reached as
// CONTROLLER::field.
struct CONTROLLER : ControllerMatchState, ControllerProfileState {
    CONTROLLER() = delete;

    // Puts every field back to its default (tests and tools that run several matches in one process).
    static void ResetToDefaults() {
        ControllerMatchState::ResetMatchStateDefaults();
        ControllerProfileState::ResetProfileStateDefaults();
    }
};

} // namespace cricket
