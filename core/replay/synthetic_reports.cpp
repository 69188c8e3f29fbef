/*
 * Makes up a match by playing it: each delivery is drawn at random, applied to a live MatchReplay
 * and recorded only if the match took it. The players at the crease and the bowler are read back
 * from CONTROLLER before each ball, so the reports follow the state that the earlier ones left.
 * The outcomes come from one generator, so adding, removing or reordering a draw changes the match
 * a seed gives. As the replay works on CONTROLLER, no other replay may be running meanwhile.
 */
#include "core/replay/synthetic_reports.h"

#include "core/controller/controller.h"
#include "core/replay/match_replay.h"
#include "core/rules/scoring_rules.h"
#include "platform/random.h"

namespace cricket {
namespace {

// `surnames` must hold eleven entries. The hands and ranks follow from the index, so a squad is
// the same every time: players 1, 5 and 9 bat left-handed, 3 and 8 bowl left-handed, and the ranks
// run 0, 1, 2 and round again.
ReplayTeam GeneratedTeam(const char* name, const char* const* surnames) {
    ReplayTeam team;
    team.name = name;
    team.keeper = 1;
    for (int i = 0; i < 11; ++i) {
        ReplayPlayer player;
        player.name = std::string(1, static_cast<char>('A' + i)) + " " + surnames[i];
        player.battingHand.assign(1, i % 4 == 1 ? 'L' : 'R');
        player.bowlingHand.assign(1, i % 5 == 3 ? 'L' : 'R');
        player.bowlingRank = std::to_string(i % 3);
        team.players.push_back(player);
    }
    return team;
}

constexpr const char* kNorth[11] = {"Ashdown", "Brierley", "Calloway", "Dunmore", "Elsworth", "Fairlie",
                                    "Garside", "Hartnell", "Ibbotson", "Jessop",  "Kilbride"};
constexpr const char* kSouth[11] = {"Lathom", "Merriott", "Norbury", "Oakhurst", "Pennick", "Quarrie",
                                    "Rainey", "Selwood",  "Tregear", "Upshall",  "Varley"};

// The limits are cumulative, so each kind's share is the gap to the limit before: a roll of 75 is
// past 70 and below 82, which gives leg before wicket.
int WicketKind(platform::Random& random) {
    const int roll = random.Range(0, 100);
    if (roll < 50) return kCaught;
    if (roll < 70) return kBowled;
    if (roll < 82) return kLegBeforeWicket;
    if (roll < 92) return kRunOut;
    if (roll < 97) return kCaughtBehind;
    return kStumped;
}

} // namespace

// When the match cannot start, the result has the set-up but no events.
ReplayInput SyntheticMatch(int overs, uint64_t seed) {
    ReplayInput input;
    input.setup.overs = overs;
    input.setup.teams = {GeneratedTeam("Northvale", kNorth), GeneratedTeam("Southmere", kSouth)};
    input.setup.seed = seed;
    input.setup.battingFirst = static_cast<int>(seed % 2);
    platform::Random random(seed * 2654435761u + 1);

    MatchReplay replay;
    // Each ball below carries an answer before it is known whether it opens an offer, so unused
    // answers are expected here.
    replay.warnUnusedAnswers = false;
    if (!replay.Start(input.setup)) return input;
    int overKey = -1;
    int lastBowler = -1;
    // The guard bounds the loop should the match never report its end.
    for (int guard = 0; guard < 20000 && !replay.MatchOver(); ++guard) {
        // Joins the innings and the over into one number, so that a new innings also asks for a
        // bowler: innings 1 with 3 overs started gives 100003.
        const int key = CONTROLLER::currentInnings * 100000 + replay.services().ground.oversStarted;
        if (key != overKey) {
            overKey = key;
            int bowler = 6 + random.Range(0, 5);
            // Keeps a bowler from bowling two overs running by taking the next of players 6 to 10:
            // 7 becomes 8, and 10 wraps to 6.
            if (bowler == lastBowler) bowler = bowler == 10 ? 6 : bowler + 1;
            lastBowler = bowler;
            ReplayEvent change;
            change.kind = ReplayEvent::Kind::Bowler;
            change.player = bowler;
            replay.Apply(change);
            input.events.push_back(change);
        }
        ReplayEvent ball;
        DeliveryReport& r = ball.report;
        r.batsmanID = CONTROLLER::StrikerIndex;
        r.bowlerID = CONTROLLER::CurrentBowlerIndex;
        const int roll = random.Range(0, 1000);
        // One roll picks the outcome by cumulative limits in thousandths; 800 lies between 772 and
        // 872 and gives a four. Below 330 the report keeps its defaults.
        if (roll < 330) {
        } else if (roll < 680) {
            r.runsScored = 1;
        } else if (roll < 760) {
            r.runsScored = 2;
        } else if (roll < 772) {
            r.runsScored = 3;
        } else if (roll < 872) {
            r.runsScored = 4;
            r.isBoundary = true;
        } else if (roll < 910) {
            r.runsScored = 6;
            r.isBoundary = true;
        } else if (roll < 945) {
            r.isWicket = 1;
            r.wicketType = WicketKind(random);
            r.batsmanOut = CONTROLLER::StrikerIndex;
            r.catcherID = random.Range(0, 11);
            // A run out replaces the catcher drawn above, may remove the non-striker instead, and
            // may come with a completed run.
            if (r.wicketType == kRunOut) {
                if (random.Range(0, 3) == 0) r.batsmanOut = CONTROLLER::NonStrikerIndex;
                r.catcherID = random.Range(0, 2);
                r.runsScored = random.Range(0, 2);
            }
            if (r.wicketType == kCaught) ball.facts.strikerZ = random.Range(-3.0f, 3.0f);
        } else if (roll < 970) {
            r.validBall = 0;
            r.canCountBall = 0;
            r.extraRun = random.Range(0, 10) == 0 ? 5 : 1;
            ball.facts.wide = true;
        } else if (roll < 985) {
            r.validBall = 0;
            r.extraRun = 1;
            r.runsScored = random.Range(0, 3) * 2;
            r.isBoundary = r.runsScored == 4;
            ball.facts.noBall = true;
        } else {
            r.extraRun = random.Range(0, 4) == 0 ? 4 : 1;
            if (r.extraRun == 4) ball.facts.keeperStatus = "catchMissed";
        }
        ball.rebowl = random.Range(0, 4) == 0 ? RebowlAnswer::Accept : RebowlAnswer::Decline;
        // Taken before the ball is applied, so that a higher count afterwards shows that this ball
        // opened an offer.
        const int offersBefore = replay.services().presentation.offersShown;
        if (!replay.Apply(ball)) break;
        // Only a delivery that opened an offer carries an answer in the record.
        if (replay.services().presentation.offersShown == offersBefore) ball.rebowl = RebowlAnswer::None;
        input.events.push_back(std::move(ball));
    }
    return input;
}

} // namespace cricket
