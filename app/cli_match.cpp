#include "app/cli_match.h"

#include "core/match_end/match_end_report.h"
#include "core/match_services.h"
#include "core/replay/match_card.h"
#include "core/replay/match_replay.h"
#include "core/replay/synthetic_reports.h"
#include "platform/json.h"
#include "platform/text_number.h"

#include <charconv>
#include <cstdint>
#include <ostream>

namespace cricket {
namespace {

struct MatchOptions {
    int overs = 10; // a quick match's longest choice
    uint64_t seed = 1;
    int mode = 0;
    std::string difficulty = "medium";
    bool json = false;
};

template <typename T>
bool ReadNumber(const std::string& text, T& out, T min, T max) {
    const auto value = platform::ParseWholeNumber<T>(text);
    if (!value || *value < min || *value > max) return false;
    out = *value;
    return true;
}

bool ParseOptions(const std::vector<std::string>& args, MatchOptions& o, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--json") {
            o.json = true;
        } else if (arg == "--overs" && hasValue) {
            if (!ReadNumber(args[++i], o.overs, 1, 50)) {
                err << "match: --overs needs a whole number from 1 to 50, not '" << args[i] << "'\n";
                return false;
            }
        } else if (arg == "--seed" && hasValue) {
            if (!ReadNumber<uint64_t>(args[++i], o.seed, 0, UINT64_MAX)) {
                err << "match: --seed needs a whole number, not '" << args[i] << "'\n";
                return false;
            }
        } else if (arg == "--mode" && hasValue) {
            if (!ReadNumber(args[++i], o.mode, 0, 3)) {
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
    return true;
}

} // namespace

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

void AddMatchEndJson(const GameModel& model, platform::JsonValue& root) {
    using platform::JsonValue;
    const MatchTexts texts;
    const MatchEndReport r = BuildMatchEndReport(model, texts);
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
    earnings.Set("winBonusXp", e.xp - e.totalExpInaMatch);
    root.Set("earnings", earnings);
}

int RunMatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    MatchOptions options;
    if (!ParseOptions(args, options, err)) return 2;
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

} // namespace cricket
