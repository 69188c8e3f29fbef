/*
 * Supplies the English default for three text numbers; any other number yields an empty view,
 * which callers must handle.
 */
#include "core/match_services.h"

namespace cricket {

std::string_view MatchTexts::GetText(int index) const {
    switch (index) {
    case 235:
        return "Extras";
    case 262:
        return "Unlucky! Watch a short video to play this ball again.";
    case 638:
        return "Take that ball back? Watch a short video to bowl it again.";
    default:
        return {};
    }
}

} // namespace cricket
