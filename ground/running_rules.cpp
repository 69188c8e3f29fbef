/*
 * Answers the questions raised by running and stumpings: how fast the batsmen go, whether another
 * run is on, who is out and how the ball is reported. Some results feed others: TrackThrowDistance
 * yields the mark ThrowTaken reads, and one stroke table drives both the type 1 stumping check and
 * the return frame. RunTimingRecord alone keeps state, with one attempt counter shared by its
 * runs, so the order of Record, ResetCount and Clear matters there.
 */
#include "ground/running_rules.h"

#include "core/game_model.h"
#include "core/records/play_mode.h"
#include "ground/ground_random.h"
#include "platform/log.h"
#include "platform/math.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace cricket::running {
namespace {

constexpr const char* kTag = "running";

bool StrictlyBetweenCreases(float z) {
    return z > -kCreaseEdge && z < kCreaseEdge;
}

bool OneOf(std::string_view value, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

struct WindowRow {
    std::string_view stroke;
    StumpingWindow window;
};
// Frames of each stroke clip in which the batsman has left his ground, and where he turns back.
constexpr WindowRow kStumpingWindows[] = {
    {"bt6CoverDrive", {22, 87, 71}}, {"bt6LegGlance", {16, 83, 61}},     {"bt6OffDrive", {16, 67, 61}},
    {"bt6OnDrive", {14, 115, 91}},   {"bt6StraightDrive", {17, 81, 65}}, {"loftLegSide", {3, 99, 71}},
    {"loftOffSide", {3, 136, 111}},  {"loftStraight", {1, 188, 115}},    {"frontFootOffDrive", {20, 64, 61}},
};

constexpr float kFrameSeconds = 0.04f;

} // namespace

float RunSpeed(bool userSideBats, float agilityFactor, float base) {
    return base * (1.0f + (userSideBats ? 1.0f : 0.0f) * agilityFactor);
}

// At speed 6.5 a frame of 0.1 s gives 6.045. The floor of 0 matters for a dt above about 1.43 s,
// where the factor goes negative.
float HaltingSpeed(float speed, float dt) {
    return std::max(0.0f, speed * (100.0f - 70.0f * dt) / 100.0f);
}

bool InsideCancelWindow(int runsCompleted, float facedBatsmanZ) {
    if (runsCompleted % 2 == 0) return facedBatsmanZ >= 0.0f && facedBatsmanZ <= kCancelWindowEdge;
    return facedBatsmanZ >= -kCancelWindowEdge && facedBatsmanZ <= 0.0f;
}

float ComputerRunJudgement(float usual, platform::Random& random) {
    return std::max(usual * 0.5f, DrawNormal(random, usual, usual * 0.3f, "run judgement"));
}

bool IsChase(int currentInnings, int playMode) {
    if (playMode == PlayMode::kSuperChase) return true;
    if (playMode == PlayMode::kTestMatch) return currentInnings == 3;
    return currentInnings == 1;
}

bool TimeForAnotherRun(double hitAt, float pickupDistance, float wanted, float fielderSpeed, double now,
                       bool another) {
    // Keeps both divisions below finite for a fielder with no speed.
    const float speed = std::max(fielderSpeed, 0.1f);
    // Hit at 10 with a distance of 42 and speed 7, the ball is back at 16. At 12 that leaves 4,
    // more than 3, so another run is on.
    const double backAt = hitAt + pickupDistance / speed;
    return backAt - now > (another ? kAnotherRunSeconds : wanted / speed - kComputerRunWait);
}

// Adding 360 before fmod lifts atan2's negative half, so straight towards -z comes out as 270, not
// -90.
float RunningAngle(float fromX, float fromZ, float toX, float toZ) {
    const float degrees = std::atan2(toZ - fromZ, toX - fromX) * platform::kRadToDeg;
    return std::fmod(degrees + 360.0f, 360.0f);
}

bool isBatsmanRunOut(float batTipZ, float leftLegZ, float rightLegZ) {
    return StrictlyBetweenCreases(batTipZ) && StrictlyBetweenCreases(leftLegZ) &&
           StrictlyBetweenCreases(rightLegZ);
}

int runOutScenario(RunOutEnd end, float facedBatsmanZ, int strikerIndex, int nonStrikerIndex) {
    const bool keeperHalf = facedBatsmanZ >= 0.0f;
    if (end == RunOutEnd::Keeper) return keeperHalf ? strikerIndex : nonStrikerIndex;
    return keeperHalf ? nonStrikerIndex : strikerIndex;
}

// The range reaches past the crease at 8.73, so a bat just grounded, say at 8.8, is a tight call
// too.
bool IsTightRunoutCall(float batTipZ) {
    const float z = std::fabs(batTipZ);
    return z > 7.5f && z < 9.0f;
}

bool IsVeryTightRunoutCall(float batTipZ) {
    const float z = std::fabs(batTipZ);
    return z > 8.4f && z < 9.0f;
}

bool GoesToThirdUmpire(RunOutEnd end, bool tightCall, bool overStepBall, bool freeHitDelivery, int playMode) {
    return end == RunOutEnd::Bowler && tightCall && !overStepBall && !freeHitDelivery &&
           playMode != PlayMode::kTwoPlayer;
}

DeliveryReport RunReport(const RunReportFacts& facts) {
    DeliveryReport r;
    r.batsmanID = facts.striker;
    r.bowlerID = facts.bowler;
    r.runsScored = facts.runs;
    // Wide is tested first, so a ball flagged as both wide and no-ball is reported as a wide. With
    // 2 runs a wide gives extraRun 3 and runsScored 0, a no-ball extraRun 1 and runsScored 2.
    if (facts.wide) {
        // Runs off a wide are extras with the penalty; no ball faced.
        r.validBall = 0;
        r.canCountBall = 0;
        r.runsScored = 0;
        r.extraRun = 1 + facts.runs;
    } else if (facts.noBall) {
        r.validBall = 0;
        r.extraRun = 1;
    }
    if (facts.runOut) {
        r.isWicket = 1;
        r.wicketType = 4;
        r.catcherID = facts.end == RunOutEnd::Bowler ? 1 : 0;
        r.batsmanOut = facts.batsmanOut;
    }
    return r;
}

ThrowReceiver ChooseReceiver(float keeperDistance, float fielder10Distance, bool bowlerWaitingForBall) {
    if (!bowlerWaitingForBall || keeperDistance <= fielder10Distance) return ThrowReceiver::WicketKeeper;
    return ThrowReceiver::Fielder10;
}

std::string_view ReceiverName(ThrowReceiver receiver) {
    return receiver == ThrowReceiver::Fielder10 ? "Fielder10" : "WicketKeeper";
}

bool ThrowTaken(float distance, float trackedDistance) {
    return distance <= 0.5f || trackedDistance < 0.0f;
}

// Once -1 it stays -1, and an equal distance also ends it: with 6 tracked, distances 4 and 4 give
// 4, then -1, and ThrowTaken is true. Tracking must start above the first distance, or it ends at
// once.
float TrackThrowDistance(float distance, float trackedDistance) {
    if (trackedDistance < 0.0f) return -1.0f;
    return distance >= trackedDistance ? -1.0f : distance;
}

int RunOutDecisionFrame(RunOutEnd end) {
    return end == RunOutEnd::Bowler ? 9 : 8;
}

StumpingWindow StumpingWindowFor(std::string_view stroke) {
    for (const WindowRow& row : kStumpingWindows)
        if (row.stroke == stroke) return row.window;
    return {};
}

bool IsStumpOut(std::string_view stroke, float strokeClipSeconds) {
    const StumpingWindow w = StumpingWindowFor(stroke);
    // A stroke outside the table has a window of 0 to 0, which without this test would count as
    // out at clip time 0.
    if (w.end <= 0) return false;
    return strokeClipSeconds >= static_cast<float>(w.start) * kFrameSeconds &&
           strokeClipSeconds <= static_cast<float>(w.end) * kFrameSeconds;
}

float GetBatsmanReturnFrameTimeToCrease(std::string_view stroke) {
    return static_cast<float>(StumpingWindowFor(stroke).returnFrame) * kFrameSeconds;
}

bool IsStumpOut2(int returnClipFrames, const StumpingBody& body) {
    // The bat counts only from frame 9; before that the legs and heels decide alone, and one of
    // them beyond 8.7 saves him.
    if (returnClipFrames >= 9 && std::fabs(body.batTipZ) >= kStumpingLine) return false;
    return body.leftLegZ <= kStumpingLine && body.rightLegZ <= kStumpingLine &&
           body.leftShoeBackZ <= kStumpingLine && body.rightShoeBackZ <= kStumpingLine;
}

bool CanAttemptStumping(const StumpingChance& chance) {
    if (chance.bowlerType != "spin" || chance.edgeCatch || chance.freeHit) return false;
    if (OneOf(chance.keeperTakeClip, {"extremeLeftJump", "extremeRightJump2"})) return false;
    return OneOf(chance.batsmanStroke, {"bt6CoverDrive", "bt6LegGlance", "bt6OnDrive", "loftLegSide",
                                        "loftOffSide", "loftStraight", "frontFootOffDrive"});
}

int StumpingReturnType(std::string_view stroke, float batsmanX, float batsmanZ, bool leftHanded) {
    if (OneOf(stroke, {"bt6CoverDrive", "bt6LegGlance"})) return 1;
    // Mirrors x for a left-hander: x of -0.3 becomes 0.3, inside the range for type 2 when z is
    // above 7.5.
    const float side = leftHanded ? -batsmanX : batsmanX;
    return batsmanZ > 7.5f && side >= 0.1f && side <= 0.6f ? 2 : 1;
}

// The attempt index is count_, shared by all runs: without a ResetCount between them, a first
// value for run 0 goes to [0][0] and the next, for run 1, to [1][1]. A refused value changes
// neither table nor counter.
bool RunTimingRecord::Record(int run, float value) {
    if (run < 0 || run >= kSize || count_ >= kSize) {
        platform::LogWarning(kTag, "a run timing past the record (run ", run, ", attempt ", count_,
                             ") is not kept");
        return false;
    }
    values_[static_cast<size_t>(run)][static_cast<size_t>(count_)] = value;
    ++count_;
    return true;
}

// Not limited by count_, since values stay readable after ResetCount.
float RunTimingRecord::At(int run, int attempt) const {
    if (run < 0 || run >= kSize || attempt < 0 || attempt >= kSize) return -1.0f;
    return values_[static_cast<size_t>(run)][static_cast<size_t>(attempt)];
}

// Fills with -1 because 0 is a possible timing and would read as a recorded one.
void RunTimingRecord::Clear() {
    for (auto& row : values_)
        row.fill(-1.0f);
    count_ = 0;
}

} // namespace cricket::running
