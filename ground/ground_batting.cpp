// The striker on the ground: the swipe and keys, the stroke's trigger and choice, its start so that the
// contact frame meets the ball, the timing meter, and the hit set at bat contact. The rules themselves are
// pure (shot_table.h, batting_timing.h); this file feeds them from the scene and the match.
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "ground/batting_timing.h"
#include "ground/computer_batting.h"
#include "ground/ground_controller.h"
#include "ground/ground_random.h"
#include "ground/ground_scene.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>

namespace cricket {
namespace {

constexpr const char* kTag = "ground";
// Local x of the bat's grip below the batsman's root at the stroke's contact pose (the clips hold it there).
constexpr float kContactGripX = -0.25f;
constexpr float kContactGripZ = -0.45f;
// Height of the bat volume's centre at the contact pose, for the reach that meets the ball's height.
constexpr float kContactVolumeCentreY = 0.47f;
// The batsman steps across at most this far from his guard to meet the line.
constexpr float kLongestStepAcross = 1.2f;
constexpr float kDefensiveVolume = 0.6f;
// A finger still on the glass when the ball is this far down the pitch is read as the swipe then: the
// player is late and still dragging, and waiting for the finger to lift would let the stroke window pass.
// A swipe that ended earlier keeps its own moment.
constexpr float kHeldTouchReadZ = 2.5f;

bool TestMatch() {
    return CONTROLLER::PlayModeSelected == PlayMode::kTestMatch;
}

const PlayerInfo* Striker() {
    const int team = CONTROLLER::BattingTeamIndex;
    const auto& teams = CONTROLLER::TeamList;
    if (team < 0 || team >= static_cast<int>(teams.size())) return nullptr;
    const auto& players = teams[static_cast<size_t>(team)].PlayerList;
    const int i = CONTROLLER::StrikerIndex;
    if (i < 0 || i >= static_cast<int>(players.size())) return nullptr;
    return &players[static_cast<size_t>(i)];
}

} // namespace

int GroundController::LoadStrokeClips() {
    platform::ClipLibrary& library = platform::Animations().clips();
    int loaded = 0;
    for (std::string_view stroke : StrokeNames()) {
        const std::string clipName = StrokeClipName(stroke);
        if (library.Contains(clipName)) {
            ++loaded;
            continue;
        }
        const std::shared_ptr<const platform::AnimationClip> clip = library.Get("Ground/" + clipName);
        if (!clip) {
            platform::LogWarning(kTag, "stroke clip \"", clipName, "\" is missing from Animations/Ground");
            continue;
        }
        platform::AnimationClip copy = *clip;
        copy.name = clipName;
        library.Register(std::move(copy));
        ++loaded;
    }
    return loaded;
}

float GroundController::GetBattingAbility() const {
    const int team = CONTROLLER::BattingTeamIndex;
    const auto& teams = CONTROLLER::TeamList;
    const std::string rank = team >= 0 && team < static_cast<int>(teams.size())
                                 ? teams[static_cast<size_t>(team)].rank
                                 : std::string();
    return BattingAbility(CONTROLLER::StrikerIndex, rank);
}

float GroundController::StrikerConfidence() const {
    const PlayerInfo* striker = Striker();
    return striker ? striker->ConfidenceVal : 0.0f;
}

void GroundController::ResetBatting() {
    shotPlayed.clear();
    batsmanAnimation.clear();
    upArrowKeyDown = downArrowKeyDown = leftArrowKeyDown = rightArrowKeyDown = false;
    powerKeyDown = powerShot = false;
    touchDeviceShotInput = false;
    canMakeShot = batsmanTriggeredShot = batsmanMadeShot = false;
    squareLegGlance = squareCutDrive = false;
    optimalShotTime = batReachingTimeForOptimalShotLength = optimalShotActivationTime = 0;
    wantedAnimationSpeed = 1;
    battingTimingMeter = 0;
    perfectShot = mistimedShot = false;
    // Both multipliers start each ball at 1, so a grade that leaves one "unchanged" never carries an
    // earlier delivery's value into this one.
    firstBounceMultiplier = horizontalSpeedMultiplier = 1;
    timingText.clear();
    updateBattingTimingMeterNeedle = false;
    shotAngle = 0;
    swipeSector = -1;
    ballTimingFirstBounceDistance = 0;
    finalBallAngle = 0;
    slipShot = edgeCatch = topEdge = ballToFineLeg = false;
    AIHitInGap = false;
    AIBallAngle = 0;
    strokeContactFrame = -1;
    shotExecuted_ = false;
    touchActive_ = pendingSwipe_ = false;
    touchPointer_ = -1;
    pendingStrike_ = strikeRequested_ = strokeMomentTaken_ = false;
    heldMarkAt_ = -1.0;
    ballTrack_.clear();
    batMissesThisBall_ = false;
    strokeLength_ = strokeFrame_ = 0;
    if (shotVariables.optimalShotTable.empty()) shotVariables.InitShotVariables();
    const PerfectZone zone = PerfectZoneFor(GetBattingAbility(), CONTROLLER::difficultyMode);
    btmPerfectValue = zone.btmPerfectValue;
    if (objects_.ShotActivationMinLimit)
        shotActivationMinLimit = objects_.ShotActivationMinLimit->Position().z;
    if (objects_.ShotActivationMaxLimit)
        shotActivationMaxLimit = objects_.ShotActivationMaxLimit->Position().z;
    for (platform::GameObject* bat : {objects_.BatCollider, objects_.BatCollider2})
        if (bat) bat->localPosition = platform::Vec3(0.0f);
    PlaceBatsmanForStance();
}

void GroundController::PlaceBatsmanForStance() {
    const bool left = currentBatsmanHand == "left";
    batsmanInitXPos = left ? Marker(objects_.LHBatsmanInitSpot, platform::Vec3(-0.30f, 0, 9.2f)).x : 0.30f;
    if (!objects_.Batsman) return;
    platform::Vec3 p = objects_.Batsman->Position();
    p.x = batsmanInitXPos;
    objects_.Batsman->SetPosition(p);
    if (!batsmanAnimator_) batsmanAnimator_ = objects_.Batsman->GetComponent<platform::Animator>();
    if (batsmanAnimator_ && batsmanAnimator_->IsPlaying()) batsmanAnimator_->Play(kLeaveClip, 1.0f);
}

// ---- Input

void GroundController::GetTheShot(platform::Vec2 start, platform::Vec2 end, bool loftOn) {
    const platform::Vec2 d = end - start;
    // A tap without movement has no direction: the defensive stroke.
    if (d.x == 0.0f && d.y == 0.0f) {
        shotAngle = 0;
        ShotSelected(loftOn, 0);
        return;
    }
    shotAngle = SwipeAngle(d.x, d.y);
    ShotSelected(loftOn, SwipeSector(shotAngle));
}

void GroundController::ShotSelected(bool isPower, int SelectedAngle) {
    powerKeyDown = isPower;
    touchDeviceShotInput = true;
    strokeMomentTaken_ = true;
    swipeSector = SelectedAngle;
    // The needle stops at the swipe. A swipe from the screen was graded at its own moment just before
    // (StopNeedleAt); a direct call keeps the grade of the last frame.
    updateBattingTimingMeterNeedle = false;
    const ShotDirection f = SectorFlags(SelectedAngle, currentBatsmanHand == "left");
    upArrowKeyDown = f.up;
    downArrowKeyDown = f.down;
    leftArrowKeyDown = f.left;
    rightArrowKeyDown = f.right;
}

void GroundController::GetBattingInput() {
    if (UserBats()) {
        if (platform::Engine* engine = platform::Engine::Current()) {
            const platform::Input& in = engine->input();
            const bool left = currentBatsmanHand == "left";
            // The keys give the direction until a swipe or the S key has chosen the stroke.
            if (!touchDeviceShotInput && !strikeRequested_ && !pendingStrike_) {
                upArrowKeyDown = in.GetKey(platform::Key::Up);
                downArrowKeyDown = in.GetKey(platform::Key::Down);
                const bool l = in.GetKey(platform::Key::Left), r = in.GetKey(platform::Key::Right);
                leftArrowKeyDown = left ? r : l;
                rightArrowKeyDown = left ? l : r;
                powerKeyDown = in.GetKey(platform::Key::A);
            }
            ReadStrikeKey(in);
            ReadSwipe(in);
        }
    }
    if (action != 3) return;
    // Past the last point a stroke can start, the ball is on the batsman: the pitching spot and the
    // full-toss marker have done their work and leave the picture.
    if (path.position.z > shotActivationMaxLimit) HideBowlingSpot();
    if (path.position.z > shotActivationMaxLimit && !batsmanTriggeredShot) {
        batsmanTriggeredShot = true;
        shotPlayed.assign(kLeaveStroke);
        batsmanAnimation.assign(kLeaveStroke);
        CanShowCountDown = false;
        return;
    }
    TriggerStroke();
}

void GroundController::TriggerStroke() {
    if (action != 3 || !canMakeShot || batsmanTriggeredShot) return;
    if (UserBats() && !strikeRequested_ && !touchDeviceShotInput) return;
    batsmanTriggeredShot = true;
    if (UserBats()) updateBattingTimingMeterNeedle = false;
    powerShot = powerKeyDown;
    if (UserBats() && !powerKeyDown) powerShot = loftToggle;
    ChooseStrokeNow();
}

void GroundController::ReadStrikeKey(const platform::Input& in) {
    // From the run-up on: the same key skips replays and closes cards between the balls.
    if (action != 2 && action != 3) return;
    if (!in.GetKeyDown(platform::Key::S) || strikeRequested_ || pendingStrike_ || strokeMomentTaken_) return;
    pendingStrike_ = true;
    strikeKeyAt_ = in.KeyTime(platform::Key::S);
}

void GroundController::ReadSwipe(const platform::Input& in) {
    for (const platform::Pointer& p : in.Pointers()) {
        if (p.phase == platform::PointerPhase::Began) {
            // A press on a button of the HUD (the power ring, Run) is not a swipe.
            if (PointerOnControl(p.position)) continue;
            touchActive_ = true;
            touchPointer_ = p.id;
            touchStart_ = touchEnd_ = p.position;
            touchBeganAt_ = p.time;
        } else if (!touchActive_ || p.id != touchPointer_) {
            continue;
        } else if (p.phase == platform::PointerPhase::Ended) {
            touchActive_ = false;
            touchEnd_ = p.position;
            swipeEndedAt_ = p.time;
            pendingSwipe_ = true;
        } else if (p.phase == platform::PointerPhase::Canceled) {
            touchActive_ = false;
        } else {
            touchEnd_ = p.position;
        }
    }
}

float GroundController::BallZAt(double time) const {
    if (ballTrack_.empty()) return path.position.z;
    if (time <= ballTrack_.front().time) return ballTrack_.front().z;
    for (size_t i = 1; i < ballTrack_.size(); ++i) {
        const BallSample& a = ballTrack_[i - 1];
        const BallSample& b = ballTrack_[i];
        if (time > b.time) continue;
        const double span = b.time - a.time;
        const float f = span > 1e-9 ? static_cast<float>((time - a.time) / span) : 1.0f;
        return a.z + (b.z - a.z) * f;
    }
    return ballTrack_.back().z;
}

bool GroundController::LatestBallSample(double& time, float& z, float& speed) const {
    if (ballTrack_.empty()) return false;
    const BallSample& last = ballTrack_.back();
    time = last.time;
    z = last.z;
    speed = 0.0f;
    if (ballTrack_.size() >= 2) {
        const BallSample& before = ballTrack_[ballTrack_.size() - 2];
        const double span = last.time - before.time;
        if (span > 1e-6) speed = static_cast<float>((last.z - before.z) / span);
    }
    return true;
}

void GroundController::StopNeedleAt(double time) {
    strokeMomentTaken_ = true;
    strokeMomentAt_ = time;
    updateBattingTimingMeterNeedle = true;
    const float z = path.position.z;
    path.position.z = BallZAt(time);
    UpdateBattingTimingMeter();
    path.position.z = z;
    updateBattingTimingMeterNeedle = false;
}

void GroundController::TakeStrokeMoments() {
    if (!UserBats() || replayMode || !ballReleased) return;
    const double now = platform::Time().unscaledTime();
    const float z = path.position.z;
    const float before = ballTrack_.empty() ? z : ballTrack_.back().z;
    const double beforeAt = ballTrack_.empty() ? now : ballTrack_.back().time;
    ballTrack_.push_back({now, z});
    if (strokeMomentTaken_ || touchDeviceShotInput || strikeRequested_ || batsmanTriggeredShot) {
        pendingSwipe_ = pendingStrike_ = false;
        return;
    }
    // Screen y grows downwards; a swipe's direction is read with y up.
    const auto readSwipe = [this](double at) {
        StopNeedleAt(at);
        GetTheShot(platform::Vec2(touchStart_.x, -touchStart_.y), platform::Vec2(touchEnd_.x, -touchEnd_.y),
                   loftToggle);
    };
    if (pendingSwipe_) {
        pendingSwipe_ = false;
        // Lifted after the ball passed the mark while the finger was down: read at the mark.
        const bool heldPastTheMark =
            heldMarkAt_ >= 0.0 && touchBeganAt_ <= heldMarkAt_ && swipeEndedAt_ > heldMarkAt_;
        readSwipe(heldPastTheMark ? heldMarkAt_ : swipeEndedAt_);
    } else if (pendingStrike_) {
        pendingStrike_ = false;
        StopNeedleAt(strikeKeyAt_);
        strikeRequested_ = true;
    } else if (heldMarkAt_ >= 0.0 && touchActive_ && touchBeganAt_ <= heldMarkAt_) {
        touchActive_ = false;
        readSwipe(heldMarkAt_);
    } else if (heldMarkAt_ < 0.0 && touchActive_ && before <= kHeldTouchReadZ && z > kHeldTouchReadZ) {
        // The moment the ball passed the mark, between the two frames. The touch is read at the next frame,
        // so that a release the platform delivers a frame late, though it happened before the mark, is
        // still the swipe it was.
        const double at = beforeAt + (now - beforeAt) * static_cast<double>((kHeldTouchReadZ - before) /
                                                                            std::max(z - before, 1e-6f));
        if (touchBeganAt_ <= at) heldMarkAt_ = at;
    }
    TriggerStroke();
}

void GroundController::ChooseStrokeNow() {
    StrokeChoiceInput in;
    in.flags = {upArrowKeyDown, downArrowKeyDown, leftArrowKeyDown, rightArrowKeyDown};
    in.creaseLineX = ballSpotAtCreasePosition.x;
    const float batsmanX = objects_.Batsman ? objects_.Batsman->Position().x : batsmanInitXPos;
    in.lineOffset = LineOffset(currentBatsmanHand, batsmanX, batsmanInitXPos, in.creaseLineX);
    in.spotLength = ballSpotLength;
    in.loft = powerShot;
    in.bowlerType = currentBowlerType;
    StrokeChoice choice = ChooseStroke(in);
    squareLegGlance = choice.squareLegGlance;
    squareCutDrive = choice.squareCutDrive;
    shotPlayed = std::move(choice.stroke);
    // The computer lets a ball well outside its off stump go.
    if (!UserBats() && in.lineOffset < -0.8f) shotPlayed.assign(kLeaveStroke);
    if (hardcoded) shotPlayed = "bt6StraightDrive";
    batsmanAnimation = shotPlayed == kLeaveStroke ? shotPlayed : StrokeClipName(shotPlayed);
    if (shotPlayed == kLeaveStroke) return;
    if (!shotVariables.Lookup(shotPlayed, strokeLength_, strokeFrame_)) {
        platform::LogWarning(kTag, "stroke ", shotPlayed, " has no table entry; the ball is left");
        shotPlayed.assign(kLeaveStroke);
        batsmanAnimation = shotPlayed;
        return;
    }
    const StrokeTiming t = TimeStroke(strokeLength_, strokeFrame_, path.horizontalSpeed);
    optimalShotTime = t.optimalShotTime;
    batReachingTimeForOptimalShotLength = t.batReachingTimeForOptimalShotLength;
    optimalShotActivationTime = t.optimalShotActivationTime;
}

void GroundController::FindBatsmanCanMakeShot() {
    const float z = path.position.z;
    canMakeShot = !batsmanTriggeredShot && z > shotActivationMinLimit && z < shotActivationMaxLimit;
}

// ---- The stroke

// Where the ball would cross the bat's line z, found by flying a copy of its path ahead with the frame step
// (the path maths is pure, so the copy draws nothing and changes nothing).
platform::Vec3 GroundController::BallAtBatLine(float batZ, float turn) const {
    BallPath ahead = path;
    const float dt = std::max(platform::Time().deltaTime(), 0.005f);
    platform::Vec3 meet(ballSpotAtCreasePosition.x, ballSpotHeight, batZ);
    for (int i = 0; i < 400 && ahead.position.z < batZ; ++i) {
        const platform::Vec3 before = ahead.position;
        BowlingBallStep(ahead, turn, dt);
        if (ahead.position.z >= batZ) {
            const float span = ahead.position.z - before.z;
            const float t = span > 1e-5f ? (batZ - before.z) / span : 1.0f;
            meet = before + (ahead.position - before) * t;
        }
    }
    return meet;
}

void GroundController::StepAcrossToTheLine() {
    if (!objects_.Batsman) return;
    const float batZ = objects_.Batsman->Position().z + kContactGripZ;
    const platform::Vec3 meet = BallAtBatLine(batZ, spinValue);
    // The batsman moves across so that his bat comes down on the line he reads ...
    float lineX = meet.x;
    if (readsTheLine) {
        LineReadInput read;
        read.player = UserBats();
        if (read.player) read.timing = PlayerTimingSpread(battingTimingMeter, static_cast<float>(btmPerfectValue));
        read.defensive = IsDefensiveStroke(shotPlayed);
        read.lofted = powerShot;
        read.spotLength = ballSpotLength;
        // The turn still to come (none once the ball has pitched and shown it).
        read.deviation = meet.x - BallAtBatLine(batZ, 0.0f).x;
        read.ability = GetBattingAbility();
        read.difficulty = CONTROLLER::difficultyMode;
        lineX += LineReadError(read, random_);
    }
    platform::Vec3 p = objects_.Batsman->Position();
    p.x = std::clamp(lineX - kContactGripX, batsmanInitXPos - kLongestStepAcross,
                     batsmanInitXPos + kLongestStepAcross);
    objects_.Batsman->SetPosition(p);
    // ... and reaches up or down to the ball's height there.
    const float reach = std::clamp(meet.y - kContactVolumeCentreY, -0.3f, 0.9f);
    for (platform::GameObject* bat : {objects_.BatCollider, objects_.BatCollider2})
        if (bat) bat->localPosition = platform::Vec3(0.0f, reach, 0.0f);
}

void GroundController::ExecuteTheShot() {
    if (action != 3 || shotExecuted_ || !batsmanTriggeredShot) return;
    platform::GameTime& time = platform::Time();
    const bool leave = shotPlayed == kLeaveStroke;
    if (!leave && time.time() < ballReleasedTime + optimalShotActivationTime) return;
    if (time.timeScale == 0.4f) time.timeScale = 1.0f;
    shotExecuted_ = true;
    if (!batsmanAnimator_ && objects_.Batsman)
        batsmanAnimator_ = objects_.Batsman->GetComponent<platform::Animator>();
    if (leave) {
        if (batsmanAnimator_ && batsmanAnimator_->Play(kLeaveClip)) batsmanAnimator_->SetSpeed(2.0f);
        for (platform::GameObject* bat : {objects_.BatCollider, objects_.BatCollider2})
            if (bat)
                if (auto* c = bat->GetComponent<platform::Collider>()) c->SetEnabled(false);
        return;
    }
    const float d = GroundDistance(releasePoint_, path.position);
    wantedAnimationSpeed = WantedAnimationSpeed(strokeFrame_, strokeLength_, d, path.horizontalSpeed);

    batMissesThisBall_ = false;
    if (!UserBats() && computerMissRule && objects_.Batsman) {
        MissRuleInput miss;
        miss.batsmanX = objects_.Batsman->Position().x;
        miss.testMatch = TestMatch();
        // The rule reads the dots the player has bowled. Between two computer sides (the computer plays
        // for the player's side) nobody bowls as the player, so it reads the dots the bowling side has bowled,
        // or the batsmen of those matches would never be beaten by it.
        const int bowling = CONTROLLER::BowlingTeamIndex;
        if (computerBatsForUser)
            miss.counterDot = bowling >= 0 && bowling < static_cast<int>(dotsBowledBy_.size())
                                  ? dotsBowledBy_[static_cast<size_t>(bowling)]
                                  : 0;
        else
            miss.counterDot = Model() ? Model()->CounterDot : 0;
        miss.totalOvers = CONTROLLER::totalOvers;
        batMissesThisBall_ = ComputerMissesStroke(miss, random_);
    }
    StepAcrossToTheLine();
    if (IsDefensiveStroke(shotPlayed) && objects_.BatCollider)
        objects_.BatCollider->localScale = objects_.BatCollider->localScale * kDefensiveVolume;
    for (platform::GameObject* bat : {objects_.BatCollider, objects_.BatCollider2})
        if (bat)
            if (auto* c = bat->GetComponent<platform::Collider>())
                c->SetEnabled(!batMissesThisBall_ && ballStatus == "bowling");
    if (!UserBats()) {
        updateBattingTimingMeterNeedle = true;
        UpdateBattingTimingMeter();
        updateBattingTimingMeterNeedle = false;
    }
    if (batsmanAnimator_ && batsmanAnimator_->Play(batsmanAnimation))
        batsmanAnimator_->SetSpeed(wantedAnimationSpeed);
    batsmanMadeShot = true;
}

void GroundController::UpdateBattingTimingMeter() {
    if (!updateBattingTimingMeterNeedle || replayMode) return;
    battingTimingMeter = MeterValue(path.position.z);
    const TimingGrade g = GradeTiming(battingTimingMeter, static_cast<float>(btmPerfectValue));
    perfectShot = g.perfectShot;
    mistimedShot = g.mistimedShot;
    if (g.firstBounceMultiplier >= 0.0f) firstBounceMultiplier = g.firstBounceMultiplier;
    if (g.horizontalSpeedMultiplier >= 0.0f) horizontalSpeedMultiplier = g.horizontalSpeedMultiplier;
    timingText = g.text;
}

// ---- The computer's decision

void GroundController::ComputerBattingAtRelease() {
    ComputerBattingInput in;
    ReadMatchForComputerBatting(in);
    // The field is where it stands on this unmirrored ground, so the aim is taken as a right-hander would.
    in.strikerHand = "right";
    in.ballAtCreaseX = ballSpotAtCreasePosition.x;
    in.ballSpotLength = ballSpotLength;
    const float batsmanX = objects_.Batsman ? objects_.Batsman->Position().x : batsmanInitXPos;
    in.lineOffset = LineOffset(currentBatsmanHand, batsmanX, batsmanInitXPos, in.ballAtCreaseX);
    in.batsmanHand = currentBatsmanHand;
    in.bowlerType = currentBowlerType;
    in.freeHit = lineFreeHitBall_;
    platform::Scene& scene = gameObject().scene();
    for (int i = 0; i < kComputerBattingFielders; ++i) {
        platform::GameObject* fielder = FindGroundObject(scene, "Fielder" + std::to_string(i + 1));
        // A fielder missing from the scene stands far outside the ring, so it is never aimed between.
        in.fielders[static_cast<size_t>(i)] = fielder ? fielder->Position() : platform::Vec3(0, 0, 1000.0f);
    }
    in.batsman = Marker(objects_.BallTimingOrigin, platform::Vec3(0.0f, 0.0f, 9.0f));
    in.groundCenter = Marker(objects_.GroundCenterPoint, platform::Vec3(0.0f));
    const ComputerBattingOutput out = GetComputerBattingKeyInput(in, random_);
    upArrowKeyDown = out.flags.up;
    downArrowKeyDown = out.flags.down;
    leftArrowKeyDown = out.flags.left;
    rightArrowKeyDown = out.flags.right;
    powerKeyDown = out.powerKeyDown;
    CONTROLLER::prevPowerShot = out.powerKeyDown;
    // An aim of 0 is no aim (nobody in the ring to aim between or at): the stroke's own direction stands.
    AIHitInGap = out.AIHitInGap && out.AIBallAngle != 0.0f;
    AIBallAngle = AIHitInGap ? out.AIBallAngle : 0.0f;
}

void GroundController::BattingAtRelease() {
    releasePoint_ = path.position;
    // The needle starts here: a swipe made before the release is graded as at the release.
    ballTrack_.clear();
    ballTrack_.push_back({platform::Time().unscaledTime(), path.position.z});
    updateBattingTimingMeterNeedle = UserBats();
    if (!UserBats()) ComputerBattingAtRelease();
}

// ---- Contact

bool GroundController::CanProduceEdge() {
    GameModel* model = Model();
    if (!model) return false;
    EdgeAllowanceInput in;
    in.playMode = CONTROLLER::PlayModeSelected;
    in.testMatch = TestMatch();
    const int idx = CONTROLLER::oversSelectedIndex;
    in.oneOverMatch = idx >= 0 && idx < 10 && CONTROLLER::Overs[static_cast<size_t>(idx)] == 1;
    return cricket::CanProduceEdge(in, *model->services().profile, random_);
}

void GroundController::BallTiming() {
    const bool user = UserBats();
    const float u = user ? 1.0f : 0.0f;
    const float c = 1.0f - u * controlFactor;
    const bool defensive = IsDefensiveStroke(shotPlayed);
    strokeContactFrame = batsmanAnimator_ ? batsmanAnimator_->CurrentFrame() : -1;

    float angle = BaseBallAngle(shotPlayed, squareLegGlance, squareCutDrive, c, random_);
    if (user) {
        angle = defensive ? 270.0f + static_cast<float>(DrawInt(random_, -10, 10, "defence direction"))
                          : shotAngle + DrawReal(random_, -10.0f * c, 10.0f * c, "swipe direction");
        if (currentBatsmanHand == "left") angle = MirrorForLeftHander(angle);
    } else if (AIHitInGap && AIBallAngle != 0.0f) {
        // The aim is a bearing of the ground itself, between fielders where they stand.
        angle = defensive ? 270.0f + static_cast<float>(DrawInt(random_, -10, 10, "defence direction"))
                          : AIBallAngle;
    } else if (currentBatsmanHand == "left") {
        // The stroke directions are a right-hander's; the ground is not mirrored for a left-hander, so his
        // strokes are.
        angle = MirrorForLeftHander(angle);
    }
    const StrokeGroup group = GroupOf(shotPlayed);
    slipShot = false;
    if (group == StrokeGroup::SlipProne || group == StrokeGroup::Defensive) {
        if (DrawReal(random_, 0.0f, 100.0f, "slip edge") > (u * controlFactor + 1.0f) * 98.0f) {
            slipShot = true;
            angle = 105.0f;
        }
    }
    ballToFineLeg = angle > 20.0f && angle < 90.0f;

    // The ball came off the top of the bat: a lofted hook, cut or pull met high on the blade.
    const bool topEdgeStroke =
        shotPlayed == "bt6HookShot" || shotPlayed == "bt6SquareCut" || shotPlayed == "pullShot";
    topEdge = powerShot && topEdgeStroke && ballBatMeetingHeight > 1.0f;
    edgeCatch = false;
    if (topEdge) {
        slipShot = false;
        angle = DrawInt(random_, 0, 10, "top edge side") < 4
                    ? static_cast<float>(DrawInt(random_, 50, 80, "top edge"))
                    : static_cast<float>(DrawInt(random_, 95, 125, "top edge"));
    } else if (shotPlayed != "bt6StraightDrive" || replayMode || hardcoded) {
        const int mode = CONTROLLER::PlayModeSelected;
        const bool edgeMode =
            mode != PlayMode::kSuperOver && mode != PlayMode::kSuperChase && mode != PlayMode::kTwoPlayer;
        const bool fair = !(lineFreeHitBall_ || freeHit || isFreeHit) && !IsFullTossBall && !overStepBall &&
                          ballSpotLength <= 14.8f;
        if (hardcoded || (edgeMode && fair && CanProduceEdge())) {
            slipShot = false;
            angle = 95.0f + DrawReal(random_, 0.1f, 0.6f, "keeper edge");
            edgeCatch = true;
            canTakeRun = false;
            ++keeperEdges;
        }
    }

    HitInput hit;
    hit.stroke = shotPlayed;
    hit.ballAngle = angle;
    hit.userBats = user;
    hit.loft = powerShot;
    hit.slipShot = slipShot;
    hit.topEdge = topEdge;
    hit.keeperEdge = edgeCatch;
    hit.meetingHeight = ballBatMeetingHeight;
    hit.powerFactor = powerFactor;
    hit.horizontalSpeedMultiplier = horizontalSpeedMultiplier;
    hit.firstBounceMultiplier = firstBounceMultiplier;
    hit.wantedAnimationSpeed = wantedAnimationSpeed;
    hit.perfectShot = perfectShot;
    hit.mistimedShot = mistimedShot;
    const PlayerInfo* striker = Striker();
    hit.confidence = striker ? striker->ConfidenceVal : 5.0f;
    hit.confidenceFeature = batsmanConfidenceLevel;
    hit.testMatch = TestMatch();
    hit.hard = CONTROLLER::difficultyMode == "hard";
    const HitFlight f = HitFlightFor(hit, random_);

    finalBallAngle = angle;
    path.ballAngle = angle;
    path.horizontalSpeed = f.horizontalSpeed;
    path.ballProjectileHeight = f.ballProjectileHeight;
    path.ballProjectileAngle = f.ballProjectileAngle;
    path.ballProjectileAnglePerSecond = f.ballProjectileAnglePerSecond;
    path.nextPitchDistance = f.firstBounce;
    path.ballNoOfBounce = 0;
    path.swingValue = 0;
    path.applyBallFiction = false;
    path.speedReduceFactor = powerShot ? kLoftedSpeedReduceFactor : DrawSpeedReduceFactor(random_);
    ballTimingFirstBounceDistance = f.firstBounce;
    if (objects_.BallTimingFirstBounce) {
        const platform::Vec3 origin = Marker(objects_.BallTimingOrigin, platform::Vec3(0.0f, 0.0f, 9.0f));
        const float a = angle * platform::kDegToRad;
        objects_.BallTimingFirstBounce->SetPosition(origin + platform::Vec3(std::cos(a), 0.0f, std::sin(a)) *
                                                                 f.firstBounce);
    }
}

} // namespace cricket
