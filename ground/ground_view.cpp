#include "ground/ground_view.h"

#include "core/controller/controller.h"
#include "core/records/team_info.h"
#include "ground/ball_tracking.h"
#include "ground/ground_controller.h"
#include "ground/ground_markers.h"
#include "ground/stadium_mesh.h"
#include "ground/team_kit.h"
#include "platform/animation.h"
#include "platform/backend.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"
#include "platform/time.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace cricket {

using platform::GameObject;
using platform::Quat;
using platform::Vec3;

namespace {

constexpr float kGravity = 9.81f;
// The shapes the broadcast view is tuned for: an upright phone and a wide screen.
constexpr float kUprightAspect = 390.0f / 844.0f;
constexpr float kWideAspect = 16.0f / 9.0f;

float Mix(float a, float b, float t) {
    return a + (b - a) * t;
}

Vec3 Mix(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * t;
}

// 0 on an upright phone, 1 on a wide screen, eased between.
float Wideness(float aspect) {
    const float t = std::clamp((aspect - kUprightAspect) / (kWideAspect - kUprightAspect), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// A lens for the wide screen widened so that an upright screen keeps about the same width in view, up to a
// limit where a wider lens would only show more sky and grass.
float FitLens(float wideFieldOfView, float aspect, float widest) {
    const float wide = Wideness(aspect);
    return Mix(std::min(widest, wideFieldOfView * 1.75f), wideFieldOfView, wide);
}

Vec3 Flat(const Vec3& v) {
    return Vec3(v.x, 0.0f, v.z);
}

// The horizontal direction from the ground's centre to `point`, or down the pitch towards the bowler when
// the point is at the centre.
Vec3 OutwardFrom(const Vec3& centre, const Vec3& point) {
    const Vec3 d = Flat(point - centre);
    const float length = glm::length(d);
    return length > 0.5f ? d / length : Vec3(0.0f, 0.0f, -1.0f);
}

Vec3 TurnAboutY(const Vec3& v, float degrees) {
    const float r = degrees * platform::kDegToRad;
    return Vec3(v.x * std::cos(r) + v.z * std::sin(r), v.y, -v.x * std::sin(r) + v.z * std::cos(r));
}

} // namespace

CameraShot BroadcastShot(float aspect, const GroundSceneValues& values) {
    // Wide: high in the stand behind the bowler's stumps with a long lens, as a broadcast's main camera.
    // Upright: the screen is narrow, so the camera comes in over the sight screen and lower, with a wider
    // lens; the pitch then runs up the tall screen and the striker stays large. It looks at a point short of
    // the middle of the pitch, so the bowler's last strides and his delivery stand above the scoreboard
    // strip at the screen's foot, and the striker below the meters at its top.
    const float wide = Wideness(aspect);
    CameraShot shot;
    shot.position =
        Mix(Vec3(0.0f, 10.0f, -values.stumpZ - 19.0f), Vec3(0.0f, 15.0f, -values.stumpZ - 40.0f), wide);
    shot.target = Mix(Vec3(0.0f, 0.3f, values.creaseZ - 6.2f), Vec3(0.0f, 0.0f, values.creaseZ - 4.0f), wide);
    shot.fieldOfView = Mix(26.0f, 24.0f, wide);
    // Wider than the usual wide screen (a phone on its side): the same width of ground, not more, so the
    // striker keeps his size on the small screen.
    if (aspect > kWideAspect)
        shot.fieldOfView =
            2.0f * std::atan(std::tan(shot.fieldOfView * 0.5f * platform::kDegToRad) * kWideAspect / aspect) *
            platform::kRadToDeg;
    return shot;
}

CameraShot FollowBallShot(const Vec3& ball, const GroundSceneValues& values, float aspect) {
    // From the far side of the square, raised, so the ball runs away from the camera into the field.
    const Vec3 out = OutwardFrom(values.groundCentre, ball);
    const float reach = glm::length(Flat(ball - values.groundCentre));
    CameraShot shot;
    shot.position =
        values.groundCentre - out * (16.0f + 0.15f * reach) + Vec3(0.0f, 9.0f + 0.22f * reach, 0.0f);
    shot.target = Mix(values.groundCentre, Vec3(ball.x, std::max(0.0f, ball.y) * 0.6f, ball.z), 0.85f);
    shot.fieldOfView = FitLens(40.0f, aspect, 60.0f);
    return shot;
}

CameraShot BoundaryShot(const Vec3& ball, const GroundSceneValues& values, float aspect) {
    // Inside the rope a little round from where the ball is going, looking out at it with the rope and the
    // boards behind.
    const Vec3 out = OutwardFrom(values.groundCentre, ball);
    const Vec3 side = TurnAboutY(out, 28.0f);
    CameraShot shot;
    shot.position = values.groundCentre + side * (values.groundRadius - 10.0f) + Vec3(0.0f, 6.0f, 0.0f);
    shot.target = Vec3(ball.x, std::max(0.5f, ball.y), ball.z);
    shot.fieldOfView = FitLens(34.0f, aspect, 55.0f);
    return shot;
}

CameraShot UmpireShot(const Vec3& umpire, const GroundSceneValues& values, float aspect) {
    // Over the umpire's shoulder from behind him: his signal and the striker in one picture.
    CameraShot shot;
    shot.position = Vec3(umpire.x + 0.35f, 2.1f, umpire.z - 3.4f);
    shot.target = Vec3(0.0f, 1.1f, values.stumpZ - 1.0f);
    shot.fieldOfView = FitLens(20.0f, aspect, 34.0f);
    return shot;
}

CameraShot ReplayShot(const Vec3& ball, const GroundSceneValues& values, float aspect) {
    // Square of the wicket on the off side, level with the ball along the pitch.
    const float along = std::clamp(ball.z, -values.stumpZ, values.stumpZ + 1.0f);
    CameraShot shot;
    shot.position = Vec3(-26.0f, 3.5f, along);
    shot.target = Vec3(0.0f, 0.8f, along);
    shot.fieldOfView = FitLens(28.0f, aspect, 46.0f);
    return shot;
}

CameraShot TrackingShot(const GroundSceneValues& values, float aspect) {
    CameraShot shot;
    shot.position = Vec3(0.0f, 2.4f, -values.stumpZ - 6.0f);
    shot.target = Vec3(0.0f, 0.45f, values.stumpZ);
    shot.fieldOfView = FitLens(13.0f, aspect, 26.0f);
    return shot;
}

void BuildSpotRingMesh(platform::Mesh& mesh, float height) {
    // Yellow reads against the light pitch only with the dark edge round it; the edge lies a hair lower so
    // the bright parts are always drawn over it.
    const platform::Color edge = platform::Color::Bytes(18, 26, 58);
    const platform::Color bright = platform::Color::Bytes(255, 222, 36);
    const float r = kSpotRingOuterRadius;
    mesh.AddFlatRing(platform::Vec2(r * 0.50f), platform::Vec2(r), height, 0.0f, 2.0f * platform::kPi, 48,
                     edge);
    const float quarter = 0.5f * platform::kPi;
    const float gap = 0.28f;
    for (int q = 0; q < 4; ++q) {
        const float a0 = static_cast<float>(q) * quarter + gap * 0.5f;
        mesh.AddFlatRing(platform::Vec2(r * 0.60f), platform::Vec2(r * 0.88f), height + 0.002f, a0,
                         a0 + quarter - gap, 12, bright);
    }
    mesh.AddFlatRing(platform::Vec2(0.0f), platform::Vec2(r * 0.22f), height, 0.0f, 2.0f * platform::kPi, 20,
                     edge);
    mesh.AddFlatRing(platform::Vec2(0.0f), platform::Vec2(r * 0.14f), height + 0.002f, 0.0f,
                     2.0f * platform::kPi, 20, bright);
}

void StepSpotRing(SpotRingMotion& motion, bool locked, float seconds) {
    constexpr float kSpin = 360.0f;      // degrees per second while the spot may move
    constexpr float kRestSeconds = 0.5f; // from full spin to rest once it is locked
    constexpr float kLockedScale = 0.8f; // the size it shrinks to
    if (seconds <= 0.0f) return;
    if (!locked) {
        motion.spin = kSpin;
        motion.scale = 1.0f;
    } else {
        motion.spin = std::max(0.0f, motion.spin - kSpin / kRestSeconds * seconds);
        motion.scale = std::max(kLockedScale, motion.scale - (1.0f - kLockedScale) / kRestSeconds * seconds);
    }
    motion.angle = std::fmod(motion.angle + motion.spin * seconds, 360.0f);
}

void BuildTrackMesh(platform::Mesh& mesh, const std::vector<Vec3>& flown, float wicketsZ) {
    if (flown.size() < 2) return;
    const platform::Color seen = platform::Color::Bytes(40, 120, 255);
    const platform::Color projected = platform::Color::Bytes(255, 70, 60);
    const auto ribbon = [&mesh](const Vec3& a, const Vec3& b, platform::Color colour) {
        const Vec3 along = b - a;
        if (glm::length(along) < 1e-4f) return;
        constexpr float kHalf = 0.045f;
        Vec3 side = glm::cross(glm::normalize(along), Vec3(0.0f, 1.0f, 0.0f));
        side = glm::length(side) > 1e-4f ? glm::normalize(side) * kHalf : Vec3(kHalf, 0.0f, 0.0f);
        const Vec3 up(0.0f, kHalf, 0.0f);
        mesh.AddQuad(a - side, b - side, b + side, a + side, Vec3(0.0f, 1.0f, 0.0f), colour);
        mesh.AddQuad(a - up, b - up, b + up, a + up, glm::normalize(side), colour);
    };
    for (size_t i = 1; i < flown.size(); ++i)
        ribbon(flown[i - 1], flown[i], seen);
    // The course it was on, carried straight to the stumps' plane.
    const Vec3 last = flown.back();
    const Vec3 heading = flown.back() - flown[flown.size() - 2];
    if (last.z < wicketsZ && heading.z > 1e-4f) {
        const Vec3 end = last + heading * ((wicketsZ - last.z) / heading.z);
        ribbon(last, end, projected);
    }
}

ShotKind ChooseShot(const ViewState& state) {
    if (state.tracking) return ShotKind::Tracking;
    if (state.replay) return ShotKind::Replay;
    if (state.appeal) return ShotKind::Umpire;
    if (state.ballHit && (state.action == 4 || state.action == -1))
        return state.towardsBoundary ? ShotKind::Boundary : ShotKind::FollowBall;
    return ShotKind::Broadcast;
}

CameraShot BlendShots(const CameraShot& from, const CameraShot& to, float realSeconds, float settleSeconds) {
    if (settleSeconds <= 0.0f) return to;
    // The same share of the way each frame whatever the frame rate: settled to 5 % after `settleSeconds`.
    const float k = 1.0f - std::pow(0.05f, std::clamp(realSeconds, 0.0f, 1.0f) / settleSeconds);
    CameraShot shot;
    shot.position = Mix(from.position, to.position, k);
    shot.target = Mix(from.target, to.target, k);
    shot.fieldOfView = Mix(from.fieldOfView, to.fieldOfView, k);
    return shot;
}

FlyingPart LaunchPart(const Vec3& at, const Vec3& ballDirection, int index) {
    Vec3 push = Flat(ballDirection);
    const float length = glm::length(push);
    push = length > 1e-3f ? push / length : Vec3(0.0f, 0.0f, 1.0f);
    // The bails go highest and spin fastest; the stumps are knocked back and tumble; each a little to its
    // own side so they do not fly as one.
    const float spread = static_cast<float>(index % 5) - 2.0f;
    const bool bail = index >= 3;
    FlyingPart part;
    part.position = at;
    part.velocity = push * (bail ? 4.5f : 2.2f) + Vec3(0.6f * spread, bail ? 3.6f : 2.0f, 0.0f);
    part.spin = Vec3(bail ? 720.0f : 240.0f, 90.0f * spread, bail ? 360.0f * spread : 120.0f * spread);
    return part;
}

void StepPart(FlyingPart& part, float seconds) {
    if (part.resting || seconds <= 0.0f) return;
    part.velocity.y -= kGravity * seconds;
    part.position += part.velocity * seconds;
    part.angles += part.spin * seconds;
    constexpr float kRestHeight = 0.02f;
    if (part.position.y <= kRestHeight) {
        part.position.y = kRestHeight;
        // A bounce that loses most of its speed; then it lies where it fell.
        part.velocity = Vec3(part.velocity.x * 0.4f, -part.velocity.y * 0.25f, part.velocity.z * 0.4f);
        part.spin *= 0.4f;
        if (std::fabs(part.velocity.y) < 0.4f) {
            part.resting = true;
            part.angles.x = 90.0f; // lying down
        }
    }
}

GroundView::GroundView(const GroundSceneValues& values) : values_(values) {}
GroundView::~GroundView() = default;

void GroundView::Start() {
    camera_ = gameObject().GetComponent<platform::Camera>();
    platform::Scene& scene = gameObject().scene();
    const std::string_view ends[2] = {markers::Stump1, markers::Stump2};
    for (int end = 0; end < 2; ++end) {
        Wicket& wicket = wickets_[static_cast<size_t>(end)];
        wicket.root = scene.Find(ends[end]);
        if (!wicket.root) continue;
        const char* names[4] = {"Left", "Middle", "Right", "Bails"};
        for (size_t i = 0; i < 4; ++i) {
            wicket.parts[i] = wicket.root->FindChild(names[i]);
            if (!wicket.parts[i]) continue;
            wicket.restPosition[i] = wicket.parts[i]->localPosition;
            wicket.restRotation[i] = wicket.parts[i]->localRotation;
        }
    }
    DressBowlingSpot();
    ReadAspect();
    if (camera_) PlaceBroadcastCamera(*camera_, values_, aspect_);
    current_ = BroadcastShot(aspect_, values_);
    placed_ = true;
}

void GroundView::ReadAspect() {
    auto* engine = platform::Engine::Current();
    if (!engine) return;
    const platform::Vec2 screen = engine->backend().ScreenSize();
    if (screen.x > 0.0f && screen.y > 0.0f) aspect_ = screen.x / screen.y;
    if (camera_) camera_->SetViewport(screen.x, screen.y);
}

ViewState GroundView::ReadState(const GroundController& ground) const {
    ViewState state;
    state.action = ground.action;
    state.ballHit = ground.ballHitTheBall;
    state.replay = ground.replayMode || ground.umpireStatus == "reviewReplay";
    state.tracking = ground.umpireStatus == "trackingShown" || ground.umpireStatus == "drsSignal";
    // The appeal is shown from the umpire once the ball is dead and his answer is awaited.
    state.appeal = ground.lbwAppeal && ground.action == -1;
    if (const GameObject* ball = ground.objects().Ball) {
        const float reach = glm::length(Flat(ball->Position() - values_.groundCentre));
        state.towardsBoundary = ground.ballOnboundaryLine || reach > values_.groundRadius * 0.72f;
    }
    return state;
}

CameraShot GroundView::ShotFor(ShotKind kind, const GroundController& ground) const {
    const GameObject* ballObject = ground.objects().Ball;
    const Vec3 ball = ballObject ? ballObject->Position() : Vec3(0.0f, 0.0f, values_.stumpZ);
    switch (kind) {
    case ShotKind::FollowBall:
        return FollowBallShot(ball, values_, aspect_);
    case ShotKind::Boundary:
        return BoundaryShot(ball, values_, aspect_);
    case ShotKind::Umpire: {
        const GameObject* umpire = ground.objects().MainUmpire;
        return UmpireShot(umpire ? umpire->Position() : Vec3(0.6f, 0.0f, -13.0f), values_, aspect_);
    }
    case ShotKind::Replay:
        return ReplayShot(ball, values_, aspect_);
    case ShotKind::Tracking:
        return TrackingShot(values_, aspect_);
    case ShotKind::Broadcast:
        break;
    }
    return BroadcastShot(aspect_, values_);
}

void GroundView::LateUpdate() {
    ReadAspect();
    const GroundController* ground = GroundController::instance();
    const float real = platform::Time().unscaledDeltaTime();
    if (ground) {
        const ShotKind next = ChooseShot(ReadState(*ground));
        const CameraShot wanted = ShotFor(next, *ground);
        // A broadcast cuts between cameras; within one camera it pans smoothly with the ball.
        const bool cut = next != shot_ || !placed_;
        current_ =
            cut ? wanted : BlendShots(current_, wanted, real, next == ShotKind::Broadcast ? 0.6f : 0.2f);
        shot_ = next;
        placed_ = true;
    } else {
        current_ = BroadcastShot(aspect_, values_);
    }
    StepWickets(ground, platform::Time().deltaTime());
    StepBallTrack(ground);
    StepBowlingSpot(ground, platform::Time().deltaTime());
    if (camera_) {
        GameObject& object = camera_->gameObject();
        object.SetPosition(current_.position);
        object.LookAt(current_.target);
        camera_->SetFieldOfView(current_.fieldOfView);
    }
    KeepBallVisible();
    ApplyKits();
    AnimateRunners(platform::Time().deltaTime());
    PoseBatsmanArms();
}

void GroundView::BreakWicket(int end, const Vec3& direction) {
    if (end < 0 || end > 1) return;
    Wicket& wicket = wickets_[static_cast<size_t>(end)];
    if (!wicket.root || wicket.broken) return;
    wicket.broken = true;
    wicket.brokenAt = platform::Time().time();
    ++wicketsBroken_;
    // The bails' pair flies as the fourth part.
    for (size_t i = 0; i < 4; ++i) {
        if (!wicket.parts[i]) continue;
        const Vec3 at = wicket.root->TransformPoint(wicket.restPosition[i]);
        wicket.flight[i] = LaunchPart(at, direction, static_cast<int>(i == 3 ? 3 : i));
    }
}

bool GroundView::WicketBroken(int end) const {
    return end >= 0 && end <= 1 && wickets_[static_cast<size_t>(end)].broken;
}

void GroundView::StepWickets(const GroundController* ground, float seconds) {
    const GameObject* ball = ground ? ground->objects().Ball : nullptr;
    const Vec3 ballNow = ball ? ball->Position() : Vec3(0.0f);
    if (ground && ground->ballStatus == "bowled" && !wickets_[0].broken) BreakWicket(0, ballNow - lastBall_);
    lastBall_ = ballNow;
    const bool nextBall = ground && ground->action >= 0 && ground->action <= 2;
    for (Wicket& wicket : wickets_) {
        if (!wicket.broken) continue;
        // Put back for the next ball, once it is being bowled.
        if (nextBall && platform::Time().time() - wicket.brokenAt > 0.5) {
            wicket.broken = false;
            for (size_t i = 0; i < 4; ++i) {
                if (!wicket.parts[i]) continue;
                wicket.parts[i]->localPosition = wicket.restPosition[i];
                wicket.parts[i]->localRotation = wicket.restRotation[i];
            }
            continue;
        }
        for (size_t i = 0; i < 4; ++i) {
            if (!wicket.parts[i]) continue;
            FlyingPart& part = wicket.flight[i];
            StepPart(part, seconds);
            wicket.parts[i]->SetPosition(part.position);
            wicket.parts[i]->SetRotation(platform::QuatFromEulerDegrees(part.angles));
        }
    }
}

void GroundView::StepBallTrack(const GroundController* ground) {
    const std::string status = ground ? ground->umpireStatus : std::string();
    const GameObject* ball = ground ? ground->objects().Ball : nullptr;
    if (status == "reviewReplay" && ball) {
        if (lastUmpireStatus_ != status) trackPoints_.clear();
        const Vec3 at = ball->Position();
        if (trackPoints_.empty() || glm::length(at - trackPoints_.back()) > 0.2f) trackPoints_.push_back(at);
    }
    const bool show = status == "trackingShown" || status == "drsSignal";
    if (show && lastUmpireStatus_ != "trackingShown" && lastUmpireStatus_ != "drsSignal" &&
        trackPoints_.size() >= 2) {
        auto mesh = std::make_shared<platform::Mesh>();
        BuildTrackMesh(*mesh, trackPoints_, tracking::kWicketsZ);
        if (!track_) {
            track_ = gameObject().scene().CreateObject("BallTrack");
            auto* renderer = track_->AddComponent<platform::MeshRenderer>();
            renderer->SetLit(false);
        }
        track_->GetComponent<platform::MeshRenderer>()->SetMesh(mesh);
    }
    if (track_) track_->SetActive(show);
    lastUmpireStatus_ = status;
}

namespace {

// Height of the spot's ring over the pitch's surface (which lies at 0.006): clear of it at any distance
// the camera stands, low enough to read as painted on.
constexpr float kSpotRingY = 0.02f;

GameObject* AddRingLook(GameObject& holder) {
    GameObject* look = holder.scene().CreateObject(std::string(kLookChild), &holder);
    auto mesh = std::make_shared<platform::Mesh>();
    BuildSpotRingMesh(*mesh, 0.0f);
    auto* renderer = look->AddComponent<platform::MeshRenderer>(mesh);
    renderer->SetLit(false);
    renderer->SetCastsShadow(false);
    return look;
}

} // namespace

void GroundView::DressBowlingSpot() {
    platform::Scene& scene = gameObject().scene();
    if (GameObject* model = FindGroundObject(scene, markers::BowlingSpotModel))
        spotLook_ = AddRingLook(*model);
    // The full toss is marked where it crosses the crease: the same ring, smaller, standing up to face
    // the bowler.
    if (GameObject* fullToss = scene.Find(markers::BowlingSpotFullToss)) {
        fullTossLook_ = AddRingLook(*fullToss);
        fullTossLook_->localRotation = platform::QuatFromEulerDegrees(Vec3(-90.0f, 0.0f, 0.0f));
        fullTossLook_->localScale = Vec3(0.45f);
    }
}

void GroundView::StepBowlingSpot(const GroundController* ground, float seconds) {
    if (!spotLook_) return;
    // The spot is placed when the run-up starts and has served once the bat sends the ball away; in
    // between it shows wherever the ground keeps it (the ground hides it as the ball reaches the bat).
    const bool delivery = !ground || (ground->action >= 2 && ground->action <= 4 && !ground->ballHitTheBall);
    const bool locked = ground && ground->userBowlingSpotSelected;
    if (delivery && !spotWasShown_) spotMotion_ = SpotRingMotion{};
    spotWasShown_ = delivery;
    spotLook_->SetActive(delivery);
    if (fullTossLook_) fullTossLook_->SetActive(delivery);
    if (!delivery) return;
    StepSpotRing(spotMotion_, locked, seconds);
    // Laid on the pitch whatever height the spot's marker is kept at.
    const GameObject* model = spotLook_->parent();
    const float markerY = model ? model->Position().y : 0.0f;
    spotLook_->localPosition = Vec3(0.0f, kSpotRingY - markerY, 0.0f);
    spotLook_->localRotation = platform::QuatFromEulerDegrees(Vec3(0.0f, spotMotion_.angle, 0.0f));
    spotLook_->localScale = Vec3(spotMotion_.scale);
}

void GroundView::KeepBallVisible() {
    if (!camera_) return;
    GameObject* ball = gameObject().scene().Find(markers::Ball);
    GameObject* look = ball ? ball->FindChild(kLookChild) : nullptr;
    if (!look) return;
    // A real ball is a few pixels across at the far end of a long lens; the picture keeps it a dot the eye
    // can follow (as a broadcast's ball tracer does) by growing its look with distance. Only the look: the
    // ball itself, and all it touches, keep their size.
    const float distance = glm::length(ball->Position() - camera_->gameObject().Position());
    look->localScale = Vec3(BallLookScale(distance, camera_->fieldOfView()));
}

float BallLookScale(float distance, float fieldOfView) {
    // Pixels across per metre of distance at a 720-pixel-high screen: the look is kept at least ~6 px wide.
    const float radiansHigh = std::max(1.0f, fieldOfView) * platform::kDegToRad;
    const float pixels = 0.1f / std::max(distance, 0.1f) / radiansHigh * 720.0f;
    return std::clamp(6.0f / pixels, 1.0f, 8.0f);
}

void GroundView::ApplyKits() {
    const int batting = CONTROLLER::BattingTeamIndex;
    const int bowling = CONTROLLER::BowlingTeamIndex;
    if (batting == keptBattingTeam_ && bowling == keptBowlingTeam_) return;
    keptBattingTeam_ = batting;
    keptBowlingTeam_ = bowling;
    const auto& teams = CONTROLLER::TeamList;
    const auto valid = [&](int index) { return index >= 0 && index < static_cast<int>(teams.size()); };
    if (!valid(batting) || !valid(bowling) || batting == bowling) return;
    const TeamKit battingKit = KitFor(teams[static_cast<size_t>(batting)]);
    const TeamKit fieldingKit = ContrastingKit(battingKit, KitFor(teams[static_cast<size_t>(bowling)]));
    DressSides(gameObject().scene(), battingKit, fieldingKit);
}

namespace {

// The rotation that turns direction `from` onto `to` (both unit length).
Quat TurnOnto(const Vec3& from, const Vec3& to) {
    const float c = std::clamp(glm::dot(from, to), -1.0f, 1.0f);
    if (c > 0.99999f) return platform::kIdentityQuat;
    Vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-5f) axis = std::fabs(from.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
    return glm::angleAxis(std::acos(c), glm::normalize(axis));
}

const Vec3 kLimbDown(0.0f, -1.0f, 0.0f);

} // namespace

TwoBoneReach ReachFor(const Vec3& shoulder, const Vec3& target, float upper, float lower, const Vec3& pole) {
    TwoBoneReach reach;
    Vec3 toTarget = target - shoulder;
    float d = glm::length(toTarget);
    const Vec3 dir = d > 1e-5f ? toTarget / d : kLimbDown;
    d = std::clamp(d, std::fabs(upper - lower) + 1e-3f, upper + lower - 1e-3f);
    const float along = (upper * upper - lower * lower + d * d) / (2.0f * d);
    const float out = std::sqrt(std::max(0.0f, upper * upper - along * along));
    Vec3 side = pole - dir * glm::dot(pole, dir);
    side = glm::length(side) > 1e-5f ? glm::normalize(side) : Vec3(0.0f, 0.0f, 1.0f);
    reach.elbow = shoulder + dir * along + side * out;
    reach.hand = shoulder + dir * d;
    return reach;
}

void GroundView::PoseBatsmanArms() {
    GameObject* batsman = gameObject().scene().Find(markers::Batsman);
    GameObject* bat = batsman ? batsman->FindChild(kBatJoint) : nullptr;
    GameObject* spine = batsman ? batsman->Find("Pelvis/Spine") : nullptr;
    if (!bat || !spine || !bat->activeInHierarchy()) return;
    // Top hand at the top of the handle, bottom hand just below it; both arms reach there in the spine's
    // frame (which a left-hander's mirror leaves consistent), elbows bent down and out in front.
    constexpr float kUpper = 0.30f;
    constexpr float kLower = 0.33f;
    const struct {
        const char* arm;
        const char* forearm;
        float down; // along the handle from the grip
    } hands[] = {{"ArmL", "ForearmL", 0.02f}, {"ArmR", "ForearmR", 0.13f}};
    for (const auto& hand : hands) {
        GameObject* arm = spine->FindChild(hand.arm);
        GameObject* forearm = arm ? arm->FindChild(hand.forearm) : nullptr;
        if (!forearm) continue;
        const Vec3 grip = spine->InverseTransformPoint(bat->TransformPoint(Vec3(0.0f, -hand.down, 0.0f)));
        const Vec3 shoulder = arm->localPosition;
        const TwoBoneReach reach = ReachFor(shoulder, grip, kUpper, kLower, Vec3(0.0f, -1.0f, 0.6f));
        const Vec3 upperDir = glm::normalize(reach.elbow - shoulder);
        arm->localRotation = TurnOnto(kLimbDown, upperDir);
        const Vec3 lowerDir = glm::inverse(arm->localRotation) * glm::normalize(reach.hand - reach.elbow);
        forearm->localRotation = TurnOnto(kLimbDown, lowerDir);
    }
}

RunPose RunCycle(float phase, float amount) {
    RunPose pose;
    const float swing = std::sin(phase);
    pose.thighL = -swing * 38.0f * amount;
    pose.thighR = swing * 38.0f * amount;
    pose.shinL = std::max(0.0f, swing) * 60.0f * amount + 8.0f * amount;
    pose.shinR = std::max(0.0f, -swing) * 60.0f * amount + 8.0f * amount;
    pose.armL = swing * 40.0f * amount;
    pose.armR = -swing * 40.0f * amount;
    return pose;
}

void GroundView::AnimateRunners(float seconds) {
    if (seconds <= 0.0f) return;
    platform::Scene& scene = gameObject().scene();
    if (runners_.empty()) {
        std::vector<std::string> names = {std::string(markers::Batsman), std::string(markers::Runner),
                                          std::string(markers::WicketKeeper)};
        for (int i = 1; i <= kNoOfFielders + 1; ++i)
            names.push_back("Fielder" + std::to_string(i));
        for (const std::string& name : names)
            if (GameObject* root = scene.Find(name)) runners_.push_back({root, root->Position()});
    }
    for (Runner& runner : runners_) {
        GameObject& root = *runner.root;
        const Vec3 now = root.Position();
        const float speed = glm::length(Flat(now - runner.last)) / seconds;
        runner.last = now;
        // A clip that moves the legs has them; the cycle only fills in for figures that glide.
        const auto* animator = root.GetComponent<platform::Animator>();
        const bool clipHasLegs = animator && animator->IsPlaying() && animator->clip() &&
                                 animator->clip()->joints.count("ThighL") > 0;
        const float wanted =
            clipHasLegs || !root.activeInHierarchy() ? 0.0f : std::clamp((speed - 0.6f) / 2.5f, 0.0f, 1.0f);
        runner.amount += (wanted - runner.amount) * std::min(1.0f, seconds * 8.0f);
        if (runner.amount < 0.01f && !runner.posed) continue;
        // About 1.7 m a stride pair at a run.
        runner.phase = std::fmod(runner.phase + seconds * std::max(speed, 2.0f) / 1.7f * 2.0f * platform::kPi,
                                 2.0f * platform::kPi);
        const RunPose pose = RunCycle(runner.phase, runner.amount);
        const auto turn = [&root](const char* path, float degrees) {
            if (GameObject* joint = root.Find(path))
                joint->localRotation = platform::QuatFromEulerDegrees(Vec3(degrees, 0.0f, 0.0f));
        };
        if (clipHasLegs) {
            runner.posed = false;
            runner.amount = 0.0f;
            continue;
        }
        turn("Pelvis/ThighL", pose.thighL);
        turn("Pelvis/ThighR", pose.thighR);
        turn("Pelvis/ThighL/ShinL", pose.shinL);
        turn("Pelvis/ThighR/ShinR", pose.shinR);
        // Arms a clip holds (a throw, a signal) and the batsman's, which hold the bat, are left alone.
        const auto clipHas = [animator](const char* joint) {
            return animator && animator->IsPlaying() && animator->clip() &&
                   animator->clip()->joints.count(joint) > 0;
        };
        if (root.name() != markers::Batsman) {
            if (!clipHas("ArmL")) turn("Pelvis/Spine/ArmL", pose.armL);
            if (!clipHas("ArmR")) turn("Pelvis/Spine/ArmR", pose.armR);
        }
        runner.posed = runner.amount >= 0.01f;
    }
}

} // namespace cricket
