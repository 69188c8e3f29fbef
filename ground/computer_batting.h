#pragma once

// The computer batsman's choices for one delivery, made once at the ball's release: which of the four
// direction flags to press, whether to loft, and on some balls a bearing that steers the hit into a gap
// between the player's fielders. The stroke machinery then picks and plays the stroke from these flags
// exactly as it does for the player's swipe, so the computer never has strokes the player lacks.
//
// The module is pure: everything it reads comes in through ComputerBattingInput (the controller fills it
// from the ball, the fielders and CONTROLLER at release) and everything it decides goes out through
// ComputerBattingOutput. Every random draw comes from the one generator passed in, in a fixed order:
// the gap decision (test match), the gap pick, the loft draws, the line draws, the variation draws.
//
// Bearings are degrees in the ground plane as the hit's direction uses them: for a right-handed batsman 0
// is square on the leg side, 90 fine behind the batsman, 180 square on the off side, 270 straight back past
// the bowler. An aim of 0 means "no aim"; a real aim along bearing 0 is kept as 360 so the two never mix.
//
// At release the controller does, in effect:
//
//     ComputerBattingInput in;
//     ReadMatchForComputerBatting(in);                 // difficulty, mode, rates, team and striker figures
//     in.ballAtCreaseX = <x of BallSpotAtCreaseLine>;  in.ballSpotLength = ballSpotLength;
//     in.lineOffset = <o>;  in.batsmanHand = currentBatsmanHand;  in.bowlerType = currentBowlerType;
//     in.freeHit = lineFreeHit;  in.fielders = <Fielder1..9>;  in.batsman = <striker>;
//     in.groundCenter = <GroundCenterPoint>;
//     const ComputerBattingOutput out = GetComputerBattingKeyInput(in, random);
//     upArrowKeyDown = out.flags.up; ... powerKeyDown = out.powerKeyDown;
//     CONTROLLER::prevPowerShot = out.powerKeyDown;
//     AIHitInGap = out.AIHitInGap;  AIBallAngle = out.AIBallAngle;
//
// Direction codes are the swipe's: 1 down; 2 down and left; 3 left; 4 up and left; 5 none; 6 up and
// right; 7 right; 8 down and right; 0 none.

#include "core/records/play_mode.h"
#include "platform/math.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Random;
}

namespace cricket {

// Where the decision's integer draws come from: the game's generator in play, a script in tests.
class BattingDraws {
public:
    virtual ~BattingDraws() = default;
    // An integer from min to max - 1 (the game's integer draw).
    virtual int Int(int min, int max) = 0;
};

// The game's generator as a draw source (every draw goes through DrawInt of ground_random.h).
class GeneratorDraws final : public BattingDraws {
public:
    explicit GeneratorDraws(platform::Random& random) : random_(random) {}
    int Int(int min, int max) override;

private:
    platform::Random& random_;
};

// The four direction flags of a stroke, named after the arrow keys.
struct DirectionFlags {
    bool up = false, down = false, left = false, right = false;
    bool operator==(const DirectionFlags&) const = default;
};

inline constexpr int kComputerBattingFielders = 9;
// Fielders nearer the ground's centre than this (ground distance) are in the inner ring and can be aimed
// between.
inline constexpr float kInnerRingRadius = 45.0f;

struct ComputerBattingInput {
    // The ball at release.
    float ballAtCreaseX = 0;           // x where the ball crosses the batting crease
    float ballSpotLength = 16;         // release to pitching point; larger is fuller
    float lineOffset = 0;              // the ball's line from the stance; positive passes on the off side
    std::string batsmanHand = "right"; // the striker on the ground ("right" or "left")
    // CONTROLLER's striker hand, which mirrors the gap aim; when it is neither "left" nor "right" (not yet
    // set for this striker) the hand on the ground is used, so the aim and the line rules never disagree.
    std::string strikerHand = "right";
    std::string bowlerType = "fast"; // "fast", "medium" or "spin"
    bool freeHit = false;
    // The match (CONTROLLER and the batting team's record).
    std::string difficulty = "medium"; // "easy", "medium", "hard"
    int playMode = PlayMode::kQuickMatch;
    int innings = 0;                   // 0-based; 1 is the chase of a limited-overs match
    int totalOvers = 20;
    float reqRunRate = 0;
    bool powerPlay = false;
    int teamBalls = 0;       // legal balls the batting team has faced this innings
    int teamWickets = 0;     // wickets the batting team has lost this innings
    std::string rank = "1";  // the batting team's rank, a numeric text
    float confidence = 0;    // the striker's ConfidenceVal, 0 to 10
    float loftMeterFill = 0; // the striker's LoftMeterFillVal; a test-match loft needs 100
    // The field: the player's fielders 1 to 9 (index 0 is fielder 1), the striker and the ground's centre.
    std::array<platform::Vec3, kComputerBattingFielders> fielders{};
    platform::Vec3 batsman{0.0f, 0.0f, 9.0f};
    platform::Vec3 groundCenter{0.0f};
};

struct ComputerBattingOutput {
    DirectionFlags flags;      // upArrowKeyDown, downArrowKeyDown, leftArrowKeyDown, rightArrowKeyDown
    bool powerKeyDown = false; // loft; the controller also copies it to CONTROLLER::prevPowerShot
    bool AIHitInGap = false;   // the hit goes along AIBallAngle
    float AIBallAngle = 0;     // bearing of the aim; 0 is no aim
    int CheckCount = 0;
    std::vector<int> aiFielderScanArray;           // fielder numbers (1 to 9) inside the inner ring
    std::vector<float> userFielderScanList;        // their bearings from the batsman, ascending
    std::vector<float> userFielderScanListRefined; // the half the ball is played into, with its bounds
    bool varied = false;                           // the random variation changed or re-drew the flags
};

// Fills the match part of `in` (difficulty, mode, innings, overs, rates, power play, the striker's hand, the
// batting team's balls, wickets and rank, the striker's confidence and loft meter) from CONTROLLER and its
// team table. A batting team or striker that is not in the table is logged and leaves those fields as they
// were. The ball's facts, the bowler's kind and the field are the caller's.
void ReadMatchForComputerBatting(ComputerBattingInput& in);

// The whole decision for one ball, at release, while the computer bats.
ComputerBattingOutput GetComputerBattingKeyInput(const ComputerBattingInput& in, platform::Random& random);
ComputerBattingOutput GetComputerBattingKeyInput(const ComputerBattingInput& in, BattingDraws& draws);

// ---- The named steps (each usable alone; the tests walk them one by one)

// 1 on "hard", 2 on "medium", 3 otherwise: gap aiming comes every L-th ball.
int DifficultyLevel(std::string_view difficulty);
// The batting team's rank as a number; a text that is not one is logged and reads as 0.
float ParseRank(std::string_view rank);

// Whether this ball is aimed: every L-th ball of the innings, or in a test match a draw 0..9 at most L.
bool DecideAIHitInGap(const ComputerBattingInput& in, BattingDraws& draws);
// Fielder numbers (1 to 9) whose ground distance from the centre is below the inner ring's radius.
std::vector<int> AiFieldScan(const std::array<platform::Vec3, kComputerBattingFielders>& fielders,
                             const platform::Vec3& groundCenter);
// Bearing of `fielder` seen from `batsman`, in [0, 360).
float FielderBearing(const platform::Vec3& batsman, const platform::Vec3& fielder);
// Bearings of the scanned fielders from the batsman, ascending.
std::vector<float> ScanForUserFielders(const platform::Vec3& batsman,
                                       const std::array<platform::Vec3, kComputerBattingFielders>& fielders,
                                       const std::vector<int>& scanned);
// The half of the field the ball is played into, bounded: off the ball's side (x < 0) 110, the bearings
// from 110 to 270, 270; else 270, the bearings above 270, those up to 70 as a + 360, 430. Ascending.
std::vector<float> CheckShotRegion(float ballAtCreaseX, const std::vector<float>& bearings);
// The middle of a randomly chosen gap of the refined list, mirrored for a left-handed striker. A list of
// fewer than two bearings has no gap: 0 (no aim) and no draw.
float MakeAIHitInGap(const std::vector<float>& refined, std::string_view strikerHand, BattingDraws& draws);
// Test match: the bearing of a randomly chosen ring fielder, mirrored for a left-handed striker. With no
// fielder in the ring there is nobody to aim at: 0 (no aim) and no draw.
float MakeAIHitToFielder(const std::vector<float>& bearings, std::string_view strikerHand,
                         BattingDraws& draws);
// A bearing seen by a left-handed batsman: (180 - angle + 360) mod 360, with 0 kept as 360.
float MirrorForLeftHand(float angle);
// The direction code of an aim bearing (0 for a value outside every band).
int DetermineAIShot(float AIBallAngle);
// The flags of a direction code (none for 5, 0 or an unknown code).
DirectionFlags AIShotSelected(int code);

// The loft model's probability figure P: a loft comes when a draw 0..9 is at most P. Draws k (0 or 1).
// Zero or negative total overs are logged and leave out the terms divided by them.
float LoftProbability(const ComputerBattingInput& in, BattingDraws& draws);
// Whether the computer lofts this ball: always on a free hit (no draws), else the model above and in a test
// match a full loft meter.
bool DecideLoft(const ComputerBattingInput& in, BattingDraws& draws);

// The flags from the ball's line and length, for each hand.
DirectionFlags LineFlagsRightHand(const ComputerBattingInput& in, BattingDraws& draws);
DirectionFlags LineFlagsLeftHand(const ComputerBattingInput& in, BattingDraws& draws);
// By the batsman's hand (anything but "left" plays as a right-hander).
DirectionFlags LineBasedFlags(const ComputerBattingInput& in, BattingDraws& draws);

// Whether the flags are varied: a draw 0..9 below 5 (6 on "hard"), only on a ball that is not aimed and not
// in a test match (otherwise no draw).
bool ShouldVaryFlags(const ComputerBattingInput& in, bool aimed, BattingDraws& draws);
// The variation steps: a short walk that may turn, add or drop flags, each step with a fresh draw 0..9.
// `lineOffset` opens the off-side choices (above 0.35).
DirectionFlags VaryShotFlags(DirectionFlags flags, float lineOffset, BattingDraws& draws);

// ---- The player's upgrades

struct UpgradeFactors {
    float powerFactor = 0, controlFactor = 0, agilityFactor = 0;
};
// Each purchased grade times 0.02 (a negative grade from a damaged store is logged and reads as 0).
UpgradeFactors EnhancedModeFactors(int powerGrade, int controlGrade, int agilityGrade);
// Every factor at 0.2.
UpgradeFactors MaxPowerUpFactors();

} // namespace cricket
