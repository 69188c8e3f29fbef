#pragma once

#include <optional>
#include <string_view>

namespace platform {
class Engine;
} // namespace platform

namespace cricket {

// A developer's start-up shortcut that sets up one moment of play on the real ground, so that it can be
// looked at (and photographed) without playing until it happens: the window's --stage NAME, the page's
// ?stage=NAME. The quick match starts (app/quick_match.h) and its first delivery is arranged:
//   "catch"   the computer bats for the player's side and its hit is lofted straight at a ring fielder, who
//             catches it; the moment is held while the side celebrates.
//   "review"  the ball is turned onto the striker's pad, the umpire gives it out, the player's side reviews,
//             and the replay runs with its tracking; the moment is held on the tracked path and its rows.
//   "bowling" the player's side bowls first: its meters are stopped for it (the speed two-thirds up, the
//             swing or spin one step out) and the pitching spot put on a good length; the moment is held in
//             the run-up, the spot's ring on the pitch and the meters' readings on the screen.
//   "batting" the player's side bats: a swipe to the covers is made for it as the ball comes on; the moment
//             is held as the timing meter grades it, the grade over the stopped needle.
// Everything after the arrangement is the ground's own play: the fielder's catch, the umpire's signal, the
// review replay. A held moment stops game time for `holdSeconds` of real time, then play goes on.
enum class StageMoment { Catch, Review, Bowling, Batting };

std::optional<StageMoment> ParseStageMoment(std::string_view name);
const char* StageMomentName(StageMoment moment);

// What the stage has reached so far (for the tests and the log); `released` without `reached` means the
// moment did not happen on its delivery and play went on.
struct StageProgress {
    bool arranged = false; // the delivery was arranged
    bool reached = false;  // the moment happened (the catch taken, the tracking shown)
    bool held = false;     // game time is stopped on it
    bool released = false; // the hold is over
};

// Starts the quick match at the menu and stages `moment` on its first delivery. Returns the stage's progress,
// owned by a component of the persistent scene (valid while the engine runs).
const StageProgress* StartStagedMoment(platform::Engine& engine, StageMoment moment,
                                       double holdSeconds = 20.0);

// The start-up options' request (--stage), taken by StartRequestedMoment when the game starts. In the web
// build the page's address (?stage=NAME) is read there as well.
void RequestStagedMoment(StageMoment moment);
void StartRequestedMoment(platform::Engine& engine);

} // namespace cricket
