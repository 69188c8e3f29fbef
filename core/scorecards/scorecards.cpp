/*
 * Turns match figures into display text and holds the state behind two score displays: the balls
 * of the current over and the choice of bowler. The bowling card works in positions that index
 * BowlersIndexArray, whose entries are player ids, that is, indexes into the team's PlayerList.
 * GetBowlersInTeam comes first and builds that list. For a new over, OverCompleted sets which rows
 * are enabled and makes a pick, BowlerSelected may replace it, and ContinueSelected settles it.
 * The card keeps a pointer to the team rather than a copy, so the team must stay alive while the
 * card is used.
 */
#include "core/scorecards/scorecards.h"

#include "core/records/team_info.h"
#include "platform/random.h"

#include <algorithm>
#include <cstdio>

namespace cricket {

std::string OversText(int balls) {
    if (balls < 0) balls = 0;
    return std::to_string(balls / 6) + "." + std::to_string(balls % 6);
}

// Runs are widened before the multiplication, so the product cannot overflow an int. 50 runs off
// 33 balls give 5000 / 33, shown as "151".
std::string StrikeRateText(int runs, int balls) {
    if (balls <= 0) return "0";
    return std::to_string(static_cast<long long>(runs) * 100 / balls);
}

std::string EconomyText(int runs, int balls) {
    if (balls <= 0) return "0";
    // Hundredths of runs per over, rounded exactly in integers so that halves go to the even neighbour.
    const long long num = static_cast<long long>(runs) * 600, den = balls;
    // 31 runs off 18 balls make 18600 / 18, so q is 1033 with rest 6; twice the rest is below 18,
    // so the text is "10.33".
    long long q = num / den;
    const long long twiceRest = 2 * (num % den);
    // An exact half rounds up only when q is odd. Off 16 balls, 1 run gives 37.5 and becomes 38
    // ("0.38"), while 3 runs give 112.5 and stay at 112 ("1.12").
    if (twiceRest > den || (twiceRest == den && (q & 1))) ++q;
    std::string out = std::to_string(q / 100);
    const long long cents = q % 100;
    // Trailing zeros are left out but a leading one is kept: 800 reads "8", 750 reads "7.5" and
    // 1005 reads "10.05".
    if (cents != 0) {
        out += '.';
        out += static_cast<char>('0' + cents / 10);
        if (cents % 10 != 0) out += static_cast<char>('0' + cents % 10);
    }
    return out;
}

std::string TeamScoreText(int runs, int wickets) {
    return std::to_string(runs) + "/" + std::to_string(wickets);
}

// Overs are a plain number here, not the notation of OversText: 3.5 means 21 balls, whereas the
// text "3.5" stands for 23.
std::string RateText(double runs, double overs) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", overs > 0 ? runs / overs : 0.0);
    return buf;
}

// ---- Ball list

void ScoreBoardBallList::AddBall(std::string_view score, std::string_view extraInfo) {
    ++ballCount;
    ballList.emplace_back(score);
    // Both a single space and an empty string mean the ball has no tag. The count has already gone
    // up, so the stored position is one less.
    if (extraInfo != " " && !extraInfo.empty()) {
        extras.push_back(std::to_string(ballCount - 1));
        extras.emplace_back(extraInfo);
    }
}

// The ball's tag stays in extras. After removing a tagged ball, call RemoveLastExtra too, or the
// old tag would attach itself to the next ball added at that position.
void ScoreBoardBallList::RemoveLastBall() {
    if (ballList.empty()) return;
    ballList.pop_back();
    --ballCount;
}

// Takes off one position and tag pair, whichever ball it belongs to.
void ScoreBoardBallList::RemoveLastExtra() {
    for (int i = 0; i < 2 && !extras.empty(); ++i)
        extras.pop_back();
}

void ScoreBoardBallList::ResetBallList() {
    ballList.clear();
    extras.clear();
    ballCount = 0;
}

namespace {
// The last item gets a bar as well, so "1" and "4" become "1|4|" and an empty list becomes an
// empty string. Items must not contain a bar, since nothing escapes it.
std::string JoinWithBars(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) {
        out += s;
        out += '|';
    }
    return out;
}

// The pieces are views into the text, which must outlive them. There is one more piece than there
// are bars: "1|4|" gives "1", "4" and an empty piece, and empty text gives a single empty piece.
std::vector<std::string_view> SplitAtBars(std::string_view text) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t bar = text.find('|', start);
        if (bar == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
}
} // namespace

std::string ScoreBoardBallList::BallListInfo() const {
    return JoinWithBars(ballList);
}
std::string ScoreBoardBallList::BallExtras() const {
    return JoinWithBars(extras);
}

void ScoreBoardBallList::Restore(std::string_view ballListInfo, std::string_view ballextras) {
    ResetBallList();
    const std::vector<std::string_view> balls = SplitAtBars(ballListInfo);
    // The piece after the final bar is not a ball, so the loop stops before it.
    for (size_t i = 0; i + 1 < balls.size(); ++i) {
        if (balls[i] == " ") break;
        // The space keeps AddBall from writing a tag; the tags come from the second text below.
        AddBall(balls[i], " ");
    }
    const std::vector<std::string_view> tags = SplitAtBars(ballextras);
    // The last piece is the empty rest after the final "|"; a dangling index without its tag is dropped.
    const size_t pieces = tags.size() - 1;
    // "2|nb|" splits into three pieces, leaving two to read and so one pair.
    for (size_t i = 0; i + 1 < pieces; i += 2) {
        extras.emplace_back(tags[i]);
        extras.emplace_back(tags[i + 1]);
    }
}

std::vector<std::string> ScoreBoardBallList::ShownBalls() const {
    std::vector<std::string> shown = ballList;
    for (size_t i = 0; i + 1 < extras.size(); i += 2) {
        const std::string& pos = extras[i];
        int p = 0;
        // Restored positions can be any text. Allowing at most three digits keeps p at 999 or
        // less, so it cannot overflow.
        bool ok = !pos.empty() && pos.size() < 4;
        for (char c : pos) {
            if (c < '0' || c > '9')
                ok = false;
            else
                p = p * 10 + (c - '0');
        }
        // A position past the end of the list is ignored, and several tags for one ball are
        // appended in their stored order.
        if (ok && p < static_cast<int>(shown.size())) shown[static_cast<size_t>(p)] += extras[i + 1];
    }
    return shown;
}

// ---- Batting card

std::string ExtrasBreakdown(const TeamInfo& team) {
    return "(b " + std::to_string(team.currentMatchbyes) + ", lb " + std::to_string(team.currentMatchLbs) +
           ", w " + std::to_string(team.currentMatchWideBall) + ", nb " +
           std::to_string(team.currentMatchNoball) + ")";
}

BattingCardData BuildBattingCard(const TeamInfo& team, std::string_view extrasLabel) {
    BattingCardData card;
    card.rows.reserve(team.PlayerList.size());
    for (const PlayerInfo& p : team.PlayerList) {
        BattingCardRow row;
        row.name = p.PlayerName;
        const BatsmenInfo& b = p.BatsmanList;
        // Without a status the figures stay empty strings rather than zeros, which sets a player
        // who has not batted apart from one out for 0.
        if (!b.Status.empty()) {
            row.status = b.Status;
            row.runs = std::to_string(b.RunsScored);
            row.balls = std::to_string(b.BallsPlayed);
            row.fours = std::to_string(b.Fours);
            row.sixes = std::to_string(b.Sixes);
            row.strikeRate = StrikeRateText(b.RunsScored, b.BallsPlayed);
        }
        card.rows.push_back(std::move(row));
    }
    // The total is the team's own extras count, not a sum of the four kinds in the breakdown.
    card.extrasLine = std::string(extrasLabel) + " " + std::to_string(team.currentMatchExtras) + " " +
                      ExtrasBreakdown(team);
    card.score = TeamScoreText(team.currentMatchScores, team.currentMatchWickets);
    card.overs = OversText(team.currentMatchBalls);
    return card;
}

// ---- Bowling card

void BowlingScoreCard::GetBowlersInTeam(const TeamInfo& bowlingTeam, int inningsOvers, bool testMatch) {
    team_ = &bowlingTeam;
    testMatch_ = testMatch;
    BowlersIndexArray.clear();
    for (size_t i = 0; i < bowlingTeam.PlayerList.size(); ++i)
        if (!bowlingTeam.PlayerList[i].BowlerList.Style.empty())
            BowlersIndexArray.push_back(static_cast<int>(i));
    // Whole parts of 0.2 x overs and 6 x 0.2 x overs, in integers so no rounding creeps in.
    firstSpellOver = std::max(inningsOvers, 0) / 5;
    // A 20-over innings gives an opening spell of 4 overs and a quota of 24 balls per bowler.
    quotaBalls = std::max(inningsOvers, 0) * 6 / 5;
    enabled_.assign(BowlersIndexArray.size(), true);
    ResetBowlingCard();
}

// Clears the choices and enables every row, but keeps the bowler list, the quota and the team.
void BowlingScoreCard::ResetBowlingCard() {
    currentBowler = -1;
    lastBowlerIndex = -1;
    TMLastbowler = -1;
    newOverCalled = false;
    completedOvers_ = 0;
    enabled_.assign(BowlersIndexArray.size(), true);
}

bool BowlingScoreCard::CheckRemainingOvers(int position) const {
    if (testMatch_ || !team_ || position < 0 || position >= static_cast<int>(BowlersIndexArray.size()))
        return false;
    const int id = BowlersIndexArray[static_cast<size_t>(position)];
    if (id >= static_cast<int>(team_->PlayerList.size())) return false;
    return team_->PlayerList[static_cast<size_t>(id)].BowlerList.BallsBowled >= quotaBalls;
}

bool BowlingScoreCard::CanBowlCurrentOver(int position) const {
    // The range check is needed here as well: CheckRemainingOvers answers false for a bad
    // position, which would read as quota left.
    if (position < 0 || position >= static_cast<int>(BowlersIndexArray.size())) return false;
    return position != TMLastbowler && !CheckRemainingOvers(position);
}

int BowlingScoreCard::GetCurrentSpell() const {
    return completedOvers_ < firstSpellOver ? 1 : 2;
}
int BowlingScoreCard::GetCurrentOver() const {
    return completedOvers_ + 1;
}

namespace {
// The stored id is checked too, because OverCompleted can swap in another team object without
// rebuilding the list of ids. The returned pointer is valid only while PlayerList is unchanged.
const BowlerInfo* BowlerAt(const TeamInfo* team, const std::vector<int>& ids, int position) {
    if (!team || position < 0 || position >= static_cast<int>(ids.size())) return nullptr;
    const int id = ids[static_cast<size_t>(position)];
    if (id < 0 || id >= static_cast<int>(team->PlayerList.size())) return nullptr;
    return &team->PlayerList[static_cast<size_t>(id)].BowlerList;
}
} // namespace

std::string BowlingScoreCard::GetOversBowled(int position) const {
    const BowlerInfo* b = BowlerAt(team_, BowlersIndexArray, position);
    return b ? OversText(b->BallsBowled) : "0.0";
}

std::string BowlingScoreCard::GetEconRate(int position) const {
    const BowlerInfo* b = BowlerAt(team_, BowlersIndexArray, position);
    return b ? EconomyText(b->RunsGiven, b->BallsBowled) : "0";
}

int BowlingScoreCard::OverCompleted(const TeamInfo& bowlingTeam, int completedOvers, bool userBowls,
                                    platform::Random& random) {
    team_ = &bowlingTeam;
    completedOvers_ = completedOvers;
    newOverCalled = true;
    enabled_.assign(BowlersIndexArray.size(), userBowls);
    for (size_t i = 0; i < BowlersIndexArray.size(); ++i)
        if (CheckRemainingOvers(static_cast<int>(i))) enabled_[i] = false;
    // No bowler bowls two overs in a row; the random choice below avoids him too.
    TMLastbowler = currentBowler;
    if (currentBowler >= 0 && currentBowler < static_cast<int>(enabled_.size()))
        enabled_[static_cast<size_t>(currentBowler)] = false;
    // The pick comes last because it overwrites currentBowler, which the lines above still read as
    // the previous over's bowler, and because it may rewrite the enabled rows.
    GetRandomBowler(random);
    return CurrentBowlerId();
}

int BowlingScoreCard::selectRandomBowler(platform::Random& random) const {
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(BowlersIndexArray.size()); ++i)
        if (CanBowlCurrentOver(i)) candidates.push_back(i);
    if (candidates.empty()) return -1;
    return candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

int BowlingScoreCard::GetRandomBowler(platform::Random& random) {
    const int count = static_cast<int>(BowlersIndexArray.size());
    if (count == 0) {
        currentBowler = -1;
        return -1;
    }
    int choice = 0;
    if (GetCurrentSpell() == 1 && count >= 2) {
        const int n = GetCurrentOver();
        // The opening spell alternates positions 0 and 1, with odd overs preferring 0 and even
        // overs 1. If the preferred one bowled last, the other takes the over.
        if (n % 2 == 1)
            choice = lastBowlerIndex != 0 ? 0 : 1;
        else
            choice = lastBowlerIndex == 1 ? 0 : 1;
    } else if (count >= 2) {
        choice = random.Range(0, count);
        // Stepping to a neighbour stays in range because there are at least two bowlers.
        if (choice == TMLastbowler) choice = choice == 0 ? 1 : choice - 1;
        if (!CanBowlCurrentOver(choice)) {
            const int other = selectRandomBowler(random);
            // If nobody qualifies, the stepped choice stands, so the quota gives way before the
            // rule against consecutive overs does.
            if (other >= 0) choice = other;
        }
    }
    currentBowler = choice;
    // Each quota is a fifth of the innings, so five bowlers or fewer have no spare overs, and a
    // poor order could leave overs that no one may bowl.
    if (count < 6 && !testMatch_) checkBowlerSpell();
    lastBowlerIndex = currentBowler;
    return currentBowler;
}

void BowlingScoreCard::checkBowlerSpell() {
    const int count = static_cast<int>(BowlersIndexArray.size());
    std::vector<int> oversLeft(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) {
        const BowlerInfo* b = BowlerAt(team_, BowlersIndexArray, i);
        // Only whole overs count: with a quota of 24 and 13 balls bowled, 11 balls remain, which
        // is 1 over.
        oversLeft[static_cast<size_t>(i)] = b ? std::max(quotaBalls - b->BallsBowled, 0) / 6 : 0;
    }
    const auto most = std::max_element(oversLeft.begin(), oversLeft.end());
    const int top = static_cast<int>(most - oversLeft.begin());
    int others = 0;
    bool tied = false;
    for (int i = 0; i < count; ++i) {
        if (i == top) continue;
        others += oversLeft[static_cast<size_t>(i)];
        if (oversLeft[static_cast<size_t>(i)] == *most) tied = true;
    }
    // He alone holds the most overs and the rest cannot cover the overs between his: he bowls now (unless
    // he bowled the last over, which the no-consecutive rule forbids whatever the quotas say).
    if (tied || others >= *most || top == TMLastbowler) return;
    // With 3, 1 and 1 overs left, the others total 2, so the first must bowl now to fit his overs
    // in alternately. With 3, 2 and 1 they total 3, and the earlier pick stands.
    currentBowler = top;
    // Turning off the other rows makes BowlerSelected refuse them, so a tap cannot undo the forced
    // choice.
    std::fill(enabled_.begin(), enabled_.end(), false);
    enabled_[static_cast<size_t>(top)] = true;
}

bool BowlingScoreCard::BowlerSelected(int position) {
    if (position < 0 || position >= static_cast<int>(enabled_.size()) ||
        !enabled_[static_cast<size_t>(position)])
        return false;
    currentBowler = position;
    return true;
}

void BowlingScoreCard::ContinueSelected() {
    if (currentBowler >= 0 && currentBowler < static_cast<int>(enabled_.size()))
        enabled_[static_cast<size_t>(currentBowler)] = false;
    // A tap changes only currentBowler. Without this line the opening rotation would compare
    // against the automatic pick instead of the bowler tapped.
    lastBowlerIndex = currentBowler;
}

int BowlingScoreCard::CurrentBowlerId() const {
    if (currentBowler < 0 || currentBowler >= static_cast<int>(BowlersIndexArray.size())) return -1;
    return BowlersIndexArray[static_cast<size_t>(currentBowler)];
}

std::vector<int> BowlingScoreCard::FielderArray(int lastPlayer, int keeperId) const {
    std::vector<int> fielders;
    const int bowler = CurrentBowlerId();
    // The range includes lastPlayer. With no bowler chosen the id is -1, which matches no player,
    // so only the keeper is left out.
    for (int id = 0; id <= lastPlayer; ++id)
        if (id != bowler && id != keeperId) fielders.push_back(id);
    return fielders;
}

std::vector<BowlingCardRow> BowlingScoreCard::Rows() const {
    std::vector<BowlingCardRow> rows;
    for (int i = 0; i < static_cast<int>(BowlersIndexArray.size()); ++i) {
        const BowlerInfo* b = BowlerAt(team_, BowlersIndexArray, i);
        if (!b) continue;
        BowlingCardRow row;
        row.playerId = BowlersIndexArray[static_cast<size_t>(i)];
        row.name = team_->PlayerList[static_cast<size_t>(row.playerId)].PlayerName;
        row.overs = OversText(b->BallsBowled);
        row.maidens = std::to_string(b->Maiden);
        row.runs = std::to_string(b->RunsGiven);
        row.wickets = std::to_string(b->Wicket);
        row.economy = EconomyText(b->RunsGiven, b->BallsBowled);
        row.enabled = i < static_cast<int>(enabled_.size()) && enabled_[static_cast<size_t>(i)];
        // Separate from enabled: the bowler of the last over can be disabled and still have quota
        // left.
        row.exhausted = CheckRemainingOvers(i);
        row.selected = i == currentBowler;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace cricket
