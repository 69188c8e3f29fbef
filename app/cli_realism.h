#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace cricket {

struct GroundRunResult;

// One innings' figures as the realism report counts them.
struct InningsFigures {
    int runs = 0, wickets = 0, legalBalls = 0, extras = 0;
    int dots = 0; // legal balls with nothing scored off them (wicket balls included)
    int fours = 0, sixes = 0;
    int runsRun = 0;      // off the bat by running, not from boundaries
    int caught = 0;       // by a fielder
    int caughtBehind = 0; // by the keeper off an edge
    int runOuts = 0, stumpings = 0, legBefores = 0, bowled = 0;
};

// The figures of both innings of a run on the ground, from its reports; an innings that was not played
// stays empty (legalBalls 0).
std::vector<InningsFigures> CountInningsFigures(const GroundRunResult& run);

// What one figure of the report measures, for both innings.
struct RealismFigure {
    std::string_view name;
    // The figure of one innings; NaN when the innings gives none (a run rate of no balls).
    double (*of)(const InningsFigures&);
    // Rough averages of men's T20 internationals and leagues (public scorecard summaries), first and
    // second innings; what the computer's play is tuned towards.
    double reference[2];
};
const std::vector<RealismFigure>& RealismFigures();

// One kind of dismissal, as the report shares all dismissals out among them.
struct DismissalKind {
    std::string_view name;
    int (*of)(const InningsFigures&); // the innings' dismissals of this kind
    double reference;                 // its rough share of all dismissals in T20 cricket, percent
};
const std::vector<DismissalKind>& DismissalKinds();

// `cricket-cli realism --matches M --overs N --seed S [--difficulty D] [--teams A,B] [--run-distance U]
// [--user-side A] [--json]`: plays M seeded computer-against-computer matches on the ground and prints, per
// innings, the mean and spread of each figure beside the reference, then the share of each kind of
// dismissal. --run-distance tries another distance (units) at which the computer batsman starts a run, for
// tuning. --user-side plays side A of each match (0 bats first, 1 second) through the user's controls, as a
// player would, so that the user's paths are measured too.
int RunRealism(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace cricket
