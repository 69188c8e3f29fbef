#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Labels whose text is put together from several localised texts (help pages, run-rate and over-count
// lines). A label whose reference text is one of these numbers shows the whole composite.
namespace cricket {

// The figures of the innings in progress that some composites show.
struct LiveInningsFigures {
    int battingRuns = 0;
    int battingBalls = 0; // legal balls faced by the batting side
    int bowlingBalls = 0; // legal balls of the bowling side's own record
};

// The figures of CONTROLLER's batting and bowling sides (zeros when the team table has no such side).
LiveInningsFigures CurrentInningsFigures();

using TextLookup = std::function<std::string(int index)>;

// True when `index` starts a composite label.
bool IsCompositeLabel(int index);
// The composite text of label `index`, or nothing when it is not a composite.
std::optional<std::string> BuildCompositeText(int index, const TextLookup& text,
                                              const LiveInningsFigures& figures);
// The first number of every composite label, in increasing order.
std::vector<int> CompositeLabels();
// The text numbers the composite of `index` reads (empty for a plain label).
std::vector<int> CompositeParts(int index);

// Overs as "completed.balls" ("12.3"), and runs per completed over with two decimals ("7.25"; "0.00"
// before the first over is complete).
std::string OversForLabel(int balls);
std::string RunRateForLabel(int runs, int balls);

} // namespace cricket
