#pragma once

namespace cricket {

// The CONTROLLER fields that the profile and the start-up sequence read and write.
struct ControllerProfileState {
    static void ResetProfileStateDefaults() {}
};

} // namespace cricket
