/*
 * Decides whether a component may act; a component without an owner gives false.
 */
#include "platform/component.h"

#include "platform/game_object.h"

namespace platform {

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

} // namespace platform
