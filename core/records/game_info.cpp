/*
 * Adds no runtime code; compilation stops here if the header's serverBuildNumber changes.
 */
#include "core/records/game_info.h"

static_assert(cricket::GameInfo::serverBuildNumber == 18, "the server protocol is fixed at build 18");
