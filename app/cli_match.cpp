/*
 * Plays one match without a user and prints its scorecard, its result and what it would pay.
 * RunMatch picks one of two routes: made-up events fed through a MatchReplay, or a
 * GroundMatchRunner playing both innings on the simulated ground. Both routes produce a MatchCard
 * and share the same writers for the match's end, as text or JSON. The ground route works through
 * global CONTROLLER state: it is reset, the teams are loaded and the two team indexes are set
 * before the runner starts, and GroundMatchCard reads them again when the match ends.
 */
#include "app/cli_match.h"

#include "core/controller/controller.h"
#include "core/match_end/match_end_report.h"
#include "core/match_services.h"
#include "core/records/play_mode.h"
#include "core/replay/match_card.h"
#include "core/replay/match_replay.h"
#include "core/replay/synthetic_reports.h"
#include "core/scorecards/scorecards.h"
#include "ground/ground_match_runner.h"
#include "modes/xml/xml_reader.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/text_number.h"
#include "progression/profile_store.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <ostream>
#include <sstream>

namespace cricket {
namespace {

struct MatchOptions {
    int overs = 20;
    // Tells a typed 20 from the default 20, so that --synthetic falls back to kSyntheticOvers only
    // if no length was named: alone it plays 10 overs, with --overs 20 it plays 20.
    bool oversGiven = false;
    uint64_t seed = 1;
    int mode = PlayMode::kQuickMatch;
    std::string difficulty = "medium";
    std::string teams; // "A,B" by name or short code; empty: the first two of the team file
    bool synthetic = false;
    bool json = false;
};

// The made-up match's default length: a quick match's longest choice.
constexpr int kSyntheticOvers = 10;

bool ParseOptions(const std::vector<std::string>& args, MatchOptions& o, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--json") {
            o.json = true;
        } else if (arg == "--synthetic") {
            o.synthetic = true;
        } else if (arg == "--teams" && hasValue) {
            o.teams = args[++i];
        } else if (arg == "--overs" && hasValue) {
            if (!platform::ParseWholeNumberIn(args[++i], o.overs, 1, 50)) {
                err << "match: --overs needs a whole number from 1 to 50, not '" << args[i] << "'\n";
                return false;
            }
            o.oversGiven = true;
        } else if (arg == "--seed" && hasValue) {
            if (!platform::ParseWholeNumberIn<uint64_t>(args[++i], o.seed, 0, UINT64_MAX)) {
                err << "match: --seed needs a whole number, not '" << args[i] << "'\n";
                return false;
            }
        } else if (arg == "--mode" && hasValue) {
            if (!platform::ParseWholeNumberIn<int>(args[++i], o.mode, PlayMode::kQuickMatch,
                                                   PlayMode::kWorldCup)) {
                err << "match: --mode needs a limited-overs mode from 0 to 3, not '" << args[i] << "'\n";
                return false;
            }
        } else if (arg == "--difficulty" && hasValue) {
            o.difficulty = args[++i];
            if (o.difficulty != "easy" && o.difficulty != "medium" && o.difficulty != "hard") {
                err << "match: --difficulty is easy, medium or hard, not '" << o.difficulty << "'\n";
                return false;
            }
        } else {
            err << "match: unknown or incomplete argument '" << arg << "'\n";
            return false;
        }
    }
    // Checked after the loop because the options may come in any order; while --teams is being
    // read, a later --synthetic is not yet known.
    if (o.synthetic && !o.teams.empty()) {
        err << "match: --teams plays on the ground; the made-up match has its own sides\n";
        return false;
    }
    if (o.synthetic && !o.oversGiven) o.overs = kSyntheticOvers;
    return true;
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values other than EOF, and a plain char may be
    // negative for bytes above 127, hence the cast to unsigned char first.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string Trimmed(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

// Both indexes are checked against the current team list, so one that is out of range gives null.
// The pointer refers into CONTROLLER::TeamList and must not be kept across a reload of the teams.
const PlayerInfo* PlayerOf(int team, int player) {
    const auto& teams = CONTROLLER::TeamList;
    if (team < 0 || static_cast<size_t>(team) >= teams.size()) return nullptr;
    const auto& players = teams[static_cast<size_t>(team)].PlayerList;
    if (player < 0 || static_cast<size_t>(player) >= players.size()) return nullptr;
    return &players[static_cast<size_t>(player)];
}

// Makes a setup and a list of events from the overs and the seed, then feeds them through the
// replay. The chosen mode and difficulty must be in the setup before Start, which takes it. The
// code returned is 1 if the match cannot start or is not over at the end.
int RunSyntheticMatch(const MatchOptions& options, std::ostream& out, std::ostream& err) {
    ReplayInput input = SyntheticMatch(options.overs, options.seed);
    input.setup.mode = options.mode;
    input.setup.difficulty = options.difficulty;
    MatchReplay replay;
    replay.warnUnusedAnswers = false;
    if (!replay.Start(input.setup)) {
        err << "match: the made-up match could not start (see the log)\n";
        return 1;
    }
    for (const ReplayEvent& event : input.events)
        replay.Apply(event);
    // Closes innings that the events left open and stops as soon as the match is over. The limit
    // of two keeps the loop finite even if the match does not report its end.
    for (int innings = 0; innings < 2 && !replay.MatchOver(); ++innings)
        replay.EndInnings();
    const MatchCard card = replay.Card();
    if (options.json) {
        platform::JsonValue root = MatchCardToJson(card);
        root.Set("seed", platform::JsonValue::Unsigned(options.seed));
        AddMatchEndJson(replay.model(), root);
        out << root.Dump(2) << "\n";
    } else {
        WriteMatchCardText(card, out);
        WriteMatchEndText(replay.model(), out);
    }
    return replay.MatchOver() ? 0 : 1;
}

// A computer-against-computer match on the simulated ground: the first team of the pair bats first.
int RunGroundMatch(const MatchOptions& options, std::ostream& out, std::ostream& err) {
    const auto stores = ProfileStores::InMemory();
    CONTROLLER::ResetToDefaults();
    platform::SetMinLogLevel(platform::LogLevel::Warning);
    // The destructor sets the level back to Info on each way out of the function, including the
    // early returns for teams that cannot be loaded or found.
    struct LogLevelBack {
        ~LogLevelBack() { platform::SetMinLogLevel(platform::LogLevel::Info); }
    } logLevelBack;
    // The teams come first because ParseTeamPair looks names up in CONTROLLER::TeamList. Without
    // --teams the indexes stay 0 and 1, which exist because LoadShippedTeams refuses a list of
    // fewer than two.
    if (!LoadShippedTeams(options.mode, err, "match")) return 1;
    int first = 0, second = 1;
    if (!options.teams.empty() && !ParseTeamPair(options.teams, first, second, err, "match")) return 2;
    CONTROLLER::myTeamIndex = first;
    CONTROLLER::opponentTeamIndex = second;

    GroundRunOptions run;
    run.overs = options.overs;
    run.seed = options.seed;
    run.bothInnings = true;
    run.computerBatsBoth = true;
    run.difficulty = options.difficulty;
    run.playMode = options.mode;
    GroundMatchRunner runner(run);
    platform::JsonValue root;
    std::string text;
    // The card is built here because this is where the model is handed over. The output is kept in
    // root or text and printed after Run, when the wall time is known too.
    runner.onMatchEnd = [&](const GameModel& model, const GroundRunResult& result) {
        const MatchCard card = GroundMatchCard(result, model);
        if (options.json) {
            root = MatchCardToJson(card);
            AddMatchEndJson(model, root);
        } else {
            std::ostringstream block;
            WriteMatchCardText(card, block);
            WriteMatchEndText(model, block);
            text = block.str();
        }
    };
    const auto wallStart = std::chrono::steady_clock::now();
    const GroundRunResult result = runner.Run();
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The match must have finished, with as many reports as deliveries asked for and as many
    // records as reports. With 240 asked for and 239 reported, the figures are still printed but
    // the code returned is 1.
    const bool consistent = result.finished && result.reportsSent == result.deliveriesAsked &&
                            result.deliveries.size() == static_cast<size_t>(result.reportsSent);
    if (options.json) {
        // If the callback did not run, root is not an object yet; an empty one lets the seed and
        // the run's figures be written anyway.
        if (!root.IsObject()) root = platform::JsonValue::Object();
        root.Set("seed", platform::JsonValue::Unsigned(options.seed));
        root.Set("overs", options.overs);
        root.Set("difficulty", options.difficulty);
        root.Set("deliveries", result.reportsSent);
        root.Set("gameSeconds", result.gameSeconds);
        root.Set("wallSeconds", wallSeconds);
        out << root.Dump(2) << "\n";
    } else {
        out << text;
        out << "\n"
            << result.reportsSent << " deliveries in " << result.gameSeconds << " s of game time ("
            << wallSeconds << " s on this machine)\n";
    }
    if (!consistent) {
        err << "match: the match did not finish with one report per delivery (" << result.reportsSent
            << " reports for " << result.deliveriesAsked << " deliveries)\n";
        return 1;
    }
    return 0;
}

} // namespace

// Builds the end report from the model and prints it. An unfinished match gets a single line and
// no figures, since the winner and the earnings are only read once r.finished holds.
void WriteMatchEndText(const GameModel& model, std::ostream& out) {
    const MatchTexts texts;
    const MatchEndReport r = BuildMatchEndReport(model, texts);
    if (!r.finished) {
        out << "The match is not finished: nothing would be paid.\n";
        return;
    }
    out << "\nMatch result: " << r.resultLine << "\n";
    out << "  Winner: " << (r.winner.empty() ? std::string("none (level scores)") : r.winner);
    if (!r.margin.empty()) out << ", by " << r.margin;
    out << "\n";
    out << "  Player of the match: "
        << (r.playerOfTheMatch.empty() ? std::string("none")
                                       : r.playerOfTheMatch + " (" + r.playerOfTheMatchTeam + ", " +
                                             std::to_string(r.playerOfTheMatchPoints) + " points)")
        << "\n";
    const MatchEarnings& e = r.earnings;
    out << "  Earnings (" << r.status << "): " << e.TotalCoins() << " coins ("
        << e.eventCoins.totalCoinsInaMatch << " for the events, " << e.resultCoins << " for the result), "
        << e.tickets << " tickets, " << e.xp << " XP\n";
}

// Adds the end of the match to a card already in root. For an unfinished match the margin, winner,
// playerOfTheMatch and earnings are set to null, so a reader finds those keys either way.
void AddMatchEndJson(const GameModel& model, platform::JsonValue& root) {
    using platform::JsonValue;
    const MatchTexts texts;
    const MatchEndReport r = BuildMatchEndReport(model, texts);
    // A result that the card already carries is kept; only a missing or null one is filled in. Has
    // is tested first, so the lookup is made only for a key that exists.
    if (!root.Has("result") || root["result"].IsNull())
        root.Set("result", r.finished ? JsonValue::String(r.resultLine) : JsonValue());
    if (!r.finished) {
        root.Set("margin", JsonValue());
        root.Set("winner", JsonValue());
        root.Set("playerOfTheMatch", JsonValue());
        root.Set("earnings", JsonValue());
        return;
    }
    root.Set("status", r.status);
    root.Set("margin", r.margin.empty() ? JsonValue() : JsonValue::String(r.margin));
    root.Set("winner", r.winner.empty() ? JsonValue() : JsonValue::String(r.winner));
    if (r.playerOfTheMatch.empty()) {
        root.Set("playerOfTheMatch", JsonValue());
    } else {
        JsonValue potm = JsonValue::Object();
        potm.Set("name", r.playerOfTheMatch);
        potm.Set("team", r.playerOfTheMatchTeam);
        potm.Set("points", r.playerOfTheMatchPoints);
        root.Set("playerOfTheMatch", potm);
    }
    const MatchEarnings& e = r.earnings;
    JsonValue earnings = JsonValue::Object();
    earnings.Set("coins", e.TotalCoins());
    earnings.Set("tickets", e.tickets);
    earnings.Set("xp", e.xp);
    earnings.Set("eventCoins", e.eventCoins.totalCoinsInaMatch);
    earnings.Set("resultCoins", e.resultCoins);
    earnings.Set("eventXp", e.eventXP.totalExpInaMatch);
    // The bonus is what xp holds beyond totalExpInaMatch: 120 against 100 gives 20.
    earnings.Set("winBonusXp", e.xp - e.totalExpInaMatch);
    if (r.oversChoice < 0) {
        earnings.Set("oversChoice", JsonValue());
        earnings.Set("note", "no menu offers this match's overs, so the result coins have no overs "
                             "multiplier (it stays 1)");
    }
    root.Set("earnings", earnings);
}

// Replaces the shared team list, which is emptied even if loading then fails. kNationalLeague
// reads its own file and the other modes share WorldCupSeries. The command's name is only put in
// front of the error message.
bool LoadShippedTeams(int mode, std::ostream& err, std::string_view command) {
    CONTROLLER::TeamList.clear();
    const std::string_view file =
        mode == PlayMode::kNationalLeague ? XMLReader::NplIndia : XMLReader::WorldCupSeries;
    const bool loaded = mode == PlayMode::kNationalLeague ? XMLReader::GetNPLIndiaTeams(file, mode, "NPL")
                                                          : XMLReader::GetWorldCupTeams(file, mode);
    if (!loaded || CONTROLLER::TeamList.size() < 2) {
        err << command << ": the teams of '" << file << "' could not be loaded\n";
        return false;
    }
    return true;
}

int FindTeam(std::string_view nameOrCode) {
    const std::string wanted = Lower(Trimmed(nameOrCode));
    // An empty name is refused before the search, as it would otherwise match a team whose name or
    // abbreviation is blank.
    if (wanted.empty()) return -1;
    const auto& teams = CONTROLLER::TeamList;
    for (size_t i = 0; i < teams.size(); ++i) {
        if (Lower(Trimmed(teams[i].teamName)) == wanted || Lower(Trimmed(teams[i].abbrevation)) == wanted)
            return static_cast<int>(i);
    }
    return -1;
}

// Writes first and second only when the whole pair is good, so the caller's values survive a
// failure. Exactly one comma is needed: "A" and "A,B,C" are refused here, while ",B" passes this
// test and fails in FindTeam, which returns -1 for an empty name.
bool ParseTeamPair(std::string_view text, int& first, int& second, std::ostream& err,
                   std::string_view command) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos || text.find(',', comma + 1) != std::string_view::npos) {
        err << command << ": --teams needs two teams separated by a comma, not '" << text << "'\n";
        return false;
    }
    const std::string_view names[] = {text.substr(0, comma), text.substr(comma + 1)};
    int found[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        found[i] = FindTeam(names[i]);
        if (found[i] < 0) {
            err << command << ": no team named '" << Trimmed(names[i])
                << "' in the shipped teams (cricket-cli teams lists them)\n";
            return false;
        }
    }
    // Compares indexes and not texts, so a team's full name paired with its own short code is
    // caught as well.
    if (found[0] == found[1]) {
        err << command << ": a team cannot play itself ('" << text << "')\n";
        return false;
    }
    first = found[0];
    second = found[1];
    return true;
}

// Turns the runner's innings into the card's form. It reads the team list and the two team indexes
// from CONTROLLER, so it has to be called while they still describe the match played. An innings
// whose batting team is not in the list is skipped.
MatchCard GroundMatchCard(const GroundRunResult& run, const GameModel& model) {
    std::vector<CardInnings> innings;
    const auto& teams = CONTROLLER::TeamList;
    for (const GroundInningsResult& played : run.innings) {
        if (played.battingTeam < 0 || static_cast<size_t>(played.battingTeam) >= teams.size()) continue;
        const TeamInfo& team = teams[static_cast<size_t>(played.battingTeam)];
        CardInnings figures;
        figures.battingTeam = played.battingTeam;
        figures.fieldingTeam = played.battingTeam == CONTROLLER::myTeamIndex ? CONTROLLER::opponentTeamIndex
                                                                             : CONTROLLER::myTeamIndex;
        figures.battingName = played.battingName.empty() ? team.teamName : played.battingName;
        figures.runs = played.runs;
        figures.wickets = played.wickets;
        figures.balls = played.legalBalls;
        figures.extras = played.extras;
        figures.bowlerOrder = played.bowlerOrder;
        for (const GroundWicketFall& fall : played.fallOfWickets) {
            const PlayerInfo* out = PlayerOf(played.battingTeam, fall.batsmanOut);
            // A batsman who is not in the list leaves an empty name; the wicket still keeps its
            // number, score and over.
            figures.fallOfWickets.push_back(
                {fall.wicket, fall.runs, out ? out->PlayerName : std::string(), OversText(fall.legalBalls)});
        }
        innings.push_back(std::move(figures));
    }
    return BuildMatchCard(innings, model.MatchOver());
}

int RunMatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    MatchOptions options;
    if (!ParseOptions(args, options, err)) return 2;
    return options.synthetic ? RunSyntheticMatch(options, out, err) : RunGroundMatch(options, out, err);
}

} // namespace cricket
