/*
 * Turns the finished match held in CONTROLLER into a summary page. The free functions rank players
 * and format scores, BuildMatchSummaryData gathers their output into one plain MatchSummaryData,
 * and BuildMatchSummaryPage lays that out as widgets. An id of -1 means "nobody" from ranking
 * through to layout, where it hides a row. MatchSummary ties the steps together: each showMe
 * collects the facts afresh, replaces the old page and sends button taps to btnSelected.
 */
#include "core/match_end/match_summary.h"

#include "core/controller/controller.h"
#include "core/match_end/result_look.h"
#include "core/match_services.h"
#include "core/records/team_info.h"
#include "localisation/text_ids.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace cricket {
namespace {

using platform::TextAlign;
using platform::Vec2;
using namespace result_look;

// A player id is his position in PlayerList. Out-of-range ids, including the -1 that marks an
// empty place, give null, so callers can pass ranking results straight in and test the pointer.
// The result points into the team's own list.
const PlayerInfo* PlayerAt(const TeamInfo& team, int id) {
    if (id < 0 || id >= static_cast<int>(team.PlayerList.size())) return nullptr;
    return &team.PlayerList[static_cast<size_t>(id)];
}

const TeamInfo* TeamAt(int index) {
    if (index < 0 || index >= static_cast<int>(CONTROLLER::TeamList.size())) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(index)];
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Puts `id` at `at` of a top-three list; the later entries move down and the last drops out.
void InsertAt(std::array<int, 3>& list, size_t at, int id) {
    // Runs from the back so that each entry is copied before it is overwritten. Putting 9 at place
    // 1 of {4, 7, 2} gives {4, 9, 7}.
    for (size_t i = list.size() - 1; i > at; --i)
        list[i] = list[i - 1];
    list[at] = id;
}

// A null team gives an empty SummaryTeam whose player ids are all -1, so its block is still drawn
// but without rows or list titles.
SummaryTeam TeamLines(const TeamInfo* team, const MatchTexts& texts) {
    SummaryTeam s;
    if (!team) return s;
    s.name = TeamNameInLanguage(Upper(team->teamName), texts);
    // Takes the team name as stored, not the upper-case form used for the display name, because
    // FlagSprite compares it with mixed-case spellings.
    s.flag = FlagSprite(team->teamName, team->abbrevation);
    s.score = GetScore(*team, ResultText(texts, textid::ScoreInOvers));
    const auto batsmen = SortPlayerForSummary(*team);
    const auto bowlers = SortBowlersForSummary(*team);
    // Both rankings are filled from the front, so an empty place (-1) fails PlayerAt and leaves
    // that line at its defaults, which TeamBlock later hides.
    for (size_t i = 0; i < 3; ++i) {
        if (const PlayerInfo* p = PlayerAt(*team, batsmen[i])) {
            const BatsmenInfo& b = p->BatsmanList;
            // The star marks a batsman whose Status is exactly "not out": 45 runs off 30 balls
            // reads "45*(30)" for him and "45(30)" for anyone else.
            s.batsmen[i] = {batsmen[i], p->ScoreboardName,
                            std::to_string(b.RunsScored) + (b.Status == "not out" ? "*" : "") + "(" +
                                std::to_string(b.BallsPlayed) + ")"};
        }
        if (const PlayerInfo* p = PlayerAt(*team, bowlers[i])) {
            const BowlerInfo& b = p->BowlerList;
            s.bowlers[i] = {bowlers[i], p->ScoreboardName,
                            std::to_string(b.Wicket) + "-" + std::to_string(b.RunsGiven)};
        }
    }
    return s;
}

void TeamBlock(platform::Widget& card, std::string name, const SummaryTeam& team, const MatchTexts& texts,
               Vec2 at, float w) {
    auto* block = card.AddChild<platform::Widget>(std::move(name));
    // The height of 396 holds both lists: the bowlers start at 232, their third row starts at 232
    // + 30 + 88 = 350 and ends at 390. Changing a row height or a list's start means changing this
    // and the 400 step between stacked blocks in BuildMatchSummaryPage.
    block->Place({0, 0}, at, {w, 396});
    Band(*block, "Header", {0, 0}, {w, 56}, kTitleBar, "UI/ButtonRounded");
    Label(*block, "Team", team.name, {16, 4}, {w - 206, 48}, 22, kGoldText, TextAlign::Left, true);
    Label(*block, "Score", team.score, {w - 190, 4}, {176, 48}, 18, kText, TextAlign::Right);
    const auto list = [&](const char* listName, const char* titleText,
                          const std::array<PerformerLine, 3>& lines, float y) {
        // Only who scored a run (or bowled a ball) is listed: a slot nobody fills is not shown, and a list
        // nobody is in loses its title too, rather than showing rows of dashes.
        bool anyone = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            auto* row = block->AddChild<platform::Widget>(std::string(listName) + std::to_string(i));
            // The first 30 units below y are kept for the title, then rows follow every 44 units,
            // which leaves 4 between rows 40 high. For the batsmen (y = 64) the rows start at 94,
            // 138 and 182.
            row->Place({0, 0}, {0, y + 30 + static_cast<float>(i) * 44}, {w, 40});
            Band(*row, "Back", {8, 0}, {w - 16, 40}, kRowBack);
            Label(*row, "Name", lines[i].name, {20, 0}, {w - 160, 40}, 20, kText);
            Label(*row, "Figures", lines[i].figures, {w - 140, 0}, {120, 40}, 20, kGoldText, TextAlign::Right,
                  true);
            row->SetActive(lines[i].playerId >= 0);
            anyone = anyone || lines[i].playerId >= 0;
        }
        // The title is made after the rows because its visibility depends on anyone, which is
        // settled only when the loop ends.
        Label(*block, std::string(listName) + "Title", titleText, {16, y}, {w - 40, 30}, 17, kSoftText,
              TextAlign::Left, true)
            ->SetActive(anyone);
    };
    list("Batsman", ResultText(texts, 11).c_str(), team.batsmen, 64);
    list("Bowler", ResultText(texts, 12).c_str(), team.bowlers, 232);
}

} // namespace

int GetPoints(const TeamInfo& team, int playerId) {
    const PlayerInfo* p = PlayerAt(team, playerId);
    if (!p) return 0;
    // 47 runs and 2 wickets give 9.4 + 6 = 15.4, cut to 15. Four runs alone give 0.8 and so 0
    // points, which keeps such a player out of GetManOfTheMatch.
    const float points = static_cast<float>(p->BatsmanList.RunsScored) * 0.2f +
                         static_cast<float>(p->BowlerList.Wicket) * 3.0f;
    return points > 0.0f ? static_cast<int>(points) : 0;
}

// Judges by this match's figures alone: one run and one wicket already make an all-rounder, while
// a player with neither has no role. The views returned refer to string literals, so they stay
// valid after the team is gone.
std::string_view PlayerRole(const TeamInfo& team, int playerId) {
    const PlayerInfo* p = PlayerAt(team, playerId);
    if (!p) return {};
    const bool runs = p->BatsmanList.RunsScored >= 1;
    const bool wickets = p->BowlerList.Wicket >= 1;
    if (runs && wickets) return "AllRounder";
    if (runs) return "Batsman";
    if (wickets) return "Bowler";
    return {};
}

// A missing current player never replaces anyone, and a present one always replaces a missing
// previous one. Otherwise the role decides first and the figures only separate players of the same
// role.
bool CompareBestPlayer(const TeamInfo& team, int current, int previous) {
    const PlayerInfo* cur = PlayerAt(team, current);
    const PlayerInfo* prev = PlayerAt(team, previous);
    if (!cur) return false;
    if (!prev) return true;
    const std::string_view a = PlayerRole(team, current);
    const std::string_view b = PlayerRole(team, previous);
    if (a == "AllRounder" && b != "AllRounder") return true;
    if (b == "AllRounder" && a != "AllRounder") return false;
    // If a is an all-rounder here, so is b, because the two lines above have returned for mixed
    // pairs. All-rounders and batsmen are separated by balls faced, so 30 balls beats 35; an equal
    // count keeps the previous player.
    if (a == "AllRounder" || (a == "Batsman" && b == "Batsman"))
        return cur->BatsmanList.BallsPlayed < prev->BatsmanList.BallsPlayed;
    if (a == "Bowler" && b == "Bowler") return cur->BowlerList.RunsGiven < prev->BowlerList.RunsGiven;
    // A batsman outranks a bowler on equal points, for example 47 runs against 3 wickets, both
    // worth 9. The remaining pairs return false and leave the previous player in place.
    return a == "Batsman" && b == "Bowler";
}

int GetManOfTheMatch(const TeamInfo& team) {
    int best = -1, bestPoints = 0;
    for (int id = 0; id < static_cast<int>(team.PlayerList.size()); ++id) {
        const int points = GetPoints(team, id);
        if (points < 1) continue;
        // The first player with a point wins through the left-hand test, since bestPoints starts
        // at 0. The tie-break therefore runs only once best is a real id.
        if (points > bestPoints || (points == bestPoints && CompareBestPlayer(team, id, best))) {
            best = id;
            bestPoints = points;
        }
    }
    return best;
}

std::array<int, 3> SortPlayerForSummary(const TeamInfo& team) {
    std::array<int, 3> top{-1, -1, -1};
    for (int id = 0; id < static_cast<int>(team.PlayerList.size()); ++id) {
        const BatsmenInfo& b = team.PlayerList[static_cast<size_t>(id)].BatsmanList;
        if (b.RunsScored < 1) continue;
        for (size_t at = 0; at < top.size(); ++at) {
            const PlayerInfo* listed = PlayerAt(team, top[at]);
            // The null test must come first, as the later parts read listed. Both comparisons are
            // strict, so a player level on runs and balls goes behind the one already listed,
            // which keeps the lower id first.
            const bool ahead = !listed || b.RunsScored > listed->BatsmanList.RunsScored ||
                               (b.RunsScored == listed->BatsmanList.RunsScored &&
                                b.BallsPlayed < listed->BatsmanList.BallsPlayed);
            if (ahead) {
                InsertAt(top, at, id);
                break;
            }
        }
    }
    return top;
}

float BowlerEconomy(const TeamInfo& team, int playerId) {
    const PlayerInfo* p = PlayerAt(team, playerId);
    // The value 100 stands for "no figures". SortBowlersForSummary skips bowlers without a ball,
    // so it doesn't meet this mark in its own ranking.
    if (!p || p->BowlerList.BallsBowled <= 0) return 100.0f;
    const float economy =
        6.0f * static_cast<float>(p->BowlerList.RunsGiven) / static_cast<float>(p->BowlerList.BallsBowled);
    // Cuts rather than rounds: 25 runs off 18 balls is 8.333 and becomes 8.33. The small addition
    // keeps a value that float arithmetic left just under a whole hundredth from losing one.
    return std::floor(economy * 100.0f + 1e-3f) / 100.0f;
}

std::array<int, 3> SortBowlersForSummary(const TeamInfo& team) {
    std::array<int, 3> top{-1, -1, -1};
    for (int id = 0; id < static_cast<int>(team.PlayerList.size()); ++id) {
        const BowlerInfo& b = team.PlayerList[static_cast<size_t>(id)].BowlerList;
        if (b.BallsBowled < 1) continue;
        const float economy = BowlerEconomy(team, id);
        for (size_t at = 0; at < top.size(); ++at) {
            const PlayerInfo* listed = PlayerAt(team, top[at]);
            // An empty place always takes the bowler, even one whose economy reaches the empty mark.
            bool ahead = !listed;
            if (listed) {
                const float listedEconomy = BowlerEconomy(team, top[at]);
                // Testing floats with == works here because both sides come from the same cut to
                // two decimals, so economies that differ only beyond that count as level.
                ahead = economy < listedEconomy ||
                        (economy == listedEconomy && (b.Wicket > listed->BowlerList.Wicket ||
                                                      b.BallsBowled > listed->BowlerList.BallsBowled));
            }
            if (ahead) {
                InsertAt(top, at, id);
                break;
            }
        }
    }
    return top;
}

std::string GetScore(const TeamInfo& team) {
    return GetScore(team, "# in $ Overs");
}

std::string GetScore(const TeamInfo& team, std::string_view pattern) {
    // A negative ball count is taken as 0 so that the overs read "0.0" rather than showing minus
    // signs.
    const int balls = team.currentMatchBalls < 0 ? 0 : team.currentMatchBalls;
    const std::string score =
        std::to_string(team.currentMatchScores) + "/" + std::to_string(team.currentMatchWickets);
    // The digit after the point is balls of the current over, not a decimal fraction: 118 balls is
    // 19 full overs and 4 balls, "19.4".
    const std::string overs = std::to_string(balls / 6) + "." + std::to_string(balls % 6);
    std::string line = ReplaceText(pattern, score, overs);
    // A pattern without both places (a damaged line) still shows the figures.
    return line.empty() ? score + " (" + overs + ")" : line;
}

std::string FlagSprite(std::string_view teamName, std::string_view abbreviation) {
    if (teamName == "Afghanistan") return "Flags/AFGHANISTAN";
    if (teamName == "Australia") return "Flags/AUSTRALIA";
    return "Flags/" + Upper(abbreviation);
}

MatchSummaryData BuildMatchSummaryData(const MatchEndFacts& facts, const MatchTexts& texts) {
    MatchSummaryData d;
    d.result = SummaryResultLine(facts, texts);
    const TeamInfo* me = TeamAt(facts.myTeamIndex);
    const TeamInfo* opp = TeamAt(facts.opponentTeamIndex);
    d.my = TeamLines(me, texts);
    d.opp = TeamLines(opp, texts);
    const int myBest = me ? GetManOfTheMatch(*me) : -1;
    const int oppBest = opp ? GetManOfTheMatch(*opp) : -1;
    // A decided match takes the award from the winning side only, even when a loser has more
    // points; gameWonBy 0 selects the user's team.
    if (!d.result.MatchTie) {
        if (d.result.gameWonBy == 0) {
            d.manOfTheMatchTeam = facts.myTeamIndex;
            d.manOfTheMatch = myBest;
        } else {
            d.manOfTheMatchTeam = facts.opponentTeamIndex;
            d.manOfTheMatch = oppBest;
        }
    } else {
        // On a tie the side whose best player has more points supplies him, and equal points go to
        // the user's side. A side without a candidate passes -1, which GetPoints counts as 0.
        const int myPoints = me ? GetPoints(*me, myBest) : 0;
        const int oppPoints = opp ? GetPoints(*opp, oppBest) : 0;
        const bool opponents = oppPoints > myPoints;
        d.manOfTheMatchTeam = opponents ? facts.opponentTeamIndex : facts.myTeamIndex;
        d.manOfTheMatch = opponents ? oppBest : myBest;
    }
    const TeamInfo* team = TeamAt(d.manOfTheMatchTeam);
    const PlayerInfo* player = team ? PlayerAt(*team, d.manOfTheMatch) : nullptr;
    if (player) {
        d.manOfTheMatchLine =
            ResultText(texts, 525) + ": " + player->PlayerName + " (" + team->teamName + ")";
    } else {
        // The team index was set above even if nobody qualified, so both fields go back to -1
        // together and the line stays empty.
        d.manOfTheMatch = -1;
        d.manOfTheMatchTeam = -1;
    }
    return d;
}

platform::Widget* BuildMatchSummaryPage(platform::Widget& parent, const MatchSummaryData& data,
                                        const MatchTexts& texts, std::function<void(int)> onSelect) {
    // On a phone held upright the two sides stack.
    const Vec2 canvas = CanvasSizeOf(parent);
    // With a canvas 720 wide, the card is 696 wide, the blocks stay 440 wide and sit at x = 128,
    // one under the other at 112 and 512. That puts blocksEnd at 912 and the card height at 1044.
    const bool narrow = canvas.x < 1000;
    const float cw = narrow ? canvas.x - 24 : 960;
    const float blockWidth = narrow ? std::min(440.0f, cw - 40) : 440;
    const float blocksEnd = narrow ? 112 + 2 * 400 : 112 + 400;
    const float ch = blocksEnd + 132;
    platform::Image* card = nullptr;
    auto* page = Page(parent, "MatchSummary", {cw, ch}, &card);
    Band(*card, "TitleBar", {0, 0}, {cw, 64}, kTitleBar, "UI/ButtonRounded");
    Label(*card, "Title", ResultText(texts, textid::MatchSummaryTitle), {0, 0}, {cw, 64}, 30, kGoldText,
          TextAlign::Center, true);
    Label(*card, "Result", data.result.line, {24, 70}, {cw - 48, 44}, 26, kText, TextAlign::Center, true);
    if (narrow) {
        TeamBlock(*card, "My", data.my, texts, {(cw - blockWidth) / 2, 112}, blockWidth);
        TeamBlock(*card, "Opp", data.opp, texts, {(cw - blockWidth) / 2, 512}, blockWidth);
    } else {
        // The fixed positions suit the 960 card: 28 + 440 = 468, a gap of 24, then 492 + 440 =
        // 932, which leaves 28 on the right as well.
        TeamBlock(*card, "My", data.my, texts, {28, 112}, blockWidth);
        TeamBlock(*card, "Opp", data.opp, texts, {492, 112}, blockWidth);
    }
    auto* motm = Label(*card, "ManOfTheMatch", data.manOfTheMatchLine, {24, blocksEnd - 4}, {cw - 48, 40}, 22,
                       kGoldText, TextAlign::Center, true);
    motm->SetWrap(true);
    // Each button keeps its own copy of onSelect, since a tap comes long after this function has
    // returned. An empty onSelect makes the buttons do nothing.
    const auto select = [onSelect](int index) {
        return [onSelect, index] {
            if (onSelect) onSelect(index);
        };
    };
    // Shares the spare width as four equal gaps. On the 960 card the buttons are 260 wide with
    // gaps of 45, so they start at 45, 350 and 655; on a 696 card they shrink to about 205 with
    // gaps of 20.
    const float bw = std::min(260.0f, (cw - 80) / 3);
    const float gap = (cw - 3 * bw) / 4;
    const float by = blocksEnd + 50;
    GoldButton(*card, "BattingCard", ResultText(texts, 11), {gap, by}, bw, select(2));
    GoldButton(*card, "BowlingCard", ResultText(texts, 12), {2 * gap + bw, by}, bw, select(3));
    GoldButton(*card, "Continue", ResultText(texts, 15), {3 * gap + 2 * bw, by}, bw, select(0));
    return page;
}

MatchSummary::MatchSummary(platform::Widget& parent, const MatchTexts& texts,
                           std::function<void()> quitToMenu)
    : parent_(parent), texts_(texts), quitToMenu_(std::move(quitToMenu)) {}

void MatchSummary::showMe() {
    DisPlayResult();
}

// Keeps the page and only switches it off; the next DisPlayResult destroys it and builds a new
// one.
void MatchSummary::hideMe() {
    if (page_) page_->SetActive(false);
}

void MatchSummary::DisPlayResult() {
    const MatchEndFacts facts = FactsFromController();
    data_ = BuildMatchSummaryData(facts, texts_);
    MatchTie = data_.result.MatchTie;
    for (size_t i = 0; i < 3; ++i) {
        MyTopThreeBatsman[i] = data_.my.batsmen[i].playerId;
        MyTopThreeBowler[i] = data_.my.bowlers[i].playerId;
        OppTopThreeBatsman[i] = data_.opp.batsmen[i].playerId;
        OppTopThreeBowler[i] = data_.opp.bowlers[i].playerId;
    }
    // Destroying the previous page first keeps a repeated call from stacking two pages under the
    // parent.
    if (page_) page_->Destroy();
    // The buttons may outlive this component, so the callback tests the lifetime before it touches
    // this. Watch is used because Guard only wraps callbacks without arguments.
    page_ = BuildMatchSummaryPage(parent_, data_, texts_, [this, alive = lifetime_.Watch()](int index) {
        if (!alive.expired()) btnSelected(index);
    });
}

void MatchSummary::btnSelected(int index) {
    switch (index) {
    case 0:
        hideMe();
        // The quit step may tear down the screen, so the page is hidden before it and no member is
        // used after it.
        quitGame();
        break;
    case 2:
    case 3:
        // The summary stays visible behind the card, and without an openCard handler the tap has
        // no effect.
        if (openCard) openCard(index);
        break;
    default:
        platform::LogWarning("summary", "unknown summary button ", index);
        break;
    }
}

void MatchSummary::quitGame() {
    // Calls a local copy, so the function object stays alive even if quitting destroys this
    // component and its quitToMenu_.
    const auto quit = quitToMenu_;
    if (quit) quit();
}

} // namespace cricket
