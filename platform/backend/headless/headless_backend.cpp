/*
 * Gives the caller ownership of a headless Backend, its screen starting at 1280x720.
 */
#include "platform/backend/headless/headless_backend.h"

namespace platform {

std::unique_ptr<Backend> MakeHeadlessBackend(double frameSeconds) {
    return std::make_unique<HeadlessBackend>(frameSeconds);
}

} // namespace platform
