/*
 * Slices a fixture string into matches in one forward pass and derives a team's opponents from
 * that list. Each group is a view into the caller's string, so that string must outlive the parsed
 * fixtures.
 */
#include "modes/data/schedules.h"

#include <charconv>

namespace cricket::schedules {
namespace {

// Only ever clears `ok`, so one flag can cover both sides of a match. The check on `end` refuses
// trailing characters: "5x" reads as 5 but stops before the "x".
int ParseIndex(std::string_view text, bool& ok) {
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    ok = ok && !text.empty() && error == std::errc{} && end == text.data() + text.size() && value >= 0;
    return value;
}

} // namespace

std::vector<Fixture> ParseSchedule(std::string_view schedule) {
    std::vector<Fixture> matches;
    const size_t amp = schedule.find('&');
    if (amp == std::string_view::npos) return matches;
    std::string_view rest = schedule.substr(amp + 1);
    while (!rest.empty()) {
        const size_t bar = rest.find('|');
        std::string_view part = rest.substr(0, bar);
        // Emptying `rest` after the last match ends the loop, so a trailing "|" adds no match.
        rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);
        Fixture fixture;
        if (const size_t bang = part.find('!'); bang != std::string_view::npos) {
            fixture.group = part.substr(0, bang);
            part = part.substr(bang + 1);
        }
        const size_t dash = part.find('-');
        if (dash != std::string_view::npos) {
            bool ok = true;
            fixture.teamA = ParseIndex(part.substr(0, dash), ok);
            fixture.teamB = ParseIndex(part.substr(dash + 1), ok);
            fixture.valid = ok;
        }
        // Unreadable parts are kept with `valid` false, so list positions still follow the string.
        matches.push_back(fixture);
    }
    return matches;
}

std::vector<int> OpponentsOf(std::string_view schedule, int team) {
    std::vector<int> opponents;
    for (const Fixture& match : ParseSchedule(schedule)) {
        if (!match.valid) continue;
        if (match.teamA == team) opponents.push_back(match.teamB);
        if (match.teamB == team) opponents.push_back(match.teamA);
    }
    return opponents;
}

} // namespace cricket::schedules
