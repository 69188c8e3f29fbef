/*
 * Replays a recorded match and prints its scorecard. The input text comes from a file or standard
 * input, is read into a ReplayInput (a set-up plus a list of events), and the events go in order
 * through a MatchReplay, whose card is written as text or JSON. With --save-every the same input
 * is also replayed once for each cut point, through a save and a resume, and the cards are
 * compared before anything is printed. Messages go to err, so out carries only the card and match
 * end; bad arguments return 2, other failures 1.
 */
#include "app/cli_replay.h"

#include "app/cli_match.h"
#include "core/replay/match_card.h"
#include "core/replay/match_replay.h"
#include "core/replay/replay_input.h"
#include "core/save/auto_save.h"
#include "platform/files.h"
#include "platform/json.h"
#include "platform/text_number.h"

#include <charconv>
#include <iostream>
#include <iterator>
#include <ostream>

namespace cricket {
namespace {

// An empty matchId and overs 0 mean "not given"; the checks at the end of ParseOptions rely on
// that.
struct ReplayOptions {
    std::string file;
    bool csv = false;
    std::string matchId;
    int overs = 0;
    bool json = false;
    bool saveEvery = false;
};

bool ParseOptions(const std::vector<std::string>& args, ReplayOptions& options, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // An option that needs a value but stands last matches none of the branches below and ends
        // in the "unknown or incomplete" one.
        const bool hasValue = i + 1 < args.size();
        if (arg == "--json") {
            options.json = true;
        } else if (arg == "--save-every") {
            options.saveEvery = true;
        } else if (arg == "--csv" && hasValue) {
            options.csv = true;
            options.file = args[++i];
        } else if (arg == "--match" && hasValue) {
            options.matchId = args[++i];
        } else if (arg == "--overs" && hasValue) {
            const std::string& text = args[++i];
            const auto overs = platform::ParseWholeNumber<int>(text);
            if (overs) options.overs = *overs;
            // Refusing 0 here keeps it free to mean that --overs was not given.
            if (!overs || options.overs < 1 || options.overs > 500) {
                err << "replay: --overs needs a whole number from 1 to 500, not '" << text << "'\n";
                return false;
            }
        } else if ((arg.empty() || arg[0] != '-' || arg == "-") && options.file.empty()) {
            // Only the first plain argument is taken as the file; a second one, or one after --csv
            // FILE, is reported as unknown. A lone "-" counts as a file name and means standard
            // input.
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
    return true;
}

// Cuts the match after every delivery, resumes it from the save the game wrote there and plays it to the
// end: every resumed match must end with the uncut match's card.
template <typename Finish>
bool CheckSaveEvery(const ReplayInput& input, const MatchCard& uncut, const Finish& finish,
                    std::ostream& err) {
    // The cards are compared as compact JSON text, so a difference in any field of that JSON
    // counts.
    const std::string expected = MatchCardToJson(uncut).Dump(0);
    int cuts = 0, differing = 0;
    // cut is the number of events played before the save. The last value is one short of the full
    // count, so at least one event is left for the resumed match: three balls give cuts 1 and 2.
    for (size_t cut = 1; cut < input.events.size(); ++cut) {
        if (input.events[cut - 1].kind != ReplayEvent::Kind::Ball) continue;
        // Each cut starts again from the set-up, so the work grows with the square of the length:
        // 240 balls mean up to 239 cuts of 240 events each.
        MatchReplay before;
        if (!before.Start(input.setup)) return false;
        for (size_t i = 0; i < cut; ++i)
            before.Apply(input.events[i]);
        // Once the match is over after this many events, longer cuts are not tried.
        if (before.MatchOver()) break;
        MatchReplay::Checkpoint checkpoint;
        if (!before.TakeCheckpoint(checkpoint)) {
            err << "replay: no match save was written by event " << cut << " (this mode is never saved)\n";
            return false;
        }
        MatchReplay after;
        if (!after.Resume(input.setup, checkpoint)) {
            err << "replay: the save after event " << cut << " could not be resumed\n";
            return false;
        }
        for (size_t i = cut; i < input.events.size(); ++i)
            after.Apply(input.events[i]);
        // The uncut card was taken after the same closing step; without it here, a record that
        // stops in mid-innings would seem to differ.
        finish(after);
        ++cuts;
        const std::string got = MatchCardToJson(after.Card()).Dump(0);
        // The count goes up only when the cards differ, and the first five differences are printed
        // in full; later ones are just counted.
        if (got != expected && differing++ < 5) {
            size_t at = 0;
            while (at < got.size() && at < expected.size() && got[at] == expected[at])
                ++at;
            // Shows 80 characters starting 40 before the first difference: at 100 gives 60 to 139.
            // from is never past at, so it lies within both strings.
            const size_t from = at > 40 ? at - 40 : 0;
            err << "replay: resumed after event " << cut << ", the card differs: ..." << got.substr(from, 80)
                << "... where the uncut match has ..." << expected.substr(from, 80) << "...\n";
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
    if (options.file == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    } else {
        const auto contents = platform::ReadWholeFile(options.file);
        if (!contents) {
            err << "replay: cannot read '" << options.file << "'\n";
            return 1;
        }
        text = *contents;
    }
    ReplayInput input;
    std::string error;
    const bool read = options.csv ? ReadBallByBallCsv(text, options.matchId, options.overs, input, error)
                                  : ReadGameReports(text, input, error);
    if (!read) {
        err << "replay: " << options.file << ": " << error << "\n";
        if (options.csv) {
            // The ids in the file help the user correct a mistyped --match.
            const auto ids = BallByBallMatchIds(text);
            if (!ids.empty())
                err << "replay: the file holds matches " << ids.front() << " to " << ids.back() << "\n";
        }
        return 1;
    }
    // Used for the uncut match and for each resumed one, so both are closed alike. MatchOver is
    // asked before each EndInnings, so a finished match is left as it is.
    const auto finish = [&](MatchReplay& match) {
        if (input.endsWithRecord) {
            // The record is the whole match: an innings its rows leave unfinished ends with them.
            for (int innings = 0; innings < 2 && !match.MatchOver(); ++innings)
                match.EndInnings();
        }
    };
    MatchReplay replay;
    if (!replay.Start(input.setup)) {
        err << "replay: the set-up cannot start a match (see the log)\n";
        return 1;
    }
    for (const ReplayEvent& event : input.events)
        replay.Apply(event);
    // Must come before Card(), which would otherwise show an innings still open.
    finish(replay);
    const MatchCard card = replay.Card();
    if (options.saveEvery && !CheckSaveEvery(input, card, finish, err)) return 1;
    if (replay.reportsRefused > 0)
        err << "replay: " << replay.reportsRefused << " report(s) did not fit the match and were left out\n";
    if (replay.eventsSkipped > 0)
        err << "replay: " << replay.eventsSkipped << " ball(s) came after their innings had ended\n";
    if (options.json) {
        platform::JsonValue root = MatchCardToJson(card);
        AddMatchEndJson(replay.model(), root);
        out << root.Dump(2) << "\n";
    } else {
        WriteMatchCardText(card, out);
        WriteMatchEndText(replay.model(), out);
    }
    // Refused reports make the run fail although the card has been printed; skipped balls only
    // give a message.
    return replay.reportsRefused > 0 ? 1 : 0;
}

} // namespace cricket
