/*
 * Builds a MatchCard from the figures the caller gives for each innings and the player records in
 * CONTROLLER::TeamList, then renders a card as JSON or as text. Innings totals are taken from the
 * caller as they are and are not summed from the player lines. Building reads global state, so it
 * has to happen before the team list is reset for another match; the two writers need only the
 * card. The result line is settled while building, and the writers just show it or its absence.
 */
#include "core/replay/match_card.h"

#include "core/controller/controller.h"
#include "core/scorecards/scorecards.h"
#include "platform/json.h"

#include <iomanip>
#include <ostream>

namespace cricket {
namespace {

// Gives null for an index with no team, which callers treat as a side without player lines. The
// sign is tested before the cast because -1 would turn into a huge size_t. The pointer aims into
// TeamList itself, so it must not be kept across a change to that list.
const TeamInfo* TeamOf(int team) {
    const auto& teams = CONTROLLER::TeamList;
    if (team < 0 || static_cast<size_t>(team) >= teams.size()) return nullptr;
    return &teams[static_cast<size_t>(team)];
}

} // namespace

// An innings with a bad team index keeps its totals and fall of wickets but loses the player
// lines. Innings stay in the order given, and the result depends on it: element 0 is taken as the
// side that batted first.
MatchCard BuildMatchCard(const std::vector<CardInnings>& innings, bool matchOver,
                         const CardPlayerName& fullName) {
    // An empty std::function tests false, which is how the default argument selects PlayerName. A
    // supplied function gets indices checked against TeamList only, so it must cover the same
    // squads.
    const auto nameOf = [&fullName](int team, int player, const PlayerInfo& info) {
        return fullName ? fullName(team, player) : info.PlayerName;
    };
    MatchCard card;
    for (const CardInnings& figures : innings) {
        InningsCard one;
        one.batting = figures.battingName;
        one.runs = figures.runs;
        one.wickets = figures.wickets;
        one.balls = figures.balls;
        one.extras = figures.extras;
        one.overs = OversText(figures.balls);
        if (const TeamInfo* team = TeamOf(figures.battingTeam)) {
            for (size_t p = 0; p < team->PlayerList.size(); ++p) {
                const PlayerInfo& player = team->PlayerList[p];
                // The status, not the score, tells who went in: a batsman "not out" on 0 from 0
                // balls still gets his line.
                if (player.BatsmanList.Status.empty()) continue;
                BatsmanLine line;
                line.name = nameOf(figures.battingTeam, static_cast<int>(p), player);
                line.shortName = player.ScoreboardName;
                line.status = player.BatsmanList.Status;
                line.runs = player.BatsmanList.RunsScored;
                line.balls = player.BatsmanList.BallsPlayed;
                line.fours = player.BatsmanList.Fours;
                line.sixes = player.BatsmanList.Sixes;
                one.batsmen.push_back(std::move(line));
            }
        }
        if (const TeamInfo* fielding = TeamOf(figures.fieldingTeam)) {
            // Lines follow this list, not the squad order, and a repeated id would give a bowler
            // two lines, so the caller keeps ids unique.
            for (const int id : figures.bowlerOrder) {
                if (id < 0 || static_cast<size_t>(id) >= fielding->PlayerList.size()) continue;
                const PlayerInfo& player = fielding->PlayerList[static_cast<size_t>(id)];
                BowlerLine line;
                line.name = nameOf(figures.fieldingTeam, id, player);
                line.shortName = player.ScoreboardName;
                line.balls = player.BowlerList.BallsBowled;
                line.maidens = player.BowlerList.Maiden;
                line.runs = player.BowlerList.RunsGiven;
                line.wickets = player.BowlerList.Wicket;
                one.bowlers.push_back(std::move(line));
            }
        }
        one.fallOfWickets = figures.fallOfWickets;
        card.innings.push_back(std::move(one));
    }
    // A match that ended with a single innings gets no result line either.
    if (matchOver && card.innings.size() == 2)
        card.result = TwoInningsResult(card.innings[0], card.innings[1], CONTROLLER::totalWickets);
    return card;
}

// The tree is filled from the inside out: each object is complete before it is added to its
// parent, so the order of these steps should be kept.
platform::JsonValue MatchCardToJson(const MatchCard& card) {
    using platform::JsonValue;
    JsonValue innings = JsonValue::Array();
    for (const InningsCard& i : card.innings) {
        JsonValue batsmen = JsonValue::Array();
        for (const BatsmanLine& b : i.batsmen) {
            JsonValue line = JsonValue::Object();
            line.Set("name", b.name);
            line.Set("short", b.shortName);
            line.Set("runs", b.runs);
            line.Set("balls", b.balls);
            line.Set("fours", b.fours);
            line.Set("sixes", b.sixes);
            line.Set("status", b.status);
            batsmen.Append(line);
        }
        JsonValue bowlers = JsonValue::Array();
        for (const BowlerLine& b : i.bowlers) {
            JsonValue line = JsonValue::Object();
            line.Set("name", b.name);
            line.Set("short", b.shortName);
            line.Set("balls", b.balls);
            line.Set("maidens", b.maidens);
            line.Set("runs", b.runs);
            line.Set("wickets", b.wickets);
            bowlers.Append(line);
        }
        JsonValue falls = JsonValue::Array();
        for (const FallOfWicket& f : i.fallOfWickets) {
            JsonValue line = JsonValue::Object();
            line.Set("wicket", f.wicket);
            line.Set("runs", f.runs);
            line.Set("batsman", f.batsman);
            line.Set("overs", f.overs);
            falls.Append(line);
        }
        JsonValue one = JsonValue::Object();
        one.Set("batting", i.batting);
        one.Set("runs", i.runs);
        one.Set("wickets", i.wickets);
        one.Set("balls", i.balls);
        one.Set("extras", i.extras);
        one.Set("overs", i.overs);
        one.Set("batsmen", batsmen);
        one.Set("bowlers", bowlers);
        one.Set("fallOfWickets", falls);
        innings.Append(one);
    }
    JsonValue root = JsonValue::Object();
    root.Set("innings", innings);
    // The key is written even without a result. Both arms must be JsonValue for the conditional to
    // have one type, and the default-constructed value is the null.
    root.Set("result", card.result ? JsonValue::String(*card.result) : JsonValue());
    return root;
}

void WriteMatchCardText(const MatchCard& card, std::ostream& out) {
    for (const InningsCard& i : card.innings) {
        out << i.batting << "  " << i.runs << "/" << i.wickets << "  (" << i.overs << " overs, extras "
            << i.extras << ")\n";
        for (const BatsmanLine& b : i.batsmen) {
            // setw sets a minimum and covers only the next item, so a name longer than 24
            // characters is not cut but pushes the rest of its line to the right.
            out << "  " << std::left << std::setw(24) << b.name << std::setw(26) << b.status << std::right
                << std::setw(4) << b.runs << " (" << b.balls << ")";
            if (b.fours || b.sixes) out << "  4s " << b.fours << "  6s " << b.sixes;
            out << "\n";
        }
        if (!i.fallOfWickets.empty()) {
            out << "  Fall of wickets:";
            const char* separator = " ";
            for (const FallOfWicket& f : i.fallOfWickets) {
                out << separator << f.wicket << "-" << f.runs << " (" << f.batsman << ", " << f.overs << ")";
                separator = ", ";
            }
            out << "\n";
        }
        out << "  " << std::left << std::setw(24) << "Bowling"
            << "O-M-R-W\n";
        for (const BowlerLine& b : i.bowlers) {
            // Complete overs and the balls left over: 27 balls print as 4.3, since 27 / 6 is 4 and
            // 27 % 6 is 3.
            out << "  " << std::left << std::setw(24) << b.name << (b.balls / 6) << "." << (b.balls % 6)
                << "-" << b.maidens << "-" << b.runs << "-" << b.wickets << "\n";
        }
        // std::left stays in force on the stream, so right alignment is put back before the next
        // innings or the caller's own output.
        out << std::right << "\n";
    }
    out << "Result: " << (card.result ? *card.result : std::string("match not finished")) << "\n";
}

// Meant for a finished match, since a chase still behind would read as a defeat. The side batting
// second wins by wickets in hand: 180 for 9 against 179, with 10 wickets, is "won by 1 wicket".
// The side batting first wins by the runs between them: 172 against 150 is 22 runs. Level scores
// are a tie whatever the wickets.
std::string TwoInningsResult(const InningsCard& first, const InningsCard& second, int totalWickets) {
    if (second.runs > first.runs) {
        const int margin = totalWickets - second.wickets;
        return second.batting + " won by " + std::to_string(margin) + (margin == 1 ? " wicket" : " wickets");
    }
    if (second.runs < first.runs) {
        const int margin = first.runs - second.runs;
        return first.batting + " won by " + std::to_string(margin) + (margin == 1 ? " run" : " runs");
    }
    return "Match tied";
}

} // namespace cricket
