#include "app/cli_replay.h"

#include "app/cli_match.h"
#include "core/replay/match_card.h"
#include "core/replay/match_replay.h"
#include "core/replay/replay_input.h"
#include "core/save/auto_save.h"
#include "platform/bounded_read.h"
#include "platform/json.h"
#include "platform/text_number.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <iostream>
#include <ostream>
#include <string_view>
#include <utility>
#include <vector>

namespace cricket {
namespace {

struct ReplayOptions {
    std::string file;
    bool csv = false;
    std::string matchId;
    int overs = 0;
    bool json = false;
    bool saveEvery = false;
    bool truncate = false;        // --overs may cut the rows' innings short
    bool allowUnfinished = false; // rows that end before the game's rules would are ended with them
};

// The largest file of each kind replay reads. A ball-by-ball CSV of a whole season of many competitions
// stays well under the limit (a 48-match tournament is under 4 MiB); the game's reports of one match, even
// of the longest innings, are under one.
constexpr std::size_t kMaxBallByBallCsvMiB = 64;
constexpr std::size_t kMaxGameReportsMiB = 8;

// Ids the file holds, listed in full up to this many; beyond it the lowest, the highest and the count.
constexpr std::size_t kListedMatchIds = 10;

bool ParseOptions(const std::vector<std::string>& args, ReplayOptions& options, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--save-every") {
            options.saveEvery = true;
        } else if (arg == "--truncate") {
            options.truncate = true;
        } else if (arg == "--allow-unfinished") {
            options.allowUnfinished = true;
        } else if (arg == "--csv" && hasValue) {
            options.csv = true;
            options.file = args[++i];
        } else if (arg == "--match" && hasValue) {
            options.matchId = args[++i];
        } else if (arg == "--overs" && hasValue) {
            const std::string& text = args[++i];
            const auto overs = platform::ParseWholeNumber<int>(text);
            if (overs) options.overs = *overs;
            if (!overs || options.overs < 1 || options.overs > 500) {
                err << "replay: --overs needs a whole number from 1 to 500, not '" << text << "'\n";
                return false;
            }
        } else if ((arg.empty() || arg[0] != '-' || arg == "-") && options.file.empty()) {
            options.file = arg;
        } else {
            err << "replay: unknown or incomplete argument '" << arg << "'\n";
            return false;
        }
    }
    if (options.file.empty()) {
        err << "replay: give a file of delivery reports, or --csv FILE --match ID --overs N\n";
        return false;
    }
    if (options.csv && (options.matchId.empty() || options.overs == 0)) {
        err << "replay: --csv needs --match ID and --overs N\n";
        return false;
    }
    if (!options.csv && (!options.matchId.empty() || options.overs != 0)) {
        err << "replay: --match and --overs go with --csv\n";
        return false;
    }
    if (!options.csv && (options.truncate || options.allowUnfinished)) {
        err << "replay: --truncate and --allow-unfinished go with --csv\n";
        return false;
    }
    return true;
}

// The file (or standard input for "-") within its kind's limit; false, with the reason on `err`, otherwise.
bool ReadInput(const ReplayOptions& options, std::string& text, std::ostream& err) {
    const std::size_t mib = options.csv ? kMaxBallByBallCsvMiB : kMaxGameReportsMiB;
    const char* kind = options.csv ? "ball-by-ball CSV file" : "file of delivery reports";
    const bool standardInput = options.file == "-";
    platform::BoundedRead read = standardInput
                                     ? platform::ReadStreamAtMost(std::cin, mib * platform::kMebibyte)
                                     : platform::ReadFileAtMost(options.file, mib * platform::kMebibyte);
    const std::string name = standardInput ? std::string("standard input") : "'" + options.file + "'";
    switch (read.outcome) {
    case platform::BoundedRead::Outcome::Read:
        text = std::move(read.bytes);
        return true;
    case platform::BoundedRead::Outcome::Folder:
        err << "replay: " << name << " is a folder, not a file\n";
        return false;
    case platform::BoundedRead::Outcome::TooLarge:
        err << "replay: " << name << " is larger than the " << mib << " MiB a " << kind << " may be\n";
        return false;
    case platform::BoundedRead::Outcome::Unreadable:
        err << "replay: " << name << " cannot be read: " << read.reason << "\n";
        return false;
    }
    return false;
}

// "match 3", "matches 1, 4 and 7" or "48 matches, the lowest id 1 and the highest 48": whole-number ids in
// number order, any others in text order.
std::string HeldMatches(std::vector<std::string> ids) {
    const auto whole = [](const std::string& id) {
        return !id.empty() && std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (std::all_of(ids.begin(), ids.end(), whole)) {
        const auto digits = [](const std::string& id) {
            const size_t first = id.find_first_not_of('0');
            return first == std::string::npos ? std::string_view() : std::string_view(id).substr(first);
        };
        std::sort(ids.begin(), ids.end(), [&](const std::string& a, const std::string& b) {
            const std::string_view x = digits(a), y = digits(b);
            return x.size() != y.size() ? x.size() < y.size() : x < y;
        });
    } else {
        std::sort(ids.begin(), ids.end());
    }
    if (ids.size() == 1) return "match " + ids.front();
    if (ids.size() > kListedMatchIds)
        return std::to_string(ids.size()) + " matches, the lowest id " + ids.front() + " and the highest " +
               ids.back();
    std::string list = "matches ";
    for (size_t i = 0; i < ids.size(); ++i)
        list += (i == 0 ? "" : i + 1 == ids.size() ? " and " : ", ") + ids[i];
    return list;
}

std::string Overs(int overs) {
    return std::to_string(overs) + (overs == 1 ? " over" : " overs");
}

// Why the game cannot give a real match's result from its rows, or nothing when it can: a target the rows
// carry that is not the game's, a first innings the rows end before the game's rules would (rain, a
// shortened match), or a chase that is neither won, nor all out, nor out of overs when the rows end.
std::string WhyNoResult(const ReplayInput& input, const MatchReplay& played, const MatchCard& card,
                        const ReplayOptions& options) {
    const std::string match = "match " + options.matchId;
    if (input.revisedTarget && !card.innings.empty())
        return "the rows of " + match + " carry a revised target, where the game's would be " +
               std::to_string(card.innings.front().runs + 1) + " runs in " + Overs(options.overs);
    const auto figures = [&](const InningsCard& innings) {
        return innings.batting + " " + std::to_string(innings.runs) + "/" + std::to_string(innings.wickets) +
               " in " + innings.overs + " of " + Overs(options.overs);
    };
    if (played.inningsEndedEarly > 0 && !card.innings.empty()) {
        std::string why = "the first innings of " + match + " ends before the game's rules end it (" +
                          figures(card.innings.front());
        if (input.recordOvers < options.overs)
            why += "; for a match of " + Overs(input.recordOvers) + " give --overs " +
                   std::to_string(input.recordOvers);
        return why + ")";
    }
    if (!played.MatchOver() && card.innings.size() == 2)
        return "the rows of " + match + " end with the chase unfinished (" + figures(card.innings.back()) +
               ", needing " + std::to_string(card.innings.front().runs + 1) + ")";
    if (!played.MatchOver()) return "the rows of " + match + " end before the second innings";
    return {};
}

// Cuts the match after every delivery, resumes it from the save the game wrote there and plays it to the
// end: every resumed match must end with the uncut match's card. Only the match played up to the cuts writes
// the game's save after each delivery; the uncut and the resumed matches book the cards alone.
template <typename Finish>
bool CheckSaveEvery(const ReplayInput& input, const MatchCard& uncut, const Finish& finish,
                    std::ostream& err) {
    const std::string expected = MatchCardToJson(uncut).Dump(0);
    int cuts = 0, differing = 0;
    const auto resume = [&](size_t cut, const MatchReplay::Checkpoint& checkpoint) {
        MatchReplay after;
        if (!after.Resume(input.setup, checkpoint)) {
            err << "replay: the save after event " << cut << " could not be resumed\n";
            return false;
        }
        for (size_t i = cut; i < input.events.size(); ++i)
            after.Apply(input.events[i]);
        finish(after);
        ++cuts;
        const std::string got = MatchCardToJson(after.Card()).Dump(0);
        if (got != expected && differing++ < 5) {
            size_t at = 0;
            while (at < got.size() && at < expected.size() && got[at] == expected[at])
                ++at;
            const size_t from = at > 40 ? at - 40 : 0;
            err << "replay: resumed after event " << cut << ", the card differs: ..." << got.substr(from, 80)
                << "... where the uncut match has ..." << expected.substr(from, 80) << "...\n";
        }
        return true;
    };
    // One run of the match gives the saves of many cuts in turn, each as a match played up to that cut alone
    // would have written it. The match state is CONTROLLER's, one match at a time, so the cuts are taken a
    // batch at a time (bounding the saves held) and resumed between the runs.
    constexpr size_t kCutsPerRun = 256;
    size_t next = 1; // the first cut not taken yet, as the number of events played before it
    bool ended = false;
    while (next < input.events.size() && !ended) {
        MatchReplay before(ReplaySaves::EveryDelivery);
        if (!before.Start(input.setup)) return false;
        std::vector<std::pair<size_t, MatchReplay::Checkpoint>> batch;
        size_t played = 0;
        size_t unsaved = 0; // a cut without a save, if one was met
        for (; next < input.events.size() && batch.size() < kCutsPerRun; ++next) {
            if (input.events[next - 1].kind != ReplayEvent::Kind::Ball) continue;
            while (played < next)
                before.Apply(input.events[played++]);
            if (before.MatchOver()) {
                ended = true;
                break;
            }
            MatchReplay::Checkpoint checkpoint;
            if (!before.TakeCheckpoint(checkpoint)) {
                unsaved = next;
                break;
            }
            batch.emplace_back(next, std::move(checkpoint));
        }
        for (const auto& [cut, checkpoint] : batch)
            if (!resume(cut, checkpoint)) return false;
        if (unsaved > 0) {
            err << "replay: no match save was written by event " << unsaved
                << " (this mode is never saved)\n";
            return false;
        }
    }
    if (differing > 0) {
        err << "replay: --save-every: " << differing << " of " << cuts
            << " resumed matches ended differently\n";
        return false;
    }
    err << "replay: --save-every: " << cuts << " cuts, every resumed match ended with the same card\n";
    return true;
}

} // namespace

int RunReplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ReplayOptions options;
    if (!ParseOptions(args, options, err)) return 2;
    std::string text;
    if (!ReadInput(options, text, err)) return 2;
    ReplayInput input;
    std::string error;
    const bool read = options.csv ? ReadBallByBallCsv(text, options.matchId, options.overs, input, error)
                                  : ReadGameReports(text, input, error);
    if (!read) {
        err << "replay: " << options.file << ": " << error << "\n";
        if (options.csv) {
            const auto ids = BallByBallMatchIds(text);
            if (!ids.empty() && std::find(ids.begin(), ids.end(), options.matchId) == ids.end()) {
                err << "replay: the file holds " << HeldMatches(ids) << "\n";
                return 2;
            }
        }
        return 1;
    }
    if (options.csv && options.overs < input.recordOvers && !options.truncate) {
        err << "replay: the rows of match " << options.matchId << " hold innings of up to "
            << input.recordOvers << " overs; --overs " << options.overs
            << " would cut them short (add --truncate to cut them)\n";
        return 2;
    }
    MatchReplay replay;
    if (!replay.Start(input.setup)) {
        err << "replay: the set-up cannot start a match (see the log)\n";
        return 1;
    }
    for (const ReplayEvent& event : input.events)
        replay.Apply(event);
    const std::string noResult =
        input.endsWithRecord ? WhyNoResult(input, replay, replay.Card(), options) : std::string();
    const bool judged = noResult.empty() || options.allowUnfinished;
    const auto finish = [&](MatchReplay& match) {
        if (input.endsWithRecord && judged) {
            // The record is the whole match: an innings its rows leave unfinished ends with them.
            for (int innings = 0; innings < 2 && !match.MatchOver(); ++innings)
                match.EndInnings();
        }
    };
    finish(replay);
    MatchCard card = replay.Card();
    if (options.saveEvery && !CheckSaveEvery(input, card, finish, err)) return 1;
    if (replay.reportsRefused > 0)
        err << "replay: " << replay.reportsRefused << " report(s) did not fit the match and were left out\n";
    if (replay.eventsSkipped > 0)
        err << "replay: " << replay.eventsSkipped << " ball(s) came after their innings had ended\n";
    if (!judged) {
        std::string result = "no result by the game's rules";
        if (input.revisedTarget) {
            result +=
                "; the rows set a revised target of " + std::to_string(input.revisedTarget->runs) + " runs";
            if (input.revisedTarget->overs > 0) result += " in " + Overs(input.revisedTarget->overs);
        }
        card.result = result;
        err << "replay: " << noResult << ": " << result
            << " (--allow-unfinished ends the innings with the rows"
            << " and gives the game's result)\n";
        if (options.json) {
            platform::JsonValue root = MatchCardToJson(card);
            root.Set("margin", platform::JsonValue());
            root.Set("winner", platform::JsonValue());
            root.Set("playerOfTheMatch", platform::JsonValue());
            root.Set("earnings", platform::JsonValue());
            if (input.revisedTarget) {
                platform::JsonValue target = platform::JsonValue::Object();
                target.Set("runs", input.revisedTarget->runs);
                target.Set("overs", input.revisedTarget->overs > 0
                                        ? platform::JsonValue::Integer(input.revisedTarget->overs)
                                        : platform::JsonValue());
                root.Set("revisedTarget", target);
            }
            out << root.Dump(2) << "\n";
        } else {
            WriteMatchCardText(card, out);
            out << "No result by the game's rules: nothing would be paid.\n";
        }
        return 1;
    }
    if (!noResult.empty())
        err << "replay: " << noResult << "; --allow-unfinished: the innings end with the rows\n";
    if (options.json) {
        platform::JsonValue root = MatchCardToJson(card);
        AddMatchEndJson(replay.model(), root);
        out << root.Dump(2) << "\n";
    } else {
        WriteMatchCardText(card, out);
        WriteMatchEndText(replay.model(), out);
    }
    return replay.reportsRefused > 0 ? 1 : 0;
}

} // namespace cricket
