/*
 * Returns the table's text for an index, or the base class's when the table is absent or its entry
 * is empty.
 */
#include "core/localised_match_texts.h"

#include "localisation/localization_data.h"

namespace cricket {

std::string_view LocalisedMatchTexts::GetText(int index) const {
    const LocalizationData* table = table_ ? table_ : LocalizationData::instance();
    if (table) {
        const std::string& text = table->getText(index);
        if (!text.empty()) return text;
    }
    return MatchTexts::GetText(index);
}

} // namespace cricket
