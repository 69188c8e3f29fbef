/*
 * Joins name parts in call order into a new string that the caller owns, adding no separator and
 * checking no range, so a mode of 12 or a negative index would still yield a key, just not a
 * catalogued one.
 */
#include "progression/profile_keys.h"

#include "progression/profile_text.h"

namespace cricket {

std::string ModeKey(int playMode, std::string_view name) {
    std::string key = FormatProfileInt(playMode);
    key += name;
    return key;
}

std::string IndexedKey(std::string_view name, int index) {
    std::string key(name);
    key += FormatProfileInt(index);
    return key;
}

std::string AchievementKey(std::string_view achievement, std::string_view suffix) {
    std::string key(achievement);
    key += suffix;
    return key;
}

std::string AchievementTriggerKey(std::string_view achievement, int playMode) {
    std::string key(achievement);
    key += achievementkey::Trigger;
    key += FormatProfileInt(playMode);
    return key;
}

} // namespace cricket
