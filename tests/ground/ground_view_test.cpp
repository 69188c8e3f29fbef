/*
 * Checks what the player sees and hears of the ground: camera framing, flying stumps, kits, limb
 * poses, sound cues, the ball's drawn size, its track and the pitching spot's ring. Much of this
 * is tested as plain functions from values to values, with no scene. Camera shots are applied to a
 * real camera and known points of the ground are projected to the screen. GroundViewSceneTest adds
 * the view to a built scene without a controller, while SpotRingTest runs view, controller and
 * match together. Sides and settings pass through the CONTROLLER statics, which the view picks up
 * as frames run.
 */
#include "core/controller/controller.h"
#include "core/records/team_info.h"
#include "ground/ground_markers.h"
#include "ground/ground_scene.h"
#include "ground/ground_sound.h"
#include "ground/ground_view.h"
#include "ground/player_controls.h"
#include "ground/stadium_mesh.h"
#include "ground/team_kit.h"
#include "platform/camera.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/mesh.h"
#include "platform/mesh_renderer.h"
#include "platform/scene.h"
#include "tests/common/engine_fixture.h"
#include "tests/ground/ground_test_support.h"

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using cricket::CameraShot;
using cricket::ShotKind;
using cricket::ViewState;
using platform::Vec3;
namespace markers = cricket::markers;

// One screen size in pixels; the name becomes the suffix of the test instance.
struct Screen {
    const char* name;
    float width, height;
};

class BroadcastFramingTest : public testing_common::EngineTest, public testing::WithParamInterface<Screen> {
protected:
    // A camera placed for the shot on a screen of the parameter's size.
    platform::Camera& CameraFor(const CameraShot& shot) {
        // A new camera object is made on each call and stays in the scene, so cameras from earlier
        // calls are still there. The reference returned belongs to that scene and must not outlive
        // it.
        platform::GameObject* object = scene().CreateObject("Camera");
        auto* camera = object->AddComponent<platform::Camera>();
        camera->SetViewport(GetParam().width, GetParam().height);
        camera->SetFieldOfView(shot.fieldOfView);
        object->SetPosition(shot.position);
        object->LookAt(shot.target);
        return *camera;
    }

    // The point is in front of the camera and inside the screen, `margin` (a share of the size) from its
    // edges.
    static void ExpectOnScreen(const platform::Camera& camera, const Vec3& world, float margin,
                               const char* what) {
        // The depth is checked as well as x and y, because a point behind the camera can also
        // project to coordinates inside the screen. With a margin of 0.05 on a screen 390 wide, x
        // must lie between 19.5 and 370.5.
        const Vec3 p = camera.WorldToScreenPoint(world);
        const platform::Vec2 size = camera.viewport();
        EXPECT_GT(p.z, camera.nearClip()) << what;
        EXPECT_GT(p.x, size.x * margin) << what;
        EXPECT_LT(p.x, size.x * (1.0f - margin)) << what;
        EXPECT_GT(p.y, size.y * margin) << what;
        EXPECT_LT(p.y, size.y * (1.0f - margin)) << what;
    }

    // No ground scene is built in this fixture, so the shots and the test points both work from
    // the default values of the struct.
    cricket::GroundSceneValues values;
};

// Whatever the screen's shape, the delivery is playable: the bowler's hand, his crease, the striker and his
// stumps are all in the picture, and the striker's end is large enough to judge the ball against.
TEST_P(BroadcastFramingTest, StrikerPitchAndBowlerAreInViewAndLargeEnough) {
    const Screen screen = GetParam();
    const float aspect = screen.width / screen.height;
    platform::Camera& camera = CameraFor(cricket::BroadcastShot(aspect, values));

    ExpectOnScreen(camera, Vec3(0.0f, 0.0f, values.stumpZ), 0.05f, "foot of the striker's stumps");
    ExpectOnScreen(camera, Vec3(0.0f, 0.71f, values.stumpZ), 0.05f, "top of the striker's stumps");
    ExpectOnScreen(camera, Vec3(0.30f, 1.85f, 9.2f), 0.05f, "the striker's helmet");
    ExpectOnScreen(camera, values.ballInitPosition, 0.02f, "the bowler's hand at release");
    // The two ends of the crease need only be in the picture, hence no margin. They are the widest
    // points near the camera and so the first to be lost on a narrow screen.
    ExpectOnScreen(camera, Vec3(-1.32f, 0.0f, -values.creaseZ), 0.0f, "the bowler's crease, off side");
    ExpectOnScreen(camera, Vec3(1.32f, 0.0f, -values.creaseZ), 0.0f, "the bowler's crease, leg side");

    // Screen y grows downwards, so the foot of the stumps has the larger y and foot minus top is a
    // positive height. Dividing by the screen's height makes one limit serve screens of different
    // sizes.
    const Vec3 foot = camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, values.stumpZ));
    const Vec3 top = camera.WorldToScreenPoint(Vec3(0.0f, 0.71f, values.stumpZ));
    const float stumpShare = (foot.y - top.y) / screen.height;
    const Vec3 off = camera.WorldToScreenPoint(Vec3(-1.525f, 0.0f, values.creaseZ));
    const Vec3 leg = camera.WorldToScreenPoint(Vec3(1.525f, 0.0f, values.creaseZ));
    const float pitchShare = std::fabs(leg.x - off.x) / screen.width;
    // The two upright phones, with aspects of about 0.46 and 0.45, take this branch; the other
    // three screens take the next. On the 390 by 844 phone the limits mean stumps about 28 pixels
    // tall and a pitch at least 117 pixels wide at the striker's crease.
    if (aspect < 1.0f) {
        // An upright phone: the pitch runs up the tall screen, wide enough to read the line.
        EXPECT_GT(stumpShare, 0.033f);
        EXPECT_GT(pitchShare, 0.30f);
        EXPECT_LT(foot.y, screen.height * 0.6f) << "the ball travels up most of the screen";
    } else {
        // On the 1280 by 720 screen these limits come to 18 pixels of stump height and about 77
        // pixels of pitch width. Height is scarce on a wide screen, so both shares are lower than
        // on an upright one.
        EXPECT_GT(stumpShare, 0.025f);
        EXPECT_GT(pitchShare, 0.06f);
    }
    // Straight down the pitch: the striker's stumps near the middle, farther up than the bowler's.
    EXPECT_NEAR(foot.x, screen.width * 0.5f, screen.width * 0.05f);
    // A smaller y is higher on the screen, so this holds only if the camera looks from the
    // bowler's end towards the striker.
    const Vec3 bowlerEnd = camera.WorldToScreenPoint(Vec3(0.0f, 0.0f, -values.stumpZ));
    EXPECT_LT(foot.y, bowlerEnd.y);
}

// The shots after the bat keep the ball in the picture wherever it goes.
TEST_P(BroadcastFramingTest, FollowBoundaryAndReplayShotsKeepTheBallInView) {
    const float aspect = GetParam().width / GetParam().height;
    // The samples cover both sides of the pitch, both ends and different heights. The last two are
    // about 55 and 60 from the origin, where the camera has the least room behind the ball.
    const Vec3 balls[] = {Vec3(0.0f, 1.0f, -30.0f), Vec3(25.0f, 8.0f, 20.0f), Vec3(-40.0f, 3.0f, -35.0f),
                          Vec3(5.0f, 0.1f, 55.0f), Vec3(-60.0f, 0.5f, 5.0f)};
    for (const Vec3& ball : balls) {
        for (const auto& [shot, name] :
             {std::pair{cricket::FollowBallShot(ball, values, aspect), "follow"},
              std::pair{cricket::BoundaryShot(ball, values, aspect), "boundary"}}) {
            platform::Camera& camera = CameraFor(shot);
            ExpectOnScreen(camera, ball, 0.1f, name);
            // The length includes the camera's height, so a high camera has to stand nearer the
            // centre. Up to 5 beyond the banner radius is allowed.
            EXPECT_LT(glm::length(shot.position - values.groundCentre), values.groundBannerRadius + 5.0f)
                << name << ": inside the ground";
            EXPECT_GT(shot.position.y, 1.0f) << name;
        }
    }
    // The replayed ball is sampled near the bowler's end, in mid pitch and just in front of the
    // striker's stumps, since a replay has to hold the whole delivery.
    for (const float z : {-9.0f, 0.0f, 9.5f}) {
        platform::Camera& camera = CameraFor(cricket::ReplayShot(Vec3(0.1f, 0.5f, z), values, aspect));
        ExpectOnScreen(camera, Vec3(0.1f, 0.5f, z), 0.1f, "replayed ball");
    }
    platform::Camera& trackingView = CameraFor(cricket::TrackingShot(values, aspect));
    // This point and the next are opposite corners of the stumps' face, 0.22 wide and 0.71 high,
    // so the view has to take in both its width and its height.
    ExpectOnScreen(trackingView, Vec3(-0.11f, 0.0f, values.stumpZ), 0.05f,
                   "the stumps the path is judged on");
    ExpectOnScreen(trackingView, Vec3(0.11f, 0.71f, values.stumpZ), 0.05f, "their top");
    // The vector is the spot on the ground where the umpire stands. His shoulders are tested 1.6
    // above it with no margin, as he only frames the view, while the striker must be well inside
    // it.
    platform::Camera& umpireView = CameraFor(cricket::UmpireShot(Vec3(0.6f, 0.0f, -13.0f), values, aspect));
    ExpectOnScreen(umpireView, Vec3(0.3f, 1.2f, 9.2f), 0.05f, "the striker seen past the umpire");
    ExpectOnScreen(umpireView, Vec3(0.6f, 1.6f, -13.0f), 0.0f, "the umpire's shoulders");
}

// The last argument names each instance after its screen instead of its index. GoogleTest takes
// only letters, digits and underscores here and wants no two names alike, so a new Screen needs a
// name of that kind.
INSTANTIATE_TEST_SUITE_P(Screens, BroadcastFramingTest,
                         testing::Values(Screen{"UprightPhone", 390, 844}, Screen{"SidewaysPhone", 844, 390},
                                         Screen{"Wide", 1280, 720}, Screen{"Tablet", 1024, 768},
                                         Screen{"TallPhone", 360, 800}),
                         [](const testing::TestParamInfo<Screen>& p) { return std::string(p.param.name); });

// Each row starts with the action number, followed by four flags that the rows show to mean a hit,
// a ball heading for the rope, a pending decision and a replay. The replay row also sets the hit
// and decision flags, which proves the priority. The last two rows leave the hit flag on with
// actions 0 and -2, so a stale hit must not hold the camera on the old ball.
TEST(GroundShotTest, TheGroundsMomentPicksTheCamera) {
    struct Case {
        ViewState state;
        ShotKind shot;
    };
    const Case cases[] = {
        {{-10, false, false, false, false}, ShotKind::Broadcast}, // the intro
        {{2, false, false, false, false}, ShotKind::Broadcast},   // the run-up
        {{3, false, false, false, false}, ShotKind::Broadcast},   // the ball on its way
        {{4, true, false, false, false}, ShotKind::FollowBall},   // hit into the field
        {{4, true, true, false, false}, ShotKind::Boundary},      // heading for the rope
        {{-1, true, false, false, false}, ShotKind::FollowBall},  // dead after the hit, still on the ball
        {{-1, false, false, true, false}, ShotKind::Umpire},      // the appeal being decided
        {{-1, true, false, true, true}, ShotKind::Replay},        // a replay beats everything
        {{0, true, false, false, false}, ShotKind::Broadcast},    // the next ball
        {{-2, true, false, false, false}, ShotKind::Broadcast},   // back to the bowler
    };
    for (const Case& c : cases)
        EXPECT_EQ(cricket::ChooseShot(c.state), c.shot) << "action " << c.state.action;
}

TEST(GroundShotTest, BlendingSettlesWhateverTheFrameRate) {
    const CameraShot from{Vec3(0.0f), Vec3(0.0f, 0.0f, 1.0f), 20.0f};
    const CameraShot to{Vec3(10.0f, 0.0f, 0.0f), Vec3(10.0f, 0.0f, 1.0f), 40.0f};
    for (const float frame : {1.0f / 30.0f, 1.0f / 60.0f, 1.0f / 144.0f}) {
        CameraShot shot = from;
        // The small slack keeps rounding in the summed float time from adding one more step at the
        // end.
        for (float t = 0.0f; t < 0.5f - 1e-4f; t += frame)
            shot = cricket::BlendShots(shot, to, frame, 0.5f);
        EXPECT_NEAR(shot.position.x, 9.5f, 0.15f) << frame;
        EXPECT_NEAR(shot.fieldOfView, 39.0f, 0.3f) << frame;
    }
    EXPECT_EQ(cricket::BlendShots(from, to, 0.1f, 0.0f).position, to.position) << "no settle time cuts";
}

TEST(FlyingWicketTest, StruckPartsFlyTheBallsWayAndComeToRestOnTheGrass) {
    // The ball's way points slightly down, yet the parts must start upwards, so the launch cannot
    // simply copy the direction.
    const Vec3 ballWay(0.1f, -0.2f, 1.0f);
    for (int index = 0; index < 5; ++index) {
        cricket::FlyingPart part = cricket::LaunchPart(Vec3(0.0f, 0.4f, 10.06f), ballWay, index);
        EXPECT_GT(part.velocity.z, 1.0f) << "knocked on in the ball's direction";
        EXPECT_GT(part.velocity.y, 0.0f) << "thrown up";
        float highest = part.position.y;
        // At most 400 steps of 0.01, four seconds of flight; a part that has not settled by then
        // fails the resting check below. The height is tested after each step because a bounce
        // could dip below zero between start and end.
        for (int step = 0; step < 400 && !part.resting; ++step) {
            cricket::StepPart(part, 0.01f);
            highest = std::max(highest, part.position.y);
            EXPECT_GE(part.position.y, 0.0f) << "never through the ground";
        }
        EXPECT_TRUE(part.resting) << index;
        // Launched from z 10.06, a part has to come to rest between about 0.24 and 5.94 farther
        // on.
        EXPECT_GT(part.position.z, 10.3f) << "landed behind the wicket";
        EXPECT_LT(part.position.z, 16.0f) << "but not in the outfield";
        EXPECT_GT(highest, 0.5f);
        const Vec3 rest = part.position;
        // One long step of half a second would show a clear drop or slide if gravity or leftover
        // speed still acted on a resting part.
        cricket::StepPart(part, 0.5f);
        EXPECT_EQ(part.position, rest) << "a part at rest stays put";
    }
}

TEST(TeamKitTest, ColoursAreReadFromTheirText) {
    // Each pair of hex digits is one channel out of 255: 1C is 28, which gives about 0.110 for
    // red, 4F gives about 0.310 and A0 about 0.627.
    const auto india = cricket::ParseKitColour("#1C4FA0");
    ASSERT_TRUE(india);
    EXPECT_NEAR(india->r, 0x1c / 255.0f, 1e-6f);
    EXPECT_NEAR(india->g, 0x4f / 255.0f, 1e-6f);
    EXPECT_NEAR(india->b, 0xa0 / 255.0f, 1e-6f);
    EXPECT_TRUE(cricket::ParseKitColour("ffffff"));
    // The hash is optional, but exactly six hex digits must follow. The last entry has six
    // characters after the hash, one of them a space, so checking the length alone would let it
    // through, and number parsers such as strtol skip leading spaces.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#12345G", "blue", "# 12345"})
        EXPECT_FALSE(cricket::ParseKitColour(bad)) << bad;
}

class TeamKitFilesTest : public testing_common::EngineTest {};

TEST_F(TeamKitFilesTest, TeamsFindTheirKitsByAbbreviationOrNameAndStrangersGetASteadyOne) {
    // The code matches in lower case, and an empty code leaves the search to the name. Both ways
    // must lead to the same entry.
    const auto byCode = cricket::FindTeamKit("ind", "");
    const auto byName = cricket::FindTeamKit("", "India");
    ASSERT_TRUE(byCode);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byCode->shirt, byName->shirt);
    EXPECT_EQ(byCode->shirt, *cricket::ParseKitColour("#1C4FA0"));
    EXPECT_FALSE(cricket::FindTeamKit("ZZZ", "Nowhere Rovers"));

    // Only the name is filled in, so it is all that can tell the two unlisted teams apart. KitFor
    // has to return the same shirt for the same name on each call and visibly different shirts for
    // these two names.
    cricket::TeamInfo stranger;
    stranger.teamName = "Nowhere Rovers";
    const cricket::TeamKit first = cricket::KitFor(stranger);
    EXPECT_EQ(cricket::KitFor(stranger).shirt, first.shirt) << "the same every time";
    cricket::TeamInfo other;
    other.teamName = "Elsewhere Wanderers";
    EXPECT_GT(cricket::ColourDistance(cricket::KitFor(other).shirt, first.shirt), 0.05f);
}

TEST(TeamKitTest, SidesInLookalikeKitsAreToldApart) {
    const cricket::TeamKit blue =
        cricket::MakeKit(*cricket::ParseKitColour("#1C4FA0"), *cricket::ParseKitColour("#F28C28"));
    const cricket::TeamKit navy =
        cricket::MakeKit(*cricket::ParseKitColour("#1E3A8A"), *cricket::ParseKitColour("#F4C430"));
    const cricket::TeamKit green =
        cricket::MakeKit(*cricket::ParseKitColour("#0B6E3F"), *cricket::ParseKitColour("#F2C200"));
    // The first kit stays as it is and the result is what the second side wears. Its shirt comes
    // back unchanged when the two are far enough apart, otherwise it must end at least 0.35 away.
    EXPECT_EQ(cricket::ContrastingKit(blue, green).shirt, green.shirt) << "different enough already";
    const cricket::TeamKit changed = cricket::ContrastingKit(blue, navy);
    EXPECT_GE(cricket::ColourDistance(changed.shirt, blue.shirt), 0.35f);
    // Here both colours of the second kit equal the first side's shirt, so swapping its shirt with
    // its other colour cannot help and a different colour has to be found.
    const cricket::TeamKit sameBoth = cricket::MakeKit(blue.shirt, blue.shirt);
    EXPECT_GE(cricket::ColourDistance(cricket::ContrastingKit(blue, sameBoth).shirt, blue.shirt), 0.35f);
}

} // namespace

namespace {

TEST(ArmReachTest, TheHandMeetsATargetInReachAndPointsAtOneBeyond) {
    const Vec3 shoulder(0.2f, 1.5f, 0.0f);
    // The arm's full reach is 0.30 plus 0.33, or 0.63. These targets are about 0.54, 0.54 and 0.57
    // from the shoulder, so the hand can meet each one exactly with the elbow bent.
    for (const Vec3& target : {Vec3(0.0f, 1.1f, 0.3f), Vec3(-0.1f, 1.3f, 0.4f), Vec3(0.3f, 0.95f, 0.1f)}) {
        const cricket::TwoBoneReach reach =
            cricket::ReachFor(shoulder, target, 0.30f, 0.33f, Vec3(0, -1, 0.6f));
        EXPECT_NEAR(glm::length(reach.hand - target), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(reach.elbow - shoulder), 0.30f, 1e-3f) << "the upper arm keeps its length";
        EXPECT_NEAR(glm::length(reach.hand - reach.elbow), 0.33f, 1e-3f) << "so does the forearm";
    }
    // This target is 1.3 away, about twice the arm's reach. The hand must stop at 0.63 along the
    // line to it, near x 0.83, rather than stretch the bones.
    const Vec3 far(1.5f, 1.5f, 0.0f);
    const cricket::TwoBoneReach reach = cricket::ReachFor(shoulder, far, 0.30f, 0.33f, Vec3(0, -1, 0));
    EXPECT_NEAR(glm::length(reach.hand - shoulder), 0.63f, 2e-3f) << "stretched out";
    EXPECT_GT(reach.hand.x, shoulder.x + 0.6f) << "towards the target";
}

TEST(RunCycleTest, LegsAndArmsSwingOppositeAndStandStillAtRest) {
    // With a strength of zero the phase must not matter; a phase of 1.0 would otherwise give swung
    // limbs.
    const cricket::RunPose still = cricket::RunCycle(1.0f, 0.0f);
    for (float angle : {still.thighL, still.thighR, still.shinL, still.shinR, still.armL, still.armR})
        EXPECT_EQ(angle, 0.0f);
    // Nine phases from 0.3 to 5.9 cover nearly a full turn of 2 pi, so both legs are seen forward
    // and back.
    for (float phase = 0.3f; phase < 6.3f; phase += 0.7f) {
        const cricket::RunPose run = cricket::RunCycle(phase, 1.0f);
        EXPECT_NEAR(run.thighL, -run.thighR, 1e-4f);
        // The product of two angles is positive when they swing the same way and negative when
        // they swing opposite ways. Zero is allowed, since both may pass through the middle
        // together.
        EXPECT_GE(run.thighL * run.armR, 0.0f) << "an arm swings with the other side's leg";
        EXPECT_LE(run.thighL * run.armL, 0.0f) << "and against its own side's";
        EXPECT_GE(run.shinL, 0.0f);
        EXPECT_GE(run.shinR, 0.0f) << "knees only bend backwards";
        EXPECT_LT(std::fabs(run.thighL), 45.0f);
    }
}

// Cues come from comparing two successive moments: a flag sounds when it turns on and a counter
// when it rises. The cases build on one another, so flags still set from the earlier moment also
// prove that old sounds are not repeated.
TEST(GroundSoundTest, EachMomentSoundsOnceWhenItBegins) {
    using cricket::SoundMoment;
    const auto clips = [](const SoundMoment& a, const SoundMoment& b) {
        std::vector<std::string> names;
        for (const cricket::Cue& cue : cricket::CuesBetween(a, b))
            names.emplace_back(cue.clip);
        return names;
    };
    SoundMoment quiet;
    SoundMoment hit = quiet;
    hit.batHit = true;
    EXPECT_EQ(clips(quiet, hit), std::vector<std::string>{"Ground/BatKnock"});
    EXPECT_TRUE(clips(hit, hit).empty()) << "not again while it lasts";
    SoundMoment four = hit;
    four.boundary = true;
    EXPECT_EQ(clips(hit, four), std::vector<std::string>{"Crowd/Cheer"});
    SoundMoment bowled = quiet;
    bowled.stumpsHit = true;
    EXPECT_EQ(clips(quiet, bowled), (std::vector<std::string>{"Ground/StumpsHit", "Crowd/Roar"}));
    // The stumps flag is already set in the earlier moment and the roar was heard then, so the
    // report of the wicket adds only the umpire's call. In the leg-before case below nothing has
    // roared yet, so the verdict brings the roar too.
    SoundMoment given = bowled;
    given.reports = 1;
    given.lastWasWicket = true;
    EXPECT_EQ(clips(bowled, given), std::vector<std::string>{"Ground/UmpireOut"}) << "one roar for a wicket";
    SoundMoment appeal = quiet;
    appeal.appeal = true;
    EXPECT_EQ(clips(quiet, appeal), std::vector<std::string>{"Ground/Appeal"});
    SoundMoment lbw = appeal;
    lbw.reports = 1;
    lbw.lastWasWicket = true;
    EXPECT_EQ(clips(appeal, lbw), (std::vector<std::string>{"Ground/UmpireOut", "Crowd/Roar"}));
    SoundMoment dot = quiet;
    dot.reports = 1;
    EXPECT_TRUE(clips(quiet, dot).empty()) << "a dot ball passes quietly";
    SoundMoment coming = quiet;
    coming.deliveries = 1;
    coming.computerBowls = true;
    EXPECT_EQ(clips(quiet, coming), std::vector<std::string>{"Ground/Ready"}) << "the ball is coming";
    EXPECT_TRUE(clips(coming, coming).empty()) << "once a delivery";
    // The delivery count rises from 1 to 2 here as well; only the change of bowler keeps the cue
    // silent.
    SoundMoment bowling = coming;
    bowling.deliveries = 2;
    bowling.computerBowls = false;
    EXPECT_TRUE(clips(coming, bowling).empty()) << "the player starts his own deliveries";
}

// The whole ground's looks in a scene, with no controller: the view alone.
class GroundViewSceneTest : public testing_common::EngineTest {
protected:
    // The order matters: building the ground fills the values that the stadium view is then built
    // from, and the load must have run the callback before the camera is used. The view component
    // sits on the camera's own object.
    GroundViewSceneTest() {
        engine->scenes().RegisterScene("Ground", [this](platform::Scene& s) {
            values = cricket::BuildGroundScene(s);
            camera = cricket::BuildStadiumView(s, values);
        });
        engine->scenes().LoadScene("Ground");
        view = camera->gameObject().GetComponent<cricket::GroundView>();
    }

    cricket::GroundSceneValues values;
    platform::Camera* camera = nullptr;
    cricket::GroundView* view = nullptr;
};

TEST_F(GroundViewSceneTest, StruckStumpsFlyAndFallBehindTheWicket) {
    ASSERT_NE(view, nullptr);
    engine->RunFrames(2);
    platform::GameObject* bails = scene().Find("Stump1/Bails");
    platform::GameObject* middle = scene().Find("Stump1/Middle");
    ASSERT_TRUE(bails && middle);
    // Read after two frames, once the view has started, so that it is the resting height the later
    // rise is measured against.
    const Vec3 bailsAtRest = bails->Position();
    view->BreakWicket(0, Vec3(0.0f, -0.1f, 1.0f));
    EXPECT_TRUE(view->WicketBroken(0));
    EXPECT_FALSE(view->WicketBroken(1));
    float highest = 0.0f;
    // The peak has to be followed frame by frame, because by the end the bails lie on the ground
    // and their final height says nothing of the flight.
    for (int i = 0; i < 150; ++i) {
        engine->RunFrames(1);
        highest = std::max(highest, bails->Position().y);
    }
    EXPECT_GT(highest, bailsAtRest.y + 0.2f) << "the bails go up";
    EXPECT_GT(bails->Position().z, values.stumpZ + 0.3f) << "and land behind the stumps";
    EXPECT_LT(bails->Position().y, 0.1f) << "on the grass";
    EXPECT_LT(middle->Position().y, 0.1f) << "the stump is knocked flat";
    EXPECT_EQ(view->wicketsBroken(), 1);
}

TEST_F(GroundViewSceneTest, TheSidesWearTheirTeamsKitsAndTheBatsmanHoldsHisBat) {
    auto& teams = cricket::CONTROLLER::TeamList;
    // The team list is a static shared by the whole test program, so a copy is kept here and put
    // back at the end.
    const auto saved = teams;
    teams.assign(2, cricket::TeamInfo{});
    teams[0].abbrevation = "IND";
    teams[1].abbrevation = "AUS";
    cricket::CONTROLLER::BattingTeamIndex = 0;
    cricket::CONTROLLER::BowlingTeamIndex = 1;
    engine->RunFrames(2);
    const auto shirt = [&](std::string_view player) {
        return scene()
            .Find(std::string(player) + "/Pelvis/Spine/Look")
            ->GetComponent<platform::MeshRenderer>()
            ->colour();
    };
    // Both kits must exist before the lines below dereference the optionals.
    ASSERT_TRUE(cricket::FindTeamKit("IND", "") && cricket::FindTeamKit("AUS", ""));
    EXPECT_EQ(shirt(markers::Batsman), cricket::FindTeamKit("IND", "")->shirt);
    EXPECT_EQ(shirt(markers::Runner), cricket::FindTeamKit("IND", "")->shirt);
    EXPECT_EQ(shirt("Fielder3"), cricket::FindTeamKit("AUS", "")->shirt);
    EXPECT_EQ(shirt(markers::WicketKeeper), cricket::FindTeamKit("AUS", "")->shirt);
    EXPECT_NE(shirt(markers::MainUmpireFigure), shirt(markers::Batsman))
        << "the umpires keep their own dress";

    // The next innings swaps the kits.
    cricket::CONTROLLER::BattingTeamIndex = 1;
    // One frame after the swap must be enough, so the view has to notice changed team indices
    // while it runs and not only when it starts.
    cricket::CONTROLLER::BowlingTeamIndex = 0;
    engine->RunFrames(1);
    EXPECT_EQ(shirt(markers::Batsman), cricket::FindTeamKit("AUS", "")->shirt);
    EXPECT_EQ(shirt("Fielder3"), cricket::FindTeamKit("IND", "")->shirt);

    // Both gloves are on the handle.
    platform::GameObject* bat = cricket::FindGroundObject(scene(), "Bat");
    for (const char* hand : {"Pelvis/Spine/ArmL/ForearmL/HandL", "Pelvis/Spine/ArmR/ForearmR/HandR"}) {
        const Vec3 palm =
            scene().Find(std::string("Batsman/") + hand)->TransformPoint(Vec3(0.0f, -0.06f, 0.0f));
        // Both palms are measured against a single point 0.08 below the bat's origin. The
        // allowance of 0.15 leaves room for one hand to grip above the other.
        const Vec3 handle = bat->TransformPoint(Vec3(0.0f, -0.08f, 0.0f));
        EXPECT_LT(glm::length(palm - handle), 0.15f) << hand;
    }
    teams = saved;
}

} // namespace

namespace {

TEST(BallLookTest, TheBallIsDrawnLifeSizeCloseUpAndStaysADotFarAway) {
    // Near the camera the scale is exactly 1 at either field of view. From there it may only grow
    // with distance, starting from that 1, so the ball is never drawn smaller than life, and it
    // stays at or below 8.
    EXPECT_EQ(cricket::BallLookScale(2.0f, 24.0f), 1.0f);
    EXPECT_EQ(cricket::BallLookScale(10.0f, 40.0f), 1.0f);
    float previous = 1.0f;
    for (const float distance : {20.0f, 40.0f, 60.0f, 90.0f}) {
        const float scale = cricket::BallLookScale(distance, 40.0f);
        EXPECT_GE(scale, previous) << distance;
        EXPECT_LE(scale, 8.0f) << "never a beach ball";
        previous = scale;
    }
    EXPECT_GT(cricket::BallLookScale(60.0f, 40.0f), 1.5f);
}

} // namespace

namespace {

TEST(BallTrackTest, TheTrackFollowsTheFlightAndIsCarriedOnToTheStumps) {
    const std::vector<Vec3> flown = {Vec3(-0.7f, 2.2f, -8.8f), Vec3(-0.4f, 1.2f, 0.0f),
                                     Vec3(-0.2f, 0.05f, 5.0f), Vec3(-0.1f, 0.3f, 8.0f),
                                     Vec3(-0.08f, 0.35f, 8.9f)};
    platform::Mesh mesh;
    // The last flown point is at z 8.9, so the remaining 1.02 up to the plane at 9.92 has to be
    // added by the builder.
    cricket::BuildTrackMesh(mesh, flown, 9.92f);
    ASSERT_TRUE(mesh.Valid());
    ASSERT_GT(mesh.TriangleCount(), 0u);
    const platform::Bounds bounds = mesh.ComputeBounds();
    EXPECT_NEAR(bounds.min.z, -8.8f, 0.1f) << "from the bowler's hand";
    EXPECT_NEAR(bounds.max.z, 9.92f, 0.1f) << "to the stumps' plane";
    // The projected part is in its own colour.
    bool projected = false;
    // Points beyond 9.5 lie well past the last flown one and so can only belong to the projected
    // part. At least one of them must have more red than blue.
    for (size_t i = 0; i < mesh.positions.size(); ++i)
        if (mesh.positions[i].z > 9.5f) projected = projected || mesh.colours[i].r > mesh.colours[i].b;
    EXPECT_TRUE(projected);

    platform::Mesh none;
    // A single point has no segment to draw, so the mesh comes out without triangles.
    cricket::BuildTrackMesh(none, {Vec3(0.0f)}, 9.92f);
    EXPECT_EQ(none.TriangleCount(), 0u);
}

} // namespace

namespace {

// The pitching spot's ring with the ground playing: the view and the controller in one scene.
class SpotRingTest : public cricket::testing::GroundTest {
protected:
    // `playerBowls`: the player's side bowls the first innings with his own meters; otherwise the computer
    // bowls to him.
    void Build(bool playerBowls) {
        // The innings choice is made inside this callback because BuildGround first resets the
        // CONTROLLER settings, which would wipe an earlier one. The callback runs after the values
        // are filled and before the controller and match are attached.
        BuildGround([this, playerBowls](platform::Scene& s) {
            cricket::CONTROLLER::meFirstBatting = playerBowls ? 0 : 1;
            cricket::BuildStadiumView(s, values);
        });
        // With automatic bowling off, the delivery waits for the taps and drags that the tests
        // inject.
        ground->autoBowlForUser = false;
        // The view dresses the spot as it starts.
        engine->Frame();
        ring = scene().Find("BowlingSpot/BowlingSpotModel/Look");
    }
    platform::Vec3 Spot() const { return ground->objects().BowlingSpot->Position(); }
    // The ASSERT here leaves only this helper, so after a hidden ring the calling test still goes
    // on to its next line.
    void ExpectRingOnSpot(const char* when) const {
        ASSERT_TRUE(ring->activeInHierarchy()) << when;
        const Vec3 at = ring->Position();
        EXPECT_NEAR(at.x, Spot().x, 1e-4f) << when;
        EXPECT_NEAR(at.z, Spot().z, 1e-4f) << when;
        // Just over the pitch's surface, whatever height the marker keeps.
        EXPECT_GT(at.y, 0.006f) << when;
        EXPECT_LT(at.y, 0.04f) << when;
    }
    platform::GameObject* ring = nullptr;
};

TEST_F(SpotRingTest, TheRingFollowsTheDragInsideTheBoxAndLeavesAsTheBallReachesTheBat) {
    Build(true);
    ASSERT_NE(ring, nullptr);
    const auto* renderer = ring->GetComponent<platform::MeshRenderer>();
    ASSERT_TRUE(renderer && renderer->mesh() && renderer->mesh()->Valid());
    EXPECT_GT(renderer->mesh()->TriangleCount(), 0u);
    EXPECT_FALSE(renderer->lit()) << "bright whatever the light";
    ASSERT_TRUE(RunUntil([&] { return ground->bowlingControls.WaitingForPlayer(); }));
    EXPECT_FALSE(ring->activeInHierarchy()) << "no spot before the run-up places it";
    // Two taps answer the controls that are waiting for the player; the frames after each give the
    // game time to take it in before the next.
    for (int tap = 0; tap < 2; ++tap) {
        engine->input().Tap({640.0f, 300.0f});
        engine->RunFrames(3);
    }
    ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
    engine->RunFrames(1);
    ASSERT_TRUE(ground->userBowlerCanMoveBowlingSpot);
    ExpectRingOnSpot("placed at the run-up's start");

    // A finger drags the spot and the ring goes with it, frame by frame; dragged on, both stop at the edge
    // of the box.
    const cricket::UserSpotLimits box = cricket::UserSpotBox(
        ground->objects().UserBowlingMinLimit->Position(), ground->objects().UserBowlingMaxLimit->Position());
    platform::Vec2 finger{700.0f, 400.0f};
    engine->input().InjectPointer(1, platform::PointerPhase::Began, finger);
    engine->RunFrames(1);
    // Read after the frame that handles the press, so the distance below counts only the three
    // moves.
    const Vec3 before = Spot();
    for (int frame = 0; frame < 3; ++frame) {
        finger += platform::Vec2(3.0f, 0.0f);
        engine->input().InjectPointer(1, platform::PointerPhase::Moved, finger);
        engine->RunFrames(1);
        ExpectRingOnSpot("while dragged");
    }
    // Three moves of 3 pixels make 9, and at 0.02 a pixel that is 0.18 to the right, unless the
    // edge of the box comes first.
    EXPECT_NEAR(Spot().x, std::min(box.maxX, before.x + 9.0f * 0.02f), 1e-3f);
    // Up to eight moves of 40 pixels would carry the spot 6.4 at the same rate, so it must run
    // into the edge. The loop also ends if the spot is frozen, as later drags would do nothing.
    for (int frame = 0; frame < 8 && ground->userBowlerCanMoveBowlingSpot; ++frame) {
        finger += platform::Vec2(40.0f, 0.0f);
        engine->input().InjectPointer(1, platform::PointerPhase::Moved, finger);
        engine->RunFrames(1);
        ASSERT_LE(Spot().x, box.maxX + 1e-4f);
        ExpectRingOnSpot("dragged against the edge");
    }
    EXPECT_NEAR(Spot().x, box.maxX, 1e-4f);
    engine->input().InjectPointer(1, platform::PointerPhase::Ended, finger);

    // Locked at the run-up's freeze, it stops spinning and settles a little smaller, still on its spot.
    ASSERT_TRUE(RunUntil([&] { return ground->userBowlingSpotSelected; }, 500));
    engine->RunFrames(15);
    const Vec3 settled = Spot();
    // Fifteen frames may already have carried the bowler past his run-up, so the settled ring is
    // checked only while the action is still 2.
    if (ground->action == 2) {
        EXPECT_LT(ring->localScale.x, 1.0f);
        ExpectRingOnSpot("locked");
    }
    // The ball reaches the bat's last chance: the spot and its ring go.
    ASSERT_TRUE(RunUntil([&] { return ground->action == 3 && ground->path.position.z > 9.85f; }, 500));
    engine->RunFrames(1);
    EXPECT_FALSE(ring->activeInHierarchy());
    EXPECT_NEAR(settled.x, box.maxX, 1e-4f) << "the spot bowled is the one the ring showed";
}

TEST_F(SpotRingTest, TheComputersSpotIsShownToTheBatsmanTheSameWay) {
    Build(false);
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(RunUntil([&] { return ground->action == 2; }));
    engine->RunFrames(1);
    // A full toss does not pitch, so the ring is expected only for the other deliveries.
    if (!ground->IsFullTossBall) ExpectRingOnSpot("the computer's spot");
    // The action may have moved past 3 by the time the ball is this far, so later stages are
    // accepted too.
    ASSERT_TRUE(RunUntil([&] { return ground->action >= 3 && ground->path.position.z > 9.85f; }, 500));
    engine->RunFrames(1);
    EXPECT_FALSE(ring->activeInHierarchy());
}

TEST(SpotRingMotionTest, SpinsWhileMovableThenRunsDownToRestSmaller) {
    cricket::SpotRingMotion motion;
    cricket::StepSpotRing(motion, false, 0.25f);
    // A movable spot turns at 360 degrees a second, so a quarter of a second gives 90.
    EXPECT_NEAR(motion.angle, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(motion.scale, 1.0f);
    // Locked: half a second from full spin to rest.
    cricket::StepSpotRing(motion, true, 0.25f);
    // Locking takes the spin from 360 to 0 in half a second, so halfway through it is 180.
    EXPECT_NEAR(motion.spin, 180.0f, 1e-3f);
    EXPECT_LT(motion.scale, 1.0f);
    const float angle = motion.angle;
    for (int i = 0; i < 10; ++i)
        cricket::StepSpotRing(motion, true, 0.1f);
    // Ten more steps make a full second, twice what is needed, so spin must stop at zero and not
    // turn negative, and the scale must stop at 0.8.
    EXPECT_FLOAT_EQ(motion.spin, 0.0f);
    EXPECT_FLOAT_EQ(motion.scale, 0.8f);
    const float rested = motion.angle;
    cricket::StepSpotRing(motion, true, 0.1f);
    EXPECT_FLOAT_EQ(motion.angle, rested);
    EXPECT_GT(rested, angle);
}

} // namespace
