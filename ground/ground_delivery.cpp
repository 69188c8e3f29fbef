// Delivery set-up and bowling: side of the wicket, speed, swing and spin, the computer's pitching spot, the
// front-foot no-ball and the release.
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "ground/ground_controller.h"
#include "ground/ground_random.h"
#include "ground/ground_scene.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/time.h"

#include <cmath>
#include <cstdlib>

namespace cricket {
// Turns the bowler's and batsman's settings into scene positions, spin and swing values and
// finally the flight path of the ball. StartBowling fixes speed, spin and swing and puts bowler,
// umpires, non-striker and release point in place. The pitching spot is chosen through
// FindNewBowlingSpot, checkForLineNoBall watches the run-up, and ReleaseTheBall feeds the results
// to FindBowlingParameters, which builds the path that isWideBall later reads. The steps share
// member fields and the positions of scene objects, so what one step moves, such as the ball
// origin or the spot, is input for the next. Most scene objects may be absent: moves are then
// skipped and reads fall back to a default position.
void GroundController::SetBowlerSide() {
    CONTROLLER::BowlerSide = bowlerSide;
    const bool leftArm = currentBowlerHand == "left";
    if (objects_.BallOrigin) {
        platform::Vec3 origin = objects_.BallOrigin->Position();
        origin.x = ReleasePointX(bowlerSide == "right", !leftArm);
        objects_.BallOrigin->SetPosition(origin);
    }
    if (objects_.Runner) {
        // The non-striker stands on the other side of the stumps from the bowler.
        platform::Vec3 runner = objects_.Runner->Position();
        // Taking the absolute value first makes repeated calls harmless: an x of -1.2 gives 1.2
        // for the left side and -1.2 for the right, whichever side the runner stood on before.
        const float away = std::fabs(runner.x);
        runner.x = bowlerSide == "left" ? away : -away;
        objects_.Runner->SetPosition(runner);
    }
    PlaceBowlerAtStart();
    // The other umpire stands at square leg, on the side away from the bowler.
    platform::GameObject* square = mainUmpireIndex == 0 ? objects_.SideUmpire : objects_.MainUmpire;
    platform::GameObject* spot =
        bowlerSide == "left" ? objects_.UmpireRightSideSpot : objects_.UmpireLeftSideSpot;
    if (square && spot) square->SetPosition(spot->Position());
}

// Start points are looked up afresh from bowler type, run-up animation, side and arm, so the
// bowler is set to an absolute place and nothing adds up from ball to ball. mainUmpireIndex
// decides which of the two umpire objects stands at the bowler's end.
void GroundController::PlaceBowlerAtStart() {
    const BowlerStartPoints start = BowlerStartPointsFor(currentBowlerType, BowlerAnimNumber,
                                                         bowlerSide == "right", currentBowlerHand != "left");
    if (objects_.Bowler) objects_.Bowler->SetPosition(start.bowler);
    platform::GameObject* umpire = mainUmpireIndex == 0 ? objects_.MainUmpire : objects_.SideUmpire;
    if (umpire) umpire->SetPosition(start.umpire);
}

// Switches the computer's side after two boundaries in a row within the same over. Only bowlerSide
// changes here; the scene follows when SetBowlerSide next runs.
void GroundController::LookToChangeBowlerSideInBetweenTheOver() {
    if (!ComputerBowls()) return;
    const auto& teams = CONTROLLER::TeamList;
    const int batting = CONTROLLER::BattingTeamIndex;
    if (batting < 0 || batting >= static_cast<int>(teams.size())) return;
    const TeamInfo& team = teams[static_cast<size_t>(batting)];
    // Position within the over: 15 balls bowled gives 3, so entries 2 and 1 of ballUpdate are
    // compared. Leaving below 2 keeps both indexes from going negative, and also means that a
    // completed over, which gives 0, never triggers a switch.
    const int ballsInOver = team.currentMatchBalls % 6;
    if (ballsInOver < 2) return;
    const auto boundary = [](const std::string& text) { return text == "4" || text == "6"; };
    if (boundary(team.ballUpdate[static_cast<size_t>(ballsInOver - 1)]) &&
        boundary(team.ballUpdate[static_cast<size_t>(ballsInOver - 2)]))
        bowlerSide = bowlerSide == "left" ? "right" : "left";
}

// Marks the coming ball as an overstep and draws how far over the line the heel lands. Nothing
// moves yet: setLineNoBall applies the distance once the front foot is down. A replay keeps the
// values it already has instead of drawing new ones.
void GroundController::computerCanNowBowlNoBall() {
    if (replayMode) return;
    overStepBall = true;
    bowlerHeelPosForNoBall = DrawReal(random_, 0.25f, 0.29f, "no-ball heel");
}

// Prepares one delivery. For the user, the power and control factors scale the chosen settings;
// for the computer, u is 0 and the settings count as they are.
void GroundController::StartBowling() {
    const bool userBowls = bowlingBy == "user";
    const float u = userBowls ? 1.0f : 0.0f;
    CanShowCountDown = !CONTROLLER::ReplayShowing;
    const int speedLevel = bowlingControls.BowlingSpeed;
    // Spin multiplier: 4 for the computer, more with the user's power. A powerFactor of 0.5 gives
    // 6.
    float m = 4.0f;
    if (userBowls) {
        m = (powerFactor + 1.0f) * 4.0f;
        // Power speeds up only the bowlers who are not spinners; a spinner's power goes into the
        // turn through m instead.
        bowlingSpeed = currentBowlerType == "spin" ? static_cast<float>(speedLevel)
                                                   : (powerFactor + 1.0f) * static_cast<float>(speedLevel);
        if (!autoBowlForUser && BowlingControls::IsOverstepFill(bowlingControls.speedFill) && !replayMode) {
            overStepBall = noBall = true;
            bowlerHeelPosForNoBall = DrawReal(random_, 0.25f, 0.29f, "no-ball heel");
        }
    } else {
        bowlingSpeed = static_cast<float>(speedLevel);
    }
    if (noBall && !replayMode) {
        isFreeHit = true;
        noBall = false;
        freeHit = true;
        freehitscenario();
    }
    if (bowlingSpeed < (u * powerFactor + 1.0f) * 10.0f) noBall = false;

    // With a BowlingAngle of 5 the computer gets 5 * 0.1 * 4 = 2, and a user at powerFactor 0.5
    // gets 3. The absolute value drops the sign of the angle, so the direction comes from
    // currentBowlerSpinType alone.
    spinValue = std::fabs(bowlingControls.BowlingAngle) * 0.1f * m;
    if (currentBowlerSpinType == 1) spinValue = -spinValue;
    swingValue = 0;
    swingingBall = false;
    if (currentBowlerType == "fast" || currentBowlerType == "medium") {
        spinValue = 0;
        // A BowlingSwing of 2 is the neutral middle. A setting of 3 gives 0.75 for the computer
        // and, at a controlFactor of 0.5, 1.125 for the user; settings below 2 swing the other
        // way.
        swingValue = (bowlingControls.BowlingSwing - 2.0f) * 0.75f * (u * controlFactor + 1.0f);
        if (swingValue != 0.0f) {
            swingingBall = true;
            // Pace bowlers have no spin of their own, but a swinging ball gets a spin value of
            // opposite sign and twice the size: a swing of 0.75 gives -1.5.
            spinValue = -2.0f * swingValue;
        }
    }
    if (CONTROLLER::PlayModeSelected == PlayMode::kTwoPlayer) swingValue = spinValue = 0;

    SetBallPosition(ballInitPosition);
    SetBowlerSide();
    currentBallStartTime = platform::Time().time();
    // ReleaseTheBall does nothing until action has reached 2, so this reset blocks a release
    // before the run-up has got that far.
    action = 0;
}

void GroundController::ShowBowlingSpot() {
    if (objects_.BowlingSpot) objects_.BowlingSpot->SetActive(true);
    // The disc comes back after a full toss hid it (a full toss of this ball hides it again).
    if (objects_.BowlingSpotModel) objects_.BowlingSpotModel->SetActive(true);
    if (objects_.BowlingSpotFullToss) objects_.BowlingSpotFullToss->SetActive(false);
}

void GroundController::HideBowlingSpot() {
    if (objects_.BowlingSpot) objects_.BowlingSpot->SetActive(false);
    if (objects_.BowlingSpotFullToss) objects_.BowlingSpotFullToss->SetActive(false);
}

// Picks where the ball will pitch. The computer's choice is also used when the user has automatic
// bowling on; otherwise a random starting spot is set and left for the player to move.
void GroundController::FindNewBowlingSpot() {
    if (!objects_.BowlingSpot) return;
    ShowBowlingSpot();
    platform::Vec3 spot = objects_.BowlingSpot->Position();
    const bool computerSpot = ComputerBowls() || autoBowlForUser;
    if (!computerSpot) {
        // The player's spot is seeded inside his box and moved by his controls.
        const platform::Vec3 lo = Marker(objects_.UserBowlingMinLimit, platform::Vec3(-1.0f, 0.0f, 9.0f));
        const platform::Vec3 hi = Marker(objects_.UserBowlingMaxLimit, platform::Vec3(1.0f, 0.0f, 0.0f));
        spot.x = DrawBetween(random_, lo.x, hi.x);
        // The min marker holds the larger z and the max marker the smaller, hence the swapped
        // order. With the default positions the draw runs from 0 to 9 - 2.75 = 6.25.
        spot.z = DrawBetween(random_, hi.z, lo.z - 2.75f);
        objects_.BowlingSpot->SetPosition(spot);
        userBowlerCanMoveBowlingSpot = true;
        return;
    }
    ComputerSpotInput input;
    const bool left = currentBatsmanHand == "left";
    input.box.max = Marker(left ? objects_.LHBatsmanMaxBowlLimit : objects_.RHBatsmanMaxBowlLimit,
                           platform::Vec3(0.6f, 0.06f, 9.9f));
    input.box.min = Marker(left ? objects_.LHBatsmanMinBowlLimit : objects_.RHBatsmanMinBowlLimit,
                           platform::Vec3(-0.6f, 0.06f, 2.0f));
    input.rightHandedBatsman = !left;
    input.bowlerSideRight = bowlerSide == "right";
    input.spotHeight = spot.y;
    // The chance left over from the last computer spot goes in here and the updated one is stored
    // below, so it carries from one ball to the next.
    input.previousFullTossChance = FullTossChance;
    // The per-over counters of straightened balls live in the profile.
    StraightLineCounters counters = ReadStraightLineCounters();
    const ComputerSpot chosen = ChooseComputerSpot(random_, input, counters);
    WriteStraightLineCounters(counters);
    FullTossChance = chosen.FullTossChance;
    // The spot has to be moved before FullTossFunction is called, because that method reads its
    // position back from the scene object.
    objects_.BowlingSpot->SetPosition(chosen.spot);
    // The full-toss test is made on the spot as it will be bowled (after any straightening).
    if (chosen.IsFullTossBall) FullTossFunction(false);
}

// Counters are kept separately for each play mode by adding the mode number to the key, so mode 3
// uses "bowlerBowlStraight3". Without a model or profile the counters keep their default values.
StraightLineCounters GroundController::ReadStraightLineCounters() {
    StraightLineCounters counters;
    GameModel* model = Model();
    if (MatchProfile* profile = model ? model->services().profile : nullptr) {
        const std::string mode = std::to_string(CONTROLLER::PlayModeSelected);
        counters.bowlerBowlStraight = profile->GetInt("bowlerBowlStraight" + mode, 0);
        counters.stumpBallCount = profile->GetInt("stumpBallCount" + mode, 0);
    }
    return counters;
}

void GroundController::WriteStraightLineCounters(const StraightLineCounters& counters) {
    GameModel* model = Model();
    MatchProfile* profile = model ? model->services().profile : nullptr;
    if (!profile) return;
    const std::string mode = std::to_string(CONTROLLER::PlayModeSelected);
    // Writes only on a change. A missing key reads as 0, so a counter of 0 does not create one.
    if (counters.bowlerBowlStraight != profile->GetInt("bowlerBowlStraight" + mode, 0))
        profile->SetInt("bowlerBowlStraight" + mode, counters.bowlerBowlStraight);
    if (counters.stumpBallCount != profile->GetInt("stumpBallCount" + mode, 0))
        profile->SetInt("stumpBallCount" + mode, counters.stumpBallCount);
}

void GroundController::AvoidWideBall() {
    if (!objects_.BowlingSpot) return;
    StraightLineCounters counters = ReadStraightLineCounters();
    platform::Vec3 spot = objects_.BowlingSpot->Position();
    // The namespace prefix is needed: inside this class the bare name would find the member
    // function rather than the free one.
    cricket::AvoidWideBall(random_, spot, currentBatsmanHand != "left", bowlerSide == "right", counters);
    objects_.BowlingSpot->SetPosition(spot);
    WriteStraightLineCounters(counters);
}

void GroundController::AIBowlToStump() {
    if (objects_.BowlingSpot) objects_.BowlingSpot->SetPosition(kStumpLineSpot);
}

// Works out a ball that reaches the batsman without pitching and swaps the pitching disc for a
// marker at the crease. The result stays in fullToss_, since FindBowlingParameters needs its
// hypotenuse at release. The spin and swing used are those held at the time of the call.
void GroundController::FullTossFunction(bool /*AI*/) {
    IsFullTossBall = true;
    FullTossInput input;
    input.releasePoint = Marker(objects_.BallOrigin, ballInitPosition);
    input.spot = Marker(objects_.BowlingSpot, platform::Vec3(0.0f, 0.06f, 9.9f));
    input.creasePoint = Marker(objects_.Stump1Crease, platform::Vec3(0.0f, 0.0f, creaseEdge));
    input.spinValue = spinValue;
    input.swingValue = swingValue;
    input.ballProjectileHeight = path.ballProjectileHeight;
    input.ballRadius = ballRadius;
    fullToss_ = cricket::FullTossFunction(input);
    FullBallLength = fullToss_.FullBallLength;
    FullTossY = fullToss_.FullTossY;
    FullTossX = fullToss_.FullTossX;
    if (objects_.BowlingSpotFullToss) {
        objects_.BowlingSpotFullToss->SetPosition(fullToss_.creaseMarker);
        objects_.BowlingSpotFullToss->SetActive(true);
    }
    if (objects_.BowlingSpotModel) objects_.BowlingSpotModel->SetActive(false);
}

void GroundController::FreezeTheBowlingSpot() {
    userBowlerCanMoveBowlingSpot = false;
    userBowlingSpotSelected = true;
}

// Runs during a run-up driven by the clip and acts once, at the first frame at or past the
// front-foot frame. Testing for "at or past" matters because a slow update can skip the exact
// frame. isNoBallSet records that this check is done, not that the ball was a no-ball.
void GroundController::checkForLineNoBall() {
    if (!runUpByClip_ || isNoBallSet) return;
    const int frame = static_cast<int>(bowlerAnimator_->Time() * static_cast<float>(animationFPS));
    const int lineFrame = FrontFootFrame(currentBowlerType);
    if (frame >= lineFrame) {
        isNoBallSet = true;
        if (overStepBall) setLineNoBall();
    }
}

// The shift is added to the current positions, so a second call for the same ball would double it;
// both callers guard against that with isNoBallSet.
void GroundController::setLineNoBall() {
    // The front foot lands over the line: bowler and ball come forward by the heel distance.
    const platform::Vec3 forward(0.0f, 0.0f, bowlerHeelPosForNoBall);
    if (objects_.Bowler) objects_.Bowler->SetPosition(objects_.Bowler->Position() + forward);
    if (objects_.BallOrigin) objects_.BallOrigin->SetPosition(objects_.BallOrigin->Position() + forward);
}

void GroundController::ReleaseTheBall() {
    if (action != 2) return;
    if (ballReleased) return;
    if (!isNoBallSet) {
        // A release before the line frame (a short clip): the front foot has landed by now all the same.
        isNoBallSet = true;
        if (overStepBall) setLineNoBall();
    }
    ballReleased = true;
    ballStatus = "bowling";
    // The ball is placed after the no-ball shift, so that an overstepped ball starts from the
    // origin already moved forward.
    SetBallPosition(Marker(objects_.BallOrigin, ballInitPosition));
    FindBowlingParameters();
    ballReleasedTime = platform::Time().time();
    if (objects_.Ball) objects_.Ball->SetActive(true);
    SetContactVolumes(true);
    action = 3;
    BattingAtRelease();
}

// Gathers release point, spot, speed and spin, has the ball's geometry computed and copies the
// results to the fields and marker objects. On a full toss the crease marker is left where it is.
void GroundController::FindBowlingParameters() {
    BowlingParametersInput input;
    input.releasePoint = Marker(objects_.BallOrigin, ballInitPosition);
    input.spot = Marker(objects_.BowlingSpot, platform::Vec3(0.0f, 0.06f, 6.0f));
    input.bowlingSpeed = bowlingSpeed;
    input.spinValue = spinValue;
    input.creaseZ = Marker(objects_.Stump1Crease, platform::Vec3(0.0f, 0.0f, creaseEdge)).z;
    input.stumpZ = Marker(objects_.Stump1, platform::Vec3(0.0f, 0.0f, 10.06f)).z;
    input.fullToss = IsFullTossBall;
    input.fullTossCreaseLineHypotenuse = IsFullTossBall ? fullToss_.creaseLineHypotenuse : 0.0f;
    input.ballProjectileHeight = path.ballProjectileHeight;
    parameters_ = cricket::FindBowlingParameters(input);
    ballSpotLength = parameters_.ballSpotLength;
    ballSpotHeight = parameters_.ballSpotHeight;
    ballHeightAtStump = parameters_.ballHeightAtStump;
    ballSpotAtStumpPosition = parameters_.ballSpotAtStump;
    ballSpotAtCreasePosition = parameters_.ballSpotAtCreaseLine;
    if (objects_.BallSpotAtStump) objects_.BallSpotAtStump->SetPosition(parameters_.ballSpotAtStump);
    if (objects_.BallSpotAtCreaseLine && !IsFullTossBall)
        objects_.BallSpotAtCreaseLine->SetPosition(parameters_.ballSpotAtCreaseLine);
    // The path is replaced last, as its ballProjectileHeight is an input to the calculation above.
    path = ReleasePath(parameters_, input.releasePoint, swingValue);
}

float GroundController::LegSideFootEdge() const {
    const platform::Vec3 zero(0.0f);
    return GetMaxMinPoint(currentBatsmanHand != "left", Marker(objects_.LeftShoeBackEdge, zero),
                          Marker(objects_.RightShoeBackEdge, zero), Marker(objects_.LeftLegEdgePoint, zero));
}

// Judges the ball once, on the first call that finds it beyond the crease; a z equal to the crease
// still waits. The x at that moment is compared with a corridor built from the batsman's position,
// the wide limits and his foot edge. In two-player mode the check is used up without a wide being
// judged.
void GroundController::isWideBall() {
    if (wideBallChecked) return;
    const platform::Vec3 crease = Marker(objects_.Stump1Crease, platform::Vec3(0.0f, 0.0f, creaseEdge));
    if (path.position.z <= crease.z) return;
    wideBallChecked = true;
    if (CONTROLLER::PlayModeSelected == PlayMode::kTwoPlayer) return;
    WideCorridorInput input;
    input.rightHanded = currentBatsmanHand != "left";
    input.batsmanX = Marker(objects_.BatsmanRefPoint, platform::Vec3(0.0f)).x;
    input.creaseMarkerX = crease.x;
    input.rhbMinWideX = Marker(objects_.RHBMinWideLimit, platform::Vec3(-0.89f, 0.0f, 0.0f)).x;
    input.lhbMaxWideX = Marker(objects_.LHBMaxWideLimit, platform::Vec3(0.89f, 0.0f, 0.0f)).x;
    input.legSideFootEdgeX = LegSideFootEdge();
    wideBall = WideCorridorFor(input).IsWide(path.position.x);
}

} // namespace cricket
