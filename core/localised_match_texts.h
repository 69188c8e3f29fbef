#pragma once

#include "core/match_services.h"

namespace cricket {

class LocalizationData;

// The match's texts in the player's language: the loaded text table when there is one, the built-in English
// texts when a number is missing from it or no table is loaded (tests, tools), so a text is never blank.
class LocalisedMatchTexts final : public MatchTexts {
public:
    // With no table given, the running game's table (LocalizationData's instance) is looked up at each call.
    explicit LocalisedMatchTexts(const LocalizationData* table = nullptr) : table_(table) {}

    std::string_view GetText(int index) const override;

private:
    const LocalizationData* table_;
};

} // namespace cricket
