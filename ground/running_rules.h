#pragma once

// The rules of running between the wickets, run-outs and stumpings, as pure functions of plain values, so
// each can be checked against its table without a scene. The ground controller's per-frame running
// (ground_running.cpp) and the keeper (ground_keeper.cpp) read the bodies and clips and call these.
//
// Frame: z along the pitch towards the striker; popping creases at z = +-8.73. The batsman who faced the
// ball starts at the striker's end (+z); on an even number of completed runs he runs towards -z, on an odd
// number back towards +z.

#include <array>
#include <string_view>

namespace platform {
class Random;
}

namespace cricket {

struct DeliveryReport;

namespace running {

inline constexpr float kCreaseEdge = 8.73f;
// The batsman who faced the ball may call a run off until he is this far along the pitch from his end.
inline constexpr float kCancelWindowEdge = 8.8f;
// Where a stumped batsman's feet and bat must be grounded behind.
inline constexpr float kStumpingLine = 8.7f;
// The batsman who faced the ball completes a run back to his own end here (he grounds the bat early).
inline constexpr float kFacedBatsmanReachLine = 7.28f;
// Running speed of both batsmen, units per second, before the player's agility; a replay runs its last
// recorded run a little faster, or slower when it ended in a run-out, so the same call lands the same way.
inline constexpr float kRunSpeed = 6.5f;
inline constexpr float kReplayRunSpeed = 6.7f;
inline constexpr float kReplayRunOutSpeed = 6.3f;
// A halting batsman stops below this speed.
inline constexpr float kHaltSpeed = 3.0f;
// The most runs the batsmen run on one ball: grounding the fourth disables running.
inline constexpr int kMostRunsOnOneBall = 4;

// ---- Running

// Both batsmen's speed for a run: 6.5 x (1 + u x agility), u = 1 when the player's side bats.
float RunSpeed(bool userSideBats, float agilityFactor, float base = kRunSpeed);
// One frame of a halting batsman: the speed falls by 70 % of itself per second of frame time.
float HaltingSpeed(float speed, float dt);
// The run may still be called off: the batsman who faced the ball is in the first half of the run (even
// count 0 <= z <= 8.8, odd count -8.8 <= z <= 0).
bool InsideCancelWindow(int runsCompleted, float facedBatsmanZ);
// Whether the batting side is chasing a target: the second innings of a limited-overs match, every innings
// of a Super Chase level (mode 5), the fourth innings of a test match (mode 7).
bool IsChase(int currentInnings, int playMode);
// The pick-up distance the computer batsman wants for a run on this ball: his usual one, judged afresh each
// ball (a spread of three tenths of it, never below half of it), so that now and then a single is pushed too far.
float ComputerRunJudgement(float usual, platform::Random& random);
// Heading in degrees, 0 to 360, from (fromX, fromZ) towards (toX, toZ): a running body moves by (cos, sin)
// of it in (x, z), as the ball does along its track.
float RunningAngle(float fromX, float fromZ, float toX, float toZ);

// The computer batsman waits this long after his stroke before he judges a run.
inline constexpr double kComputerRunWait = 1.0;
// Once running, the computer turns for another run only with this long left before the ball can be back: a
// run takes about three seconds, turn included.
inline constexpr double kAnotherRunSeconds = 3.0;
// The pick-up distance is how far a fielder runs while the fielding side gets the ball back to the stumps
// (see SetActiveFielders), so over the fielders' speed it is the moment, counted from the hit, the ball is
// back. The first run wants what is left of that time to exceed the pick-up distance the computer asks for,
// less the second it waits after its stroke (judged a second after the hit, this is the plain comparison of
// the distances); another run, with the batsmen already going, wants the time a run takes.
bool TimeForAnotherRun(double hitAt, float pickupDistance, float wanted, float fielderSpeed, double now,
                       bool another);

// ---- Run-outs

// The ends a throw is taken at.
enum class RunOutEnd {
    Keeper, // "w": the striker's end, where the keeper stands
    Bowler  // "b": the non-striker's end, where the bowler waits
};
// The batsmen are out of their ground: the bat tip and both leg points of the batsman who faced the ball
// lie strictly between the creases. Both run at the same speed on mirrored lines, so he stands for both.
bool isBatsmanRunOut(float batTipZ, float leftLegZ, float rightLegZ);
// Who is given out at `end` with the batsman who faced the ball at `facedBatsmanZ`: at the keeper's end
// the striker when he is in the keeper's half (z >= 0), else the non-striker; at the bowler's end the
// non-striker when the striker is in the keeper's half, else the striker.
int runOutScenario(RunOutEnd end, float facedBatsmanZ, int strikerIndex, int nonStrikerIndex);
// A run-out close enough to be judged on the replay: 7.5 < |z of the bat tip| < 9.0.
bool IsTightRunoutCall(float batTipZ);
// Closer still (8.4 < |z| < 9.0): the review shows it frame by frame.
bool IsVeryTightRunoutCall(float batTipZ);
// A bowler's-end tight call goes to the third umpire, except after an over-step, on a free hit or in a
// two-player match (mode 6).
bool GoesToThirdUmpire(RunOutEnd end, bool tightCall, bool overStepBall, bool freeHitDelivery, int playMode);

// The facts a dead ball after running is reported from.
struct RunReportFacts {
    int runs = 0;        // runs completed on the ball
    bool wide = false;   // the delivery was a wide: the runs are extras
    bool noBall = false; // over-stepped: not a legal ball, one penalty run
    bool runOut = false; // a batsman was run out
    RunOutEnd end = RunOutEnd::Keeper;
    int striker = 0, bowler = 0, batsmanOut = 0;
};
// The report of a run-out attempt or a collected throw (UpdateCurrentBall's eleven values). catcherID
// carries the end of a run-out: 0 the striker's end, 1 the non-striker's end. A run-out off a no-ball is
// reported as a no-ball at either end, and one off a wide as a wide.
DeliveryReport RunReport(const RunReportFacts& facts);

// ---- The throw's receiver

enum class ThrowReceiver { WicketKeeper, Fielder10 };
// The keeper, unless the bowler is waiting at his stumps and is the nearer of the two.
ThrowReceiver ChooseReceiver(float keeperDistance, float fielder10Distance, bool bowlerWaitingForBall);
// "WicketKeeper" or "Fielder10", as the replay keeps it.
std::string_view ReceiverName(ThrowReceiver receiver);
// The receiver takes the ball: within 0.5 of him, or once it has stopped coming closer.
bool ThrowTaken(float distance, float trackedDistance);
// The collection tracker: -1 once the ball no longer comes closer, else the new distance.
float TrackThrowDistance(float distance, float trackedDistance);
// Frames of the receiver's clip at which a run-out is decided: 9 at the bowler's end, 8 at the keeper's.
int RunOutDecisionFrame(RunOutEnd end);

// ---- Stumpings

struct StumpingWindow {
    int start = 0, end = 0; // frames of the stroke clip in which the batsman is out of his ground
    int returnFrame = 0;    // frame his stroke clip is wound to as he turns back
};
// The out window and return frame of a stroke; 0 to 0 for strokes that never leave the crease.
StumpingWindow StumpingWindowFor(std::string_view stroke);
// Type 1 way back: out when the stroke clip's time lies inside the stroke's window.
bool IsStumpOut(std::string_view stroke, float strokeClipSeconds);
// Seconds into the stroke clip where the batsman turns back.
float GetBatsmanReturnFrameTimeToCrease(std::string_view stroke);

struct StumpingBody {
    float batTipZ = 0, leftLegZ = 0, rightLegZ = 0, leftShoeBackZ = 0, rightShoeBackZ = 0;
};
// Type 2 way back ("ReturnToCrease2"): not out once that clip has run 9 frames with the bat grounded
// behind the line (|z| >= 8.7); otherwise out when both legs and both heels are short of it (z <= 8.7).
bool IsStumpOut2(int returnClipFrames, const StumpingBody& body);

struct StumpingChance {
    std::string_view bowlerType; // "spin" is the only kind stood up to
    bool edgeCatch = false;
    bool freeHit = false;            // the delivery is a free hit
    std::string_view keeperTakeClip; // the keeper's take
    std::string_view batsmanStroke;  // the stroke the batsman missed with
};
// The keeper tries a stumping: a spinner's ball the batsman missed with an attacking stroke, not an edge,
// not a free hit, and not taken at full stretch.
bool CanAttemptStumping(const StumpingChance& chance);
// How the batsman gets back: 2 ("ReturnToCrease2") for strokes other than the cover drive and leg glance
// when he stands more than 7.5 along the pitch and 0.1 to 0.6 to his bat side of the stumps; else 1 (his
// stroke clip wound to its return frame).
int StumpingReturnType(std::string_view stroke, float batsmanX, float batsmanZ, bool leftHanded);

// ---- Recordings of run and cancel timings

// The times (seconds after contact) at which runs were started or called off on one ball, by run number
// and attempt, for the replay. Bounded to 10 x 10: a value past the bounds is refused with a log line, so
// any number of run and cancel calls is safe.
class RunTimingRecord {
public:
    static constexpr int kSize = 10;
    RunTimingRecord() { Clear(); }
    // Stores `value` at [run][next attempt of that record]; false when run or the attempt is out of range.
    bool Record(int run, float value);
    // The value at [run][attempt]; negative when none was recorded there.
    float At(int run, int attempt) const;
    // Attempts recorded so far (the counter the replay walks with).
    int count() const { return count_; }
    // Restarts the attempt counter (a run was completed); the values stay for the replay.
    void ResetCount() { count_ = 0; }
    // Forgets everything (the next delivery).
    void Clear();

private:
    std::array<std::array<float, kSize>, kSize> values_{};
    int count_ = 0;
};

} // namespace running
} // namespace cricket
