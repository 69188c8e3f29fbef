/*
 * Plays a batch of matches on the simulated ground and sets their statistics beside reference
 * figures, to show how lifelike the simulation is. ParseOptions reads the batch's settings, and
 * RunRealism plays the matches one after another and has CountInningsFigures reduce each result to
 * counts per innings. The tables RealismFigures and DismissalKinds then drive the output: a row
 * for each entry, as text or JSON. The matches share the global CONTROLLER, so it is reset and the
 * teams are loaded again before each one. A figure that cannot be computed travels as NaN and is
 * left out of the averages.
 */
#include "app/cli_realism.h"

#include "app/cli_match.h"
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "ground/ground_match_runner.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/text_number.h"
#include "progression/profile_store.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <ostream>

namespace cricket {
namespace {

// Marks "no value", such as a rate over no balls. NaN does not compare equal even to itself, so
// test for it with std::isnan and not with ==.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
// Without --teams the matches are played between the file's first eight sides in turn, so that the
// figures are not one pairing's.
constexpr int kRotatedTeams = 8;

// The defaults here are what a run without arguments uses. The teams text is stored unchecked,
// since names can be looked up only after the team file is loaded; empty means the rotating pairs.
struct RealismOptions {
    int matches = 20;
    int overs = 20;
    uint64_t seed = 1;
    std::string difficulty = "medium";
    std::string teams;
    float runDistance = -1.0f; // the computer's running distance; negative: the ground's own
    int userSide = -1;         // the side of each match played by the user's controls; -1 for none
    bool json = false;
};

bool ParseOptions(const std::vector<std::string>& args, RealismOptions& o, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but comes last matches none of the branches below and ends
        // in the final error, which is why that message says "unknown or incomplete".
        const bool hasValue = i + 1 < args.size();
        if (arg == "--json") {
            o.json = true;
        } else if (arg == "--matches" && hasValue) {
            if (!platform::ParseWholeNumberIn(args[++i], o.matches, 1, 10000)) {
                err << "realism: --matches needs a whole number from 1 to 10000, not '" << args[i] << "'\n";
                return false;
            }
        } else if (arg == "--overs" && hasValue) {
            if (!platform::ParseWholeNumberIn(args[++i], o.overs, 1, 50)) {
                err << "realism: --overs needs a whole number from 1 to 50, not '" << args[i] << "'\n";
                return false;
            }
        } else if (arg == "--seed" && hasValue) {
            // Match m plays with seed + m, and there are at most 10000 matches. Keeping the seed
            // 10000 below the type's maximum means that this sum cannot wrap round.
            if (!platform::ParseWholeNumberIn<uint64_t>(args[++i], o.seed, 0, UINT64_MAX - 10000)) {
                err << "realism: --seed needs a whole number, not '" << args[i] << "'\n";
                return false;
            }
        } else if (arg == "--difficulty" && hasValue) {
            o.difficulty = args[++i];
            if (o.difficulty != "easy" && o.difficulty != "medium" && o.difficulty != "hard") {
                err << "realism: --difficulty is easy, medium or hard, not '" << o.difficulty << "'\n";
                return false;
            }
        } else if (arg == "--user-side" && hasValue) {
            if (!platform::ParseWholeNumberIn(args[++i], o.userSide, 0, 1)) {
                err << "realism: --user-side is 0 (the side batting first) or 1 (batting second), not '"
                    << args[i] << "'\n";
                return false;
            }
        } else if (arg == "--teams" && hasValue) {
            o.teams = args[++i];
        } else if (arg == "--run-distance" && hasValue) {
            // Parsed as a whole number and then converted. Zero is a real distance here, because
            // only a negative runDistance leaves the ground's own in place.
            int distance = 0;
            if (!platform::ParseWholeNumberIn(args[++i], distance, 0, 100)) {
                err << "realism: --run-distance needs a whole number of units from 0 to 100, not '" << args[i]
                    << "'\n";
                return false;
            }
            o.runDistance = static_cast<float>(distance);
        } else {
            err << "realism: unknown or incomplete argument '" << arg << "'\n";
            return false;
        }
    }
    return true;
}

// The scale picks the unit: 6 gives a rate per over and 100 a percentage. 165 runs off 120 balls
// give 6 * 165 / 120 = 8.25 an over. The scale is a double and comes first, so nothing is cut to a
// whole number.
double PerBall(int count, int balls, double scale) {
    return balls > 0 ? scale * count / balls : kNone;
}

struct Spread {
    double mean = kNone, sd = kNone;
    int count = 0;
};

// Takes the mean in one pass and the squared distances from it in a second, skipping NaN in both.
// The deviation is the sample one, divided by count - 1: for 6, 8 and 10 the mean is 8, the
// squares add up to 8, and sd is the root of 8 / 2, which is 2.
Spread SpreadOf(const std::vector<double>& values) {
    Spread s;
    double sum = 0;
    for (const double v : values) {
        if (std::isnan(v)) continue;
        sum += v;
        ++s.count;
    }
    if (s.count == 0) return s;
    s.mean = sum / s.count;
    double squares = 0;
    for (const double v : values)
        if (!std::isnan(v)) squares += (v - s.mean) * (v - s.mean);
    // A single value would divide by zero, so its spread is given as 0. With no values at all the
    // early return above leaves both fields NaN.
    s.sd = s.count > 1 ? std::sqrt(squares / (s.count - 1)) : 0.0;
    return s;
}

// Counts the "still live" warnings of the ground's watchdog while it lives, passing every line on.
class WatchdogCount {
public:
    // The sink holds a pointer to this object, which is why copying is ruled out below: a copy
    // would not be the one being counted in, and its destructor would put the old sink back too
    // early.
    WatchdogCount() {
        previous_ = platform::SetLogSink([this](platform::LogLevel level, std::string_view tag,
                                                std::string_view message) {
            // Recognises the watchdog by the words of its message, so rewording that warning on
            // the ground's side would silently bring the count to zero. The minimum log level must
            // also let warnings through.
            if (level == platform::LogLevel::Warning && message.find("still live") != std::string_view::npos)
                ++fired;
            if (previous_) previous_(level, tag, message);
        });
    }
    // Puts back the sink found at construction. If another sink is installed meanwhile, it has to
    // be removed before this object goes.
    ~WatchdogCount() { platform::SetLogSink(previous_); }
    WatchdogCount(const WatchdogCount&) = delete;
    WatchdogCount& operator=(const WatchdogCount&) = delete;
    int fired = 0;

private:
    platform::LogSink previous_;
};

} // namespace

// Joins two sources. Runs, wickets, legal balls and extras are copied from the innings cards,
// while dots, boundaries, runs run and the kinds of dismissal are counted from the single delivery
// reports.
std::vector<InningsFigures> CountInningsFigures(const GroundRunResult& run) {
    std::vector<InningsFigures> figures(run.innings.size());
    for (size_t i = 0; i < run.innings.size(); ++i) {
        const GroundInningsResult& card = run.innings[i];
        figures[i].runs = card.runs;
        figures[i].wickets = card.wickets;
        figures[i].legalBalls = card.legalBalls;
        figures[i].extras = card.extras;
    }
    for (size_t d = 0; d < run.deliveries.size() && d < run.deliveryInnings.size(); ++d) {
        // A negative innings number turns into a huge unsigned one here, so the single comparison
        // on the next line drops numbers that are too low as well as too high.
        const size_t innings = static_cast<size_t>(run.deliveryInnings[d]);
        if (innings >= figures.size()) continue;
        InningsFigures& f = figures[innings];
        const DeliveryReport& r = run.deliveries[d].report;
        // A dot is a valid ball with neither runs nor extras, so a wicket ball without runs counts
        // as one too.
        if (r.validBall == 1 && r.runsScored == 0 && r.extraRun == 0) ++f.dots;
        if (r.isBoundary && r.runsScored == 4) ++f.fours;
        if (r.isBoundary && r.runsScored == 6) ++f.sixes;
        // Goes by the boundary flag, not by the number of runs: a four that was run all the way
        // adds 4 here and nothing to fours.
        if (!r.isBoundary) f.runsRun += r.runsScored;
        if (!r.isWicket) continue;
        // Each code adds to one counter. A wicket with another code is counted in none of them, so
        // the kinds together can come to less than the card's wickets.
        switch (r.wicketType) {
        case 1:
            ++f.bowled;
            break;
        case 2:
            ++f.legBefores;
            break;
        case 3:
            ++f.caught;
            break;
        case 5:
            ++f.caughtBehind;
            break;
        case 4:
            ++f.runOuts;
            break;
        case 6:
            ++f.stumpings;
            break;
        default:
            break;
        }
    }
    return figures;
}

// Each row has a name, a function that takes the figure from one innings, and the reference values
// for the first and the second innings. Rates are worked out per innings and averaged afterwards:
// 120 off 120 balls and 30 off 15 are rates of 6 and 12 with a mean of 9, although all the runs
// over all the balls would give about 6.7.
const std::vector<RealismFigure>& RealismFigures() {
    using F = const InningsFigures&;
    static const std::vector<RealismFigure> figures = {
        {"runs", [](F f) { return static_cast<double>(f.runs); }, {165, 150}},
        {"run rate", [](F f) { return PerBall(f.runs, f.legalBalls, 6.0); }, {8.2, 7.9}},
        {"wickets", [](F f) { return static_cast<double>(f.wickets); }, {6.2, 6.5}},
        {"dot balls %", [](F f) { return PerBall(f.dots, f.legalBalls, 100.0); }, {39, 40}},
        {"boundary balls %", [](F f) { return PerBall(f.fours + f.sixes, f.legalBalls, 100.0); }, {16.5, 16}},
        {"balls per boundary",
         [](F f) {
             // An innings without a boundary has no such figure and yields NaN, which SpreadOf
             // skips. With 20 boundaries in 120 balls the result is 6.
             const int boundaries = f.fours + f.sixes;
             return boundaries > 0 ? static_cast<double>(f.legalBalls) / boundaries : kNone;
         },
         {6.0, 6.3}},
        {"fours", [](F f) { return static_cast<double>(f.fours); }, {14, 12.5}},
        {"sixes", [](F f) { return static_cast<double>(f.sixes); }, {6.5, 6}},
        {"runs run", [](F f) { return static_cast<double>(f.runsRun); }, {65, 62}},
        {"extras", [](F f) { return static_cast<double>(f.extras); }, {8, 8}},
        {"caught", [](F f) { return static_cast<double>(f.caught); }, {3.5, 3.7}},
        {"caught behind", [](F f) { return static_cast<double>(f.caughtBehind); }, {0.4, 0.4}},
        {"run outs", [](F f) { return static_cast<double>(f.runOuts); }, {0.5, 0.6}},
        {"stumpings", [](F f) { return static_cast<double>(f.stumpings); }, {0.2, 0.2}},
        {"leg befores", [](F f) { return static_cast<double>(f.legBefores); }, {0.5, 0.5}},
        {"bowled", [](F f) { return static_cast<double>(f.bowled); }, {1.0, 1.0}},
    };
    return figures;
}

// CountedDismissals and the share table in RunRealism both go through this list, so a kind added
// here enters the total and gets its own row together. The references then need adjusting to keep
// their sum at 100.
const std::vector<DismissalKind>& DismissalKinds() {
    using F = const InningsFigures&;
    // Approximate shares of all dismissals in men's T20 cricket, rounded so that they add up to 100: about
    // three wickets in five fall to a catch in the field and one in twenty to the keeper.
    static const std::vector<DismissalKind> kinds = {
        {"bowled", [](F f) { return f.bowled; }, 17},
        {"leg before", [](F f) { return f.legBefores; }, 9},
        {"caught", [](F f) { return f.caught; }, 58},
        {"caught behind", [](F f) { return f.caughtBehind; }, 5},
        {"run out", [](F f) { return f.runOuts; }, 8},
        {"stumped", [](F f) { return f.stumpings; }, 3},
    };
    return kinds;
}

// Adds up the kinds in the table instead of using the card's wickets. A wicket of another kind
// would otherwise enlarge the total without a row of its own, and the shares would fall short of
// 100.
int CountedDismissals(const InningsFigures& f) {
    int total = 0;
    for (const DismissalKind& kind : DismissalKinds())
        total += kind.of(f);
    return total;
}

// Returns 2 for bad options or teams, 1 when the team file cannot be loaded or a match went wrong,
// and 0 otherwise.
int RunRealism(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    RealismOptions options;
    if (!ParseOptions(args, options, err)) return 2;
    const auto stores = ProfileStores::InMemory();
    platform::SetMinLogLevel(platform::LogLevel::Warning);
    // The destructor sets the level to Info on whichever return is taken, including the early ones
    // below.
    struct LogLevelBack {
        ~LogLevelBack() { platform::SetMinLogLevel(platform::LogLevel::Info); }
    } logLevelBack;
    WatchdogCount watchdog;

    CONTROLLER::ResetToDefaults();
    // This first load is for the set-up alone: ParseTeamPair and the size of the rotation both
    // need a filled TeamList. The loop loads the teams again for each match.
    if (!LoadShippedTeams(PlayMode::kQuickMatch, err, "realism")) return 1;
    int fixedFirst = -1, fixedSecond = -1;
    if (!options.teams.empty() && !ParseTeamPair(options.teams, fixedFirst, fixedSecond, err, "realism"))
        return 2;
    const int rotated = std::min(kRotatedTeams, static_cast<int>(CONTROLLER::TeamList.size()));

    std::vector<std::vector<InningsFigures>> perMatch;
    int userBattedIn[2] = {0, 0}; // matches in which the user's side batted in each innings
    int unfinished = 0, unmatchedReports = 0;
    int64_t deliveries = 0;
    double gameSeconds = 0, longestBall = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    for (int m = 0; m < options.matches; ++m) {
        CONTROLLER::ResetToDefaults();
        if (!LoadShippedTeams(PlayMode::kQuickMatch, err, "realism")) return 1;
        int first = fixedFirst, second = fixedSecond;
        // With eight sides, matches 0 to 7 pair 0 with 1, 1 with 2 and so on to 7 with 0. Match 8
        // starts again at side 0 but adds 8 / 8 = 1 to the step, giving 0 against 2. The step runs
        // from 1 to 7, so no side meets itself, and a pairing in the same order returns only after
        // 56 matches.
        if (first < 0) {
            first = m % rotated;
            second = (first + 1 + (m / rotated) % (rotated - 1)) % rotated;
        }
        // The first of the pair bats first; with --user-side the user's team is the one of them asked for.
        const int userTeam = options.userSide == 1 ? second : first;
        CONTROLLER::myTeamIndex = userTeam;
        CONTROLLER::opponentTeamIndex = userTeam == first ? second : first;
        GroundRunOptions run;
        run.overs = options.overs;
        // Gives each match its own seed, counted up from the first: with --seed 1, the match with
        // m = 5 uses 6. Playing that one alone also needs --teams, because the rotation depends on
        // m and would start from its first pair.
        run.seed = options.seed + static_cast<uint64_t>(m);
        run.bothInnings = true;
        run.computerBatsBoth = true;
        run.difficulty = options.difficulty;
        run.computerRunPickupDistance = options.runDistance;
        run.userSide = options.userSide;
        GroundMatchRunner runner(run);
        const GroundRunResult result = runner.Run();
        // Taken from who batted in the result, not assumed from --user-side, so the printed counts
        // show what was actually played.
        for (size_t i = 0; i < 2; ++i)
            if (options.userSide >= 0 && result.innings[i].battingTeam == userTeam) ++userBattedIn[i];
        unfinished += !result.finished;
        // Adds one for a match whose sent reports differ in number from the deliveries asked for,
        // however large the difference is.
        unmatchedReports += result.reportsSent != result.deliveriesAsked;
        deliveries += result.reportsSent;
        gameSeconds += result.gameSeconds;
        for (const DeliveryRecord& d : result.deliveries)
            longestBall = std::max(longestBall, d.flightSeconds);
        // Only the counts are kept and the full result is dropped at the end of each pass, so a
        // long batch does not pile up delivery records.
        perMatch.push_back(CountInningsFigures(result));
    }
    const double wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    CONTROLLER::ResetToDefaults();

    const auto& figures = RealismFigures();
    platform::JsonValue rows = platform::JsonValue::Array();
    if (!options.json) {
        out << options.matches << " matches of " << options.overs << " overs on \"" << options.difficulty
            << "\", seeds " << options.seed << " to "
            << options.seed + static_cast<uint64_t>(options.matches) - 1 << "\n";
        if (options.userSide >= 0)
            out << "side " << options.userSide
                << " played by the user's controls; it batted in the first innings"
                << " of " << userBattedIn[0] << " matches and in the second of " << userBattedIn[1] << "\n";
        out << "\n";
        out << std::left << std::setw(20) << "" << std::right << std::setw(22) << "first innings"
            << std::setw(30) << "second innings"
            << "\n";
        out << std::left << std::setw(20) << "" << std::right << std::setw(9) << "mean" << std::setw(7)
            << "sd" << std::setw(8) << "real" << std::setw(14) << "mean" << std::setw(7) << "sd"
            << std::setw(8) << "real"
            << "\n";
    }
    // Stays in force for the numbers streamed below, until the float format is cleared at the end.
    out << std::fixed << std::setprecision(1);
    for (const RealismFigure& figure : figures) {
        platform::JsonValue row = platform::JsonValue::Object();
        row.Set("figure", std::string(figure.name));
        platform::JsonValue innings = platform::JsonValue::Array();
        if (!options.json) out << std::left << std::setw(20) << figure.name << std::right;
        for (size_t i = 0; i < 2; ++i) {
            std::vector<double> values;
            // An innings without a legal ball is left out, so one that was not played does not
            // pull the averages down with zeros.
            for (const auto& match : perMatch)
                if (i < match.size() && match[i].legalBalls > 0) values.push_back(figure.of(match[i]));
            const Spread s = SpreadOf(values);
            platform::JsonValue cell = platform::JsonValue::Object();
            cell.Set("mean",
                     std::isnan(s.mean) ? platform::JsonValue() : platform::JsonValue::Number(s.mean));
            cell.Set("sd", std::isnan(s.sd) ? platform::JsonValue() : platform::JsonValue::Number(s.sd));
            // The number of values behind the mean, which can differ between figures of the same
            // innings: an innings without boundaries counts for "fours" but not for "balls per
            // boundary".
            cell.Set("innings", s.count);
            cell.Set("reference", figure.reference[i]);
            innings.Append(cell);
            if (!options.json) {
                // The wider first column of the second innings makes the gap between the two
                // halves. These widths repeat those of the heading, so change them together.
                out << (i ? std::setw(14) : std::setw(9));
                if (std::isnan(s.mean))
                    out << "-" << std::setw(7) << "-";
                else
                    out << s.mean << std::setw(7) << s.sd;
                out << std::setw(8) << figure.reference[i];
            }
        }
        if (!options.json) out << "\n";
        row.Set("innings", innings);
        rows.Append(row);
    }
    // The dismissal shares: each kind's part of all dismissals of the innings (and of both), over all
    // matches.
    int dismissals[3] = {0, 0, 0};
    for (const auto& match : perMatch)
        for (size_t i = 0; i < 2 && i < match.size(); ++i)
            dismissals[i] += CountedDismissals(match[i]);
    dismissals[2] = dismissals[0] + dismissals[1];
    // With 29 caught out of 50 dismissals the share is 58. No dismissals at all gives NaN, shown
    // as "-" in the text.
    const auto share = [](int count, int total) { return total > 0 ? 100.0 * count / total : kNone; };
    const auto number = [](double v) {
        return std::isnan(v) ? platform::JsonValue() : platform::JsonValue::Number(v);
    };
    platform::JsonValue shares = platform::JsonValue::Object();
    platform::JsonValue counts = platform::JsonValue::Array();
    for (const int d : dismissals)
        counts.Append(d);
    shares.Set("dismissals", counts);
    platform::JsonValue kinds = platform::JsonValue::Array();
    if (!options.json) {
        out << "\n"
            << std::left << std::setw(20) << "dismissals %" << std::right << std::setw(9) << "first"
            << std::setw(8) << "second" << std::setw(8) << "both" << std::setw(8) << "real"
            << "\n";
    }
    for (const DismissalKind& kind : DismissalKinds()) {
        int count[3] = {0, 0, 0};
        for (const auto& match : perMatch)
            for (size_t i = 0; i < 2 && i < match.size(); ++i)
                count[i] += kind.of(match[i]);
        count[2] = count[0] + count[1];
        platform::JsonValue row = platform::JsonValue::Object();
        row.Set("kind", std::string(kind.name));
        platform::JsonValue innings = platform::JsonValue::Array();
        for (size_t i = 0; i < 2; ++i)
            innings.Append(number(share(count[i], dismissals[i])));
        row.Set("innings", innings);
        // Worked out from the summed counts, not as the average of the two shares: 10 of 20 and 4
        // of 5 are 50 and 80 percent, but together 14 of 25, or 56.
        row.Set("overall", number(share(count[2], dismissals[2])));
        row.Set("reference", kind.reference);
        kinds.Append(row);
        // The JSON row is complete at this point; the rest of the loop body only writes the text
        // table.
        if (options.json) continue;
        out << std::left << std::setw(20) << kind.name << std::right;
        for (size_t i = 0; i < 3; ++i) {
            const double v = share(count[i], dismissals[i]);
            out << (i ? std::setw(8) : std::setw(9));
            if (std::isnan(v))
                out << "-";
            else
                out << v;
        }
        out << std::setw(8) << kind.reference << "\n";
    }
    if (!options.json)
        out << std::left << std::setw(20) << "(dismissals)" << std::right << std::setw(9) << dismissals[0]
            << std::setw(8) << dismissals[1] << std::setw(8) << dismissals[2] << "\n";
    shares.Set("kinds", kinds);

    if (options.json) {
        platform::JsonValue root = platform::JsonValue::Object();
        root.Set("matches", options.matches);
        root.Set("overs", options.overs);
        // The seed can be larger than a signed 64-bit number holds, hence the unsigned form.
        root.Set("seed", platform::JsonValue::Unsigned(options.seed));
        root.Set("difficulty", options.difficulty);
        root.Set("figures", rows);
        root.Set("dismissalShares", shares);
        if (options.userSide >= 0) {
            root.Set("userSide", options.userSide);
            platform::JsonValue battedIn = platform::JsonValue::Array();
            for (const int n : userBattedIn)
                battedIn.Append(n);
            root.Set("userBattedInInnings", battedIn);
        }
        root.Set("deliveries", deliveries);
        root.Set("unfinished", unfinished);
        root.Set("unmatchedReports", unmatchedReports);
        root.Set("watchdogEnds", watchdog.fired);
        root.Set("longestBallSeconds", longestBall);
        root.Set("gameSeconds", gameSeconds);
        root.Set("wallSeconds", wallSeconds);
        out.unsetf(std::ios::floatfield);
        out << root.Dump(2) << "\n";
    } else {
        out << "\n"
            << deliveries << " deliveries, " << unfinished << " matches unfinished, " << unmatchedReports
            << " with reports unmatched, " << watchdog.fired << " balls ended by the watchdog, longest ball "
            << longestBall << " s\n"
            << gameSeconds << " s of game time in " << wallSeconds << " s ("
            << (wallSeconds > 0 ? gameSeconds / wallSeconds : 0.0) << " times real time)\n";
        out.unsetf(std::ios::floatfield);
    }
    // The exit code reflects whether the matches ran properly, not how close the figures are to
    // the references. Balls ended by the watchdog are reported but do not change it on their own.
    return unfinished == 0 && unmatchedReports == 0 ? 0 : 1;
}

} // namespace cricket
