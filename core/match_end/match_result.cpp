/*
 * Works out who won a limited-overs match and words it for the screens and the tournament tables.
 * FactsFromController takes a snapshot of both sides, and the deciding functions work from that
 * snapshot alone, so they can be called in any order. The text helpers prefer the player's
 * language and fall back to built-in English or to the stored name, and ReplaceText fills the
 * marks in such a text.
 */
#include "core/match_end/match_result.h"

#include "core/controller/controller.h"
#include "core/match_services.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"

#include <algorithm>
#include <cctype>

namespace cricket {
namespace {

// Null for an index outside the team table, so callers can keep their defaults.
const TeamInfo* TeamAt(int index) {
    if (index < 0 || index >= static_cast<int>(CONTROLLER::TeamList.size())) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(index)];
}

// The English texts of the numbers the result screens use, for a table that lacks them.
std::string_view BuiltInText(int index) {
    // The literals last for the whole run, so returning views of them is fine. A number without a
    // case gives an empty view.
    switch (index) {
    case 11:
        return "Batting";
    case 12:
        return "Bowling";
    case 14:
        return "BACK";
    case 15:
        return "CONTINUE";
    case 16:
        return "ACHIEVEMENTS";
    case 173:
        return "XP";
    case 231:
        return "Bat";
    case 232:
        return "Bowl";
    case 256:
        return "You need # runs to win";
    case 276:
        return "PLAY AGAIN";
    case 410:
        return "# must score more than $ runs to win";
    case 416:
        return "CONTINUE";
    case 471:
        return "Won by runs";
    case 474:
        return "Won by wickets";
    case 524:
        return "Match tied";
    case 525:
        return "Man of the Match";
    case 533:
        return "Tickets";
    case textid::InningsBreakTitle:
        return "INNINGS BREAK";
    case textid::MatchSummaryTitle:
        return "MATCH SUMMARY";
    case textid::ScoreInOvers:
        return "# in $ Overs";
    default:
        return {};
    }
}

// The caller decides on the singular, as the count alone is not examined here.
std::string Plural(int count, bool singular, std::string_view word) {
    std::string text = std::to_string(count) + " ";
    text += word;
    if (!singular) text += "s";
    return text;
}

} // namespace

MatchEndFacts FactsFromController() {
    MatchEndFacts f;
    f.mode = CONTROLLER::PlayModeSelected;
    f.myTeamIndex = CONTROLLER::myTeamIndex;
    f.opponentTeamIndex = CONTROLLER::opponentTeamIndex;
    f.meFirstBatting = CONTROLLER::meFirstBatting == 1;
    f.totalWickets = CONTROLLER::totalWickets;
    // If the index has no team, that side keeps zero figures and empty names. The names are
    // copied, so later changes to the table do not alter the facts.
    if (const TeamInfo* me = TeamAt(f.myTeamIndex)) {
        f.myScore = me->currentMatchScores;
        f.myWickets = me->currentMatchWickets;
        f.myBalls = me->currentMatchBalls;
        f.myName = me->teamName;
        f.myAbbrev = me->abbrevation;
    }
    if (const TeamInfo* opp = TeamAt(f.opponentTeamIndex)) {
        f.oppScore = opp->currentMatchScores;
        f.oppWickets = opp->currentMatchWickets;
        f.oppBalls = opp->currentMatchBalls;
        f.oppName = opp->teamName;
        f.oppAbbrev = opp->abbrevation;
    }
    return f;
}

std::string_view MatchStatus(const MatchEndFacts& f) {
    if (f.oppScore < f.myScore) return "Win";
    if (f.myScore < f.oppScore) return "Loss";
    return "Tie";
}

TournamentResult DecideTournamentResult(const MatchEndFacts& f) {
    TournamentResult r;
    // The opponent must be strictly ahead; level scores fall through to the user's win below.
    if (f.myScore < f.oppScore) {
        r.MatchWon = false;
        r.teamWon = f.opponentTeamIndex;
        r.result = f.oppAbbrev + " WON by ";
        // When the user batted first the opponent was chasing, so its win is counted in wickets: 3
        // down gives "7 wickets.", while defending 160 against 150 gives "10 runs."
        r.result += f.meFirstBatting ? std::to_string(10 - f.oppWickets) + " wickets."
                                     : std::to_string(f.oppScore - f.myScore) + " runs.";
        return r;
    }
    r.MatchWon = true;
    r.teamWon = f.myTeamIndex;
    // Batting first with 162 against 150 gives 12 runs; chasing with 4 down gives 6 wickets. Level
    // scores after batting first give 0 and so the Net Run Rate wording.
    const int margin = f.meFirstBatting ? f.myScore - f.oppScore : 10 - f.myWickets;
    if (margin > 0) {
        r.result = "You WON by " + std::to_string(margin) + (f.meFirstBatting ? " runs." : " wickets.");
    } else {
        r.result = "You WON by Net Run Rate";
    }
    return r;
}

int MatchWonByText(const MatchEndFacts& f) {
    if (f.myScore == f.oppScore) return 0;
    const bool userWon = f.myScore > f.oppScore;
    // Equal values mean the side batting first won: either the user won batting first, or the user
    // batted second and lost. At 140 against 150 with the user second, false equals false and the
    // label is 471.
    const bool firstBattingSideWon = userWon == f.meFirstBatting;
    return firstBattingSideWon ? 471 : 474;
}

SummaryResult SummaryResultLine(const MatchEndFacts& f, const MatchTexts& texts) {
    SummaryResult s;
    if (f.myScore > f.oppScore) {
        s.gameWonBy = 0;
        s.line = "You won the match by ";
        if (f.meFirstBatting) {
            const int runs = f.myScore - f.oppScore;
            // The user is strictly ahead in this branch, so fewer than 2 runs means exactly 1 and
            // gives "1 run".
            s.line += Plural(runs, runs < 2, "run");
        } else {
            s.line += Plural(10 - f.myWickets, f.totalWickets - f.myWickets < 2, "wicket");
        }
    } else if (f.myScore < f.oppScore) {
        s.gameWonBy = 1;
        s.line = f.oppName + " won the match by ";
        if (!f.meFirstBatting) {
            const int runs = f.oppScore - f.myScore;
            s.line += Plural(runs, runs <= 1, "run");
        } else {
            s.line += Plural(10 - f.oppWickets, f.totalWickets - f.oppWickets < 2, "wicket");
        }
    } else {
        // Level scores keep gameWonBy at 1, the same as a loss, so MatchTie is what tells the two
        // apart.
        s.gameWonBy = 1;
        s.MatchTie = true;
        s.line = ResultText(texts, 524);
    }
    return s;
}

std::string ResultText(const MatchTexts& texts, int index) {
    const std::string_view text = texts.GetText(index);
    // An empty translation counts as missing. If the built-in list lacks the number too, the
    // result is an empty string.
    return std::string(text.empty() ? BuiltInText(index) : text);
}

std::string TeamNameInLanguage(const std::string& stored, const MatchTexts& texts,
                               const LocalizationData* table) {
    if (!table) table = LocalizationData::instance();
    // Without a table, neither given nor running, the lookup counts as not found and the stored
    // name is returned.
    const int index = table ? table->FindReference(stored) : -1;
    if (index < 0) return stored;
    const std::string_view text = texts.GetText(index);
    // Compares without regard to case, and names of different length never match. If the text is
    // "India" and the stored name "INDIA", they are the same word and the stored capitals are
    // kept.
    const bool sameWord =
        std::equal(text.begin(), text.end(), stored.begin(), stored.end(), [](char a, char b) {
            // The cast is required because tolower is undefined for negative char values, which
            // bytes outside ASCII can be.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    return text.empty() || sameWord ? stored : std::string(text);
}

std::string ReplaceText(std::string_view text, std::string_view value) {
    // A text without the mark yields nothing rather than the bare text, so callers can recognise
    // it by an empty result.
    if (text.find('#') == std::string_view::npos) return {};
    std::string out;
    // Every "#" is replaced, and the inserted value is not scanned again. "You need # runs to win"
    // with "151" becomes "You need 151 runs to win".
    for (const char c : text) {
        if (c == '#')
            out += value;
        else
            out += c;
    }
    return out;
}

std::string ReplaceText(std::string_view text, std::string_view value, std::string_view second) {
    const std::string first = ReplaceText(text, value);
    // Both marks are required: a missing "#" has already made `first` empty, so it fails this test
    // as well. "# in $ Overs" with "150" and "20" passes through "150 in $ Overs" and ends as "150
    // in 20 Overs".
    if (first.find('$') == std::string::npos) return {};
    std::string out;
    for (const char c : first) {
        if (c == '$')
            out += second;
        else
            out += c;
    }
    return out;
}

} // namespace cricket
