#pragma once

#include <array>
#include <string_view>
#include <vector>

// The fixture strings built into the game and the World Cup groups. A string is a prefix, "&", then the
// matches joined by "|": "a-b" in the national leagues, "G!a-b" in the World Cup (G the group letter); a and
// b are team indices and a bats first in a simulated match.
namespace cricket::schedules {

inline constexpr std::string_view NPLIndiaSchedule =
    "0&0-5|1-8|4-7|5-9|2-3|4-8|1-5|6-7|2-8|3-6|0-9|1-6|2-7|4-5|0-8|6-9|1-4|2-5|3-8|0-4|5-7|1-2|4-9|7-8|0-3|1-"
    "9|"
    "2-6|3-7|8-9|0-6|1-7|2-4|3-5|6-8|0-7|2-9|1-3|5-6|7-9|3-4|0-2|5-8|3-9|4-6|0-1";
inline constexpr std::string_view NplPakistanSchedule =
    "0&0-2|0-1|2-4|3-0|4-2|0-4|1-4|2-1|4-0|1-0|1-2|2-3|3-4|4-1|0-3|1-3|3-1|4-3|2-0|3-2";
inline constexpr std::string_view NPLAustraliaSchedule =
    "0&0-5|3-6|4-7|2-3|1-5|6-7|0-1|2-7|1-4|2-5|0-4|5-7|1-2|0-3|2-6|3-7|4-5|0-6|1-7|2-4|1-6|3-5|0-7|1-3|5-6|3-"
    "4|"
    "0-2|4-6";
inline constexpr std::string_view NPLBangladeshSchedule = NPLAustraliaSchedule;
inline constexpr std::string_view WCSchedule =
    "0&A!1-2|B!4-9|A!0-11|B!7-14|B!9-5|A!8-2|A!1-3|B!7-6|B!4-5|A!0-3|A!8-10|B!6-15|A!1-11|B!12-14|A!0-8|"
    "B!15-9|A!13-10|B!5-6|B!7-12|A!10-11|A!3-8|B!14-6|A!13-11|B!9-7|A!0-10|B!15-5|A!2-11|B!12-9|A!3-10|"
    "B!4-7|A!13-2|B!9-14|B!15-12|A!1-0|B!5-7|A!8-11|B!4-15|A!13-0|A!10-2|B!5-12|A!3-11|B!14-4|A!1-10|"
    "B!7-15|A!13-8|B!9-6|A!3-2|B!12-4|A!3-13|A!1-8|B!15-14|B!4-6|A!1-13|B!5-14|A!0-2|B!6-12";

// The group of each World Cup team index.
inline constexpr std::array<std::string_view, 16> WCGroupDetails = {"A", "A", "A", "A", "B", "B", "B", "B",
                                                                    "A", "B", "A", "A", "B", "A", "B", "B"};

// One match of a fixture string; `group` is empty in the national leagues. A match that does not read as
// two whole numbers has `valid` false.
struct Fixture {
    std::string_view group;
    int teamA = -1;
    int teamB = -1;
    bool valid = false;
};

// The matches of a fixture string in order of play (the part after "&").
std::vector<Fixture> ParseSchedule(std::string_view schedule);
// The opponents of `team` in the order it meets them.
std::vector<int> OpponentsOf(std::string_view schedule, int team);

} // namespace cricket::schedules
