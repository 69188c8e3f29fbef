/*
 * Checks that the ground's animation clips carry the names, events and poses that the frame
 * constants and marker names in the ground headers rely on. The plain tests load clips into a
 * fresh ClipLibrary and read the data directly: event frames, frame counts and sampled Pelvis
 * positions. The two fixture tests play clips instead, passing 0.04 to the engine fixture, the
 * length of one frame at the 25 frames a second the clips are checked for. They then measure where
 * the bat, the pelvis or the bowling hand is in the scene.
 */
#include "ground/ball_path.h"
#include "ground/fielding_rules.h"
#include "ground/ground_controller.h"
#include "ground/ground_markers.h"
#include "ground/ground_scene.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "tests/common/engine_fixture.h"

#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

using platform::AnimationClip;
using platform::ClipLibrary;

struct RunUpCase {
    const char* type;
    int number;
};

// Feeds both the event-order test and the playback test, so a row added here is covered by both.
// Only "fast" has its own frame numbers in the checks; medium and spin share the others.
const RunUpCase kRunUps[] = {{"fast", 1},   {"fast", 2}, {"medium", 1},
                             {"medium", 2}, {"spin", 1}, {"spin", 2}};

// Gives the frame of the first event with that name, or -1 if the clip has none. Callers that
// expect a frame above 0 therefore fail on a missing event as well as on one at the very start.
int EventFrame(const AnimationClip& clip, std::string_view name) {
    for (const platform::AnimationEvent& e : clip.events)
        if (e.name == name) return e.frame;
    return -1;
}

TEST(GroundClips, EveryClipLoadsUnderItsBareName) {
    ClipLibrary library;
    EXPECT_EQ(cricket::LoadGroundClips(library), static_cast<int>(cricket::GroundClipNames().size()));
    // FigureJointNames() is called twice, so the iterator pair needs both calls to refer to the
    // same container. The set holds views, so those names must also outlive it.
    const std::set<std::string_view> joints(cricket::FigureJointNames().begin(),
                                            cricket::FigureJointNames().end());
    for (const std::string& name : cricket::GroundClipNames()) {
        ASSERT_TRUE(library.Contains(name)) << name;
        const auto clip = library.Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_FLOAT_EQ(clip->frameRate, 25.0f) << name;
        EXPECT_FALSE(clip->loop) << name;
        EXPECT_FALSE(clip->joints.empty()) << name;
        // Every curve drives a joint of the figure rig, so nothing in a clip is silently ignored.
        for (const auto& [joint, curve] : clip->joints) {
            // The bat joint is accepted beside the figure's own joints; the fielders' test further
            // down makes no such exception.
            EXPECT_TRUE(joints.count(joint) || joint == cricket::kBatJoint) << name << " " << joint;
            EXPECT_TRUE(curve.HasPosition() || curve.HasRotation()) << name << " " << joint;
        }
    }
    // Loading twice keeps one clip per name.
    const size_t size = library.Size();
    // The result counts the clips handled by this call, not those newly added: the second load
    // reports the full number again while the size stays put.
    EXPECT_EQ(cricket::LoadGroundClips(library), static_cast<int>(cricket::GroundClipNames().size()));
    EXPECT_EQ(library.Size(), size);
}

TEST(GroundClips, RunUpsReleaseAfterTheFrontFootAndTheSlowMotionFrames) {
    ClipLibrary library;
    cricket::LoadGroundClips(library);
    for (const RunUpCase& c : kRunUps) {
        const std::string name = cricket::BowlerRunUpClipName(c.type, c.number);
        SCOPED_TRACE(name);
        const auto clip = library.Get(name);
        ASSERT_NE(clip, nullptr);
        // Exactly three events, in the order indexed below. This is an ASSERT because the indexing
        // would run past the end of a shorter list.
        ASSERT_EQ(clip->events.size(), 3u);
        EXPECT_EQ(clip->events[0].name, cricket::kCameraZoomEvent);
        EXPECT_EQ(clip->events[1].name, cricket::kFreezeSpotEvent);
        EXPECT_EQ(clip->events[2].name, cricket::kReleaseEvent);
        const int zoom = clip->events[0].frame;
        const int freeze = clip->events[1].frame;
        const int release = clip->events[2].frame;
        EXPECT_LT(zoom, freeze);
        EXPECT_LT(freeze, release);
        // The spot is locked before the front foot lands; the release follows the over-step frame and the
        // replay's ultra slow motion frame, both read while the run-up plays.
        const int frontFoot = cricket::FrontFootFrame(c.type);
        const int ultraSlow = cricket::UltraSlowMotionFrame(c.type);
        // For a fast bowler the spot must freeze before frame 78 and the ball leave after frame
        // 84; for medium and spin the limits are 156 and 166. As the ultra slow motion frame is
        // the later of the two, the release also comes after the front foot.
        EXPECT_LT(freeze, frontFoot);
        EXPECT_GT(release, ultraSlow);
        EXPECT_LT(release, clip->frameCount - 1) << "a follow-through after the release";
        // The type is a const char*, so it is wrapped in a string_view to compare the text and not
        // the pointers.
        EXPECT_EQ(frontFoot, std::string_view(c.type) == "fast" ? 78 : 156);
        EXPECT_EQ(ultraSlow, std::string_view(c.type) == "fast" ? 84 : 166);
    }
}

TEST(GroundClips, KeeperStancesAndTake) {
    ClipLibrary library;
    cricket::LoadGroundClips(library);
    for (std::string_view name : {cricket::kKeeperReadyClip, cricket::kKeeperReadyForSpinClip}) {
        const auto clip = library.Get(name);
        ASSERT_NE(clip, nullptr) << name;
        // The crouch settles well within the bowler's run-up.
        EXPECT_LE(clip->Length(), 1.0f) << name;
        // Looked up first because at() throws on a missing joint. The sample at frameCount is the
        // end of the clip, where the pelvis must be down below 0.7.
        ASSERT_TRUE(clip->joints.count("Pelvis")) << name;
        EXPECT_LT(clip->joints.at("Pelvis").SamplePosition(static_cast<float>(clip->frameCount)).y, 0.7f)
            << name;
    }
    for (std::string_view name : {cricket::kKeeperTakeClip, std::string_view("extremeLeftJump"),
                                  std::string_view("extremeRightJump2")}) {
        const auto take = library.Get(name);
        ASSERT_NE(take, nullptr) << name;
        EXPECT_GT(EventFrame(*take, cricket::kKeeperTakeEvent), 0) << name;
        EXPECT_LT(EventFrame(*take, cricket::kKeeperTakeEvent), take->frameCount) << name;
    }
    // The dives go to opposite sides.
    const auto left = library.Get("extremeLeftJump");
    const auto right = library.Get("extremeRightJump2");
    ASSERT_TRUE(left && right);
    // Both dives are sampled at the left clip's last frame, so they are compared at the same
    // moment.
    const float end = static_cast<float>(left->frameCount);
    // The product is negative only when the two x values have opposite signs: -1.2 and 1.2 give
    // -1.44, while two dives to one side, or one that stays at 0, fail.
    EXPECT_LT(left->joints.at("Pelvis").SamplePosition(end).x *
                  right->joints.at("Pelvis").SamplePosition(end).x,
              0.0f);
}

// The fielders' clips: every one loads under its prefixed name and drives the rig; the run and the
// celebration run repeat, and the stance settles once and holds (nine fielders stand most of the match);
// the dive slides for its first frames and the throw lets go on its frame.
TEST(GroundClips, FielderClipsLoadWithTheFramesTheFieldersWaitFor) {
    ClipLibrary library;
    const auto& names = cricket::GroundController::FielderClipNames();
    // A fixed count, so adding or removing a fielder clip means changing it here too.
    EXPECT_EQ(names.size(), 16u);
    EXPECT_EQ(cricket::GroundController::LoadFielderClips(library), static_cast<int>(names.size()));
    const std::set<std::string_view> joints(cricket::FigureJointNames().begin(),
                                            cricket::FigureJointNames().end());
    for (const std::string& bare : names) {
        const std::string name = cricket::GroundController::FielderClipName(bare);
        const auto clip = library.Get(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name, name);
        EXPECT_FLOAT_EQ(clip->frameRate, 25.0f) << name;
        // Works both ways: these two must repeat and the other clips must not, so a new looping
        // clip has to be named here.
        EXPECT_EQ(clip->loop, bare == "run" || bare == "celebrationRun") << name;
        ASSERT_TRUE(clip->joints.count("Pelvis")) << name;
        for (const auto& [joint, curve] : clip->joints)
            EXPECT_TRUE(joints.count(joint)) << name << " " << joint;
    }
    const auto dive = library.Get(cricket::GroundController::FielderClipName("diveStraight"));
    ASSERT_NE(dive, nullptr);
    EXPECT_GT(dive->frameCount, cricket::kDiveSlideFrames);
    // The pelvis must be low by the frame on which the slide ends, not merely by the end of the
    // clip.
    EXPECT_LT(dive->joints.at("Pelvis").SamplePosition(cricket::kDiveSlideFrames).y, 0.5f)
        << "down by the end of the slide";
    const auto throwing = library.Get(cricket::GroundController::FielderClipName("throw"));
    ASSERT_NE(throwing, nullptr);
    // The throw's frame is held twice, as an event in the clip and as a constant, and the two have
    // to move together.
    EXPECT_EQ(EventFrame(*throwing, "FielderReleasesBall"), cricket::kFielderThrowReleaseFrame);
    EXPECT_LT(cricket::kFielderThrowReleaseFrame, throwing->frameCount);
    for (const char* take : {"highCatch", "chestCatch", "hipCatch", "lowCatch", "sideCatch"}) {
        const auto clip = library.Get(cricket::GroundController::FielderClipName(take));
        ASSERT_NE(clip, nullptr) << take;
        EXPECT_GT(EventFrame(*clip, "FielderTakesBall"), 0) << take;
    }
    // The hands reach higher for a high catch than for a low one.
    const auto high = library.Get(cricket::GroundController::FielderClipName("highCatch"));
    const auto low = library.Get(cricket::GroundController::FielderClipName("lowCatch"));
    // Reach is judged by pelvis height at fixed frames, 10 and 9, which are not looked up from the
    // events; retiming either clip changes what is compared.
    EXPECT_GT(high->joints.at("Pelvis").SamplePosition(10).y, low->joints.at("Pelvis").SamplePosition(9).y);
}

// A left ball passes under the bat all through the leave, and the leave ends back in the backlift.
class LeaveClip : public testing_common::EngineTest {
protected:
    LeaveClip() : EngineTest(0.04) {
        // The scene has to be registered under its name before LoadScene can ask for it.
        engine->scenes().RegisterScene("Ground", [](platform::Scene& s) { cricket::BuildGroundScene(s); });
        engine->scenes().LoadScene("Ground");
    }
};

TEST_F(LeaveClip, TheBatStaysClearOfABallAtTheStumps) {
    platform::GameObject* batsman = cricket::FindGroundObject(scene(), cricket::markers::Batsman);
    ASSERT_NE(batsman, nullptr);
    auto* animator = batsman->GetComponent<platform::Animator>();
    ASSERT_NE(animator, nullptr);
    platform::GameObject* bat = cricket::FindGroundObject(scene(), cricket::markers::BatCollider);
    ASSERT_NE(bat, nullptr);
    // Taken before the clip plays, this is the backlift height that both final checks measure
    // against.
    const platform::Vec3 rest = bat->Position();
    ASSERT_TRUE(animator->Play(cricket::kLeaveClip));
    float highest = rest.y;
    // 40 frames of 0.04 make 1.6 seconds, which must outlast the leave, since the last check
    // expects the bat back at rest.
    for (int frame = 0; frame < 40; ++frame) {
        engine->Frame();
        // Three rays at ball heights on the middle line, from z 8.0 to 9.5. Trigger colliders
        // count as hits, and a hit on anything but the bat is allowed.
        for (float y : {0.1f, 0.4f, 0.8f}) {
            platform::RaycastHit hit;
            const bool touched = platform::Physics().Raycast(
                platform::Vec3(0.0f, y, 8.0f), platform::Vec3(0, 0, 1), 1.5f,
                platform::LayerBit(cricket::kPlayersLayer), hit, platform::QueryTriggers::Collide);
            // The collider is read only after a hit, as the && stops early when the ray touched
            // nothing.
            EXPECT_FALSE(touched && hit.collider->gameObject().name() == cricket::markers::BatCollider)
                << frame << " " << y;
        }
        highest = std::max(highest, bat->Position().y);
    }
    // Without a real lift of 0.3, a clip that left the bat still could pass the rest of the test.
    EXPECT_GT(highest, rest.y + 0.3f);
    EXPECT_NEAR(bat->Position().y, rest.y, 1e-3f);
}

// Played on a bowler placed at his start point, the run-up brings him to the delivery stride at the
// front-foot frame and puts the bowling hand near the release point at the release.
class RunUpPlayback : public testing_common::EngineTest, public ::testing::WithParamInterface<RunUpCase> {
protected:
    RunUpPlayback() : EngineTest(0.04) {}
};

// Notes each animation event with the frame it arrived on. The handler uses the animator pointer
// unchecked, so it must be set before a clip plays.
struct EventLog : platform::Component {
    std::vector<std::pair<std::string, int>> events;
    platform::Animator* animator = nullptr;
    void OnAnimationEvent(std::string_view name) override {
        events.emplace_back(std::string(name), animator->CurrentFrame());
    }
};

TEST_P(RunUpPlayback, ReachesTheCreaseAndReleasesFromTheHand) {
    const RunUpCase c = GetParam();
    cricket::LoadGroundClips(engine->animations().clips());
    // The same false and true go to ReleasePointX below, so that the start point and the expected
    // release belong to the same delivery.
    const cricket::BowlerStartPoints start = cricket::BowlerStartPointsFor(c.type, c.number, false, true);
    platform::GameObject* bowler = scene().CreateObject("Bowler");
    bowler->localPosition = start.bowler;
    // The figure must be built before the pelvis and hand are looked up by name.
    cricket::BuildFigure(*bowler);
    auto* animator = bowler->AddComponent<platform::Animator>();
    auto* log = bowler->AddComponent<EventLog>();
    log->animator = animator;
    const std::string name = cricket::BowlerRunUpClipName(c.type, c.number);
    ASSERT_TRUE(animator->Play(name));

    platform::GameObject* pelvis = bowler->FindChild("Pelvis");
    platform::GameObject* hand = bowler->Find("Pelvis/Spine/ArmR/ForearmR/HandR");
    ASSERT_NE(pelvis, nullptr);
    ASSERT_NE(hand, nullptr);
    const int frontFoot = cricket::FrontFootFrame(c.type);
    bool checkedStride = false;
    // Zero means "not captured yet": the loop stores the hand's position on the first frame that
    // ends with the release as the latest event, and later frames leave it alone.
    platform::Vec3 handAtRelease{0.0f};
    for (int frame = 0; frame < 260 && animator->IsPlaying(); ++frame) {
        engine->Frame();
        // Matching one exact frame relies on the engine stepping a single clip frame at a time.
        // The flag limits the check to once, and its test after the loop catches a run-up that
        // skipped the frame.
        if (!checkedStride && animator->CurrentFrame() == frontFoot) {
            EXPECT_NEAR(pelvis->Position().z, -9.3f, 0.05f) << name;
            checkedStride = true;
        }
        if (!log->events.empty() && log->events.back().first == cricket::kReleaseEvent &&
            handAtRelease == platform::Vec3(0.0f))
            handAtRelease = hand->Position();
    }
    EXPECT_TRUE(checkedStride) << name;
    ASSERT_EQ(log->events.size(), 3u) << name;
    EXPECT_EQ(log->events[2].first, cricket::kReleaseEvent);
    // The ball leaves at z -8.8, half a unit beyond the pelvis's -9.3 at the stride. With the
    // tolerance of 0.25 the hand may be anywhere from -9.05 to -8.55.
    const platform::Vec3 release(cricket::ReleasePointX(false, true),
                                 cricket::kBallRadius + cricket::kDeliveryArcHeight, -8.8f);
    EXPECT_NEAR(handAtRelease.x, release.x, 0.1f) << name;
    EXPECT_NEAR(handAtRelease.y, release.y, 0.15f) << name;
    EXPECT_NEAR(handAtRelease.z, release.z, 0.25f) << name;
}

// Names the cases "fast1" to "spin2"; GoogleTest needs these suffixes to be unique and free of
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(AllRunUps, RunUpPlayback, ::testing::ValuesIn(kRunUps),
                         [](const ::testing::TestParamInfo<RunUpCase>& runUp) {
                             return std::string(runUp.param.type) + std::to_string(runUp.param.number);
                         });

} // namespace
