/*
 * Drives animators step by step and checks when events fire, what pose the joints get and how
 * playback copes with changes made inside event handlers. The fixture owns an animation system and
 * a scene; its Frame method advances the clock, counts a step and updates the system, while an
 * EventLog on the actor notes each event with that step. Tests compare the log with figures worked
 * out at 25 frames a second. Separate tests cover curve sampling, reading clip text and the clip
 * library.
 */
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "tests/common/log_capture.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using platform::AnimationClip;
using platform::AnimationEvent;
using platform::Animator;
using platform::Component;
using platform::GameObject;
using platform::Quat;
using platform::Vec3;

namespace {

// The release event sits on frame 42, and 42 / 25 gives 1.68 seconds.
constexpr float kReleaseTime = 42.0f / 25.0f;

// Records every event the object's animator fires, with where the playhead was, and can react to one.
struct EventLog : Component {
    struct Entry {
        std::string name;
        int step;
        int frame;
        float time;
    };
    // Keeps a pointer to the fixture's counter and not its value, so each entry gets the step
    // current at the time of the event. The counter must outlive this component.
    explicit EventLog(const int* step) : step_(step) {}
    void OnAnimationEvent(std::string_view name) override {
        // Looked up on the same object and used without a check, so an EventLog belongs only on
        // objects that have an Animator.
        const Animator* animator = gameObject().GetComponent<Animator>();
        // The entry is stored before react runs, because the reaction may restart the animator or
        // destroy the object, and the playhead noted here should be the one that fired the event.
        entries.push_back({std::string(name), *step_, animator->CurrentFrame(), animator->Time()});
        if (react) react(name);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& e : entries)
            names.push_back(e.name);
        return names;
    }
    // Returns the first entry of that name, or null. The pointer leads into the vector, so it goes
    // stale when another event is recorded or the entries are cleared.
    const Entry* Find(std::string_view name) const {
        for (const Entry& e : entries)
            if (e.name == name) return &e;
        return nullptr;
    }
    int Count(std::string_view name) const {
        return static_cast<int>(
            std::count_if(entries.begin(), entries.end(), [name](const Entry& e) { return e.name == name; }));
    }

    std::vector<Entry> entries;
    std::function<void(std::string_view)> react;

private:
    const int* step_;
};

// The frame rate is not set here, so clips keep the default; the arithmetic in the tests relies on
// that being 25.
AnimationClip MakeClip(std::string name, int frames, bool loop, std::vector<AnimationEvent> events) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.frameCount = frames;
    clip.loop = loop;
    clip.events = std::move(events);
    return clip;
}

bool SameRotation(const Quat& a, const Quat& b, float tolerance = 1e-4f) {
    // q and -q are the same rotation, so the sign of the dot product is dropped. For unit
    // quaternions it is the cosine of half the angle between them, and the default tolerance of
    // 1e-4 allows about 1.6 degrees.
    return std::abs(std::abs(glm::dot(a, b)) - 1.0f) < tolerance;
}

class AnimationTest : public ::testing::Test {
protected:
    // The system is made current before a test creates its first animator, and the clock is reset
    // so that time left by another test does not count.
    AnimationTest() {
        platform::Time().Reset();
        platform::SetCurrentAnimationSystem(&system);
        // Release and Follow sit on neighbouring frames, which lets a test tell whether one step
        // covered both.
        system.clips().Register(MakeClip("Bowl", 60, false, {{0, "Start"}, {42, "Release"}, {43, "Follow"}}));
    }
    // Objects are destroyed while the system is still current; clearing it first would leave their
    // animators to go away without one.
    ~AnimationTest() override {
        scene.DestroyAll();
        platform::SetCurrentAnimationSystem(nullptr);
        platform::Time().Reset();
    }

    void Frame(double seconds) {
        platform::Time().BeginFrame(seconds);
        // Counted before the update, so events of the first update carry step 1.
        ++step;
        system.Update();
        platform::Time().EndFrame();
    }
    void Frames(int count, double seconds) {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }

    // Plain pointers to things the scene holds. They must not be used once the object has been
    // swept or the scene emptied.
    struct Actor {
        GameObject* object;
        Animator* animator;
        EventLog* log;
    };
    Actor MakeActor(const std::string& name) {
        GameObject* object = scene.CreateObject(name);
        Animator* animator = object->AddComponent<Animator>();
        EventLog* log = object->AddComponent<EventLog>(&step);
        return {object, animator, log};
    }

    // Declared before the scene, and members are destroyed in reverse order, so the system
    // outlives the scene.
    platform::AnimationSystem system;
    platform::Scene scene{"Animation"};
    int step = 0;
};

struct StepCase {
    double seconds;
    bool releaseAndFollowInOneStep;
};

// Joins the shared fixture with a step length, so its test body runs once for each StepCase.
class AnimationStepTest : public AnimationTest, public ::testing::WithParamInterface<StepCase> {};

// Frame steps shorter than, equal to and longer than a frame of the clip (0.5 s is held to the engine's
// longest frame, a third of a second, which still spans several frames).
// The animator samples with a cursor kept between frames: it must give the very bits of the plain sample,
// for keys close together (the straight mix), far apart, on opposite sides (the short way round), repeated
// frames, single keys, and frames before, after and between keys, played forward, backward and jumping.
TEST(JointCurveTest, SampleWithACursorGivesTheSameBitsAsThePlainSample) {
    // The fixed seed makes a failing round repeatable.
    platform::Random random(7);
    const auto unit = [&random] {
        const Quat q(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                     random.Range(-1.0f, 1.0f));
        // A quaternion close to zero cannot be normalised without dividing by almost nothing, so
        // the identity stands in for it.
        return glm::length(q) > 1e-3f ? glm::normalize(q) : platform::kIdentityQuat;
    };
    for (int round = 0; round < 40; ++round) {
        AnimationClip clip;
        clip.name = "Curve";
        clip.frameCount = 50;
        platform::JointCurve& curve = clip.joints["J"];
        // Gives 1 to 7 keys, so single-key curves come up regularly.
        const int keys = 1 + round % 7;
        float frame = random.Range(-2.0f, 3.0f);
        for (int k = 0; k < keys; ++k) {
            Quat q = unit();
            // Keys 1 and 4 repeat the one before, so the rotation between them is constant.
            if (k > 0 && k % 3 == 1) q = curve.rotation.back().value; // held pose
            if (k > 0 && k % 3 == 2)
                q = -curve.rotation.back().value * Quat(1, 1e-4f, 0, 0); // near, far side
            // For keys 2 and 5, q was the previous value negated and turned very slightly: nearly
            // the same rotation on the opposite side, where a blend that ignores the sign would go
            // the long way round.
            curve.rotation.push_back({frame, q});
            // Adding nothing after key 2 puts key 3 on the same frame, so the span between them
            // has no length.
            frame += k == 2 ? 0.0f : random.Range(0.5f, 12.0f); // two keys on one frame too
        }
        clip.Normalise();
        // One cursor serves the whole list of frames, because the test is about state carried over
        // from earlier samples. A fresh cursor for each frame would hide such errors.
        platform::RotationCursor cursor;
        std::vector<float> frames;
        for (float f = -3.0f; f < frame + 3.0f; f += 0.37f)
            frames.push_back(f);
        // Plays backward over every second frame. The list grows inside the loop, so it goes by
        // index from a count taken beforehand; iterators could be invalidated by push_back.
        for (int i = static_cast<int>(frames.size()) - 1; i >= 0; i -= 2)
            frames.push_back(frames[static_cast<size_t>(i)]);
        for (int i = 0; i < 30; ++i)
            frames.push_back(random.Range(-3.0f, frame + 3.0f));
        // Exact key frames are the boundaries where a cursor could choose the neighbouring span.
        for (const platform::RotationKey& key : curve.rotation)
            frames.push_back(key.frame);
        for (const float f : frames) {
            const Quat plain = curve.SampleRotation(f);
            const Quat kept = curve.SampleRotation(f, cursor);
            // Compares raw bytes, which is stricter than ==: it tells 0 from -0 and also q from
            // -q.
            ASSERT_EQ(std::memcmp(&plain, &kept, sizeof plain), 0)
                << "round " << round << " frame " << f << ": " << plain.w << " " << plain.x << " " << plain.y
                << " " << plain.z << " against " << kept.w << " " << kept.x << " " << kept.y << " " << kept.z;
        }
    }
}

TEST_P(AnimationStepTest, EachEventFiresOnceWhenThePlayheadReachesItsFrame) {
    const StepCase c = GetParam();
    Actor bowler = MakeActor("Bowler");
    ASSERT_TRUE(bowler.animator->Play("Bowl"));
    // The clip lasts 60 / 25 = 2.4 seconds, or 240 steps of 0.01. The cap of 1000 only stops the
    // loop if playback never ends.
    for (int i = 0; i < 1000 && bowler.animator->IsPlaying(); ++i)
        Frame(c.seconds);
    ASSERT_FALSE(bowler.animator->IsPlaying());

    ASSERT_EQ(bowler.log->Names(), (std::vector<std::string>{"Start", "Release", "Follow"}));
    EXPECT_EQ(bowler.log->Find("Start")->step, 1);
    const EventLog::Entry* release = bowler.log->Find("Release");
    // Taken from the clock and not from the test case, because a step of 0.5 is shortened to a
    // third of a second.
    const float stepSeconds = platform::Time().deltaTime();
    EXPECT_GE(release->time, kReleaseTime - 1e-4f);
    // The two bounds together say that this was the first step at or past 1.68. With steps of 0.1
    // the event fires at 1.7, and the step before stood at 1.6.
    EXPECT_LT(release->time - stepSeconds, kReleaseTime - 1e-4f) << "fired a step late";
    if (c.seconds <= 0.04) {
        // Longer steps can jump past frame 42 before the event is handled, so the exact frame is
        // checked just for steps of at most one frame.
        EXPECT_EQ(release->frame, 42);
    }
    EXPECT_EQ(release->step == bowler.log->Find("Follow")->step, c.releaseAndFollowInOneStep);

    // Held on its end.
    EXPECT_EQ(bowler.animator->NormalizedTime(), 1.0f);
    // The normalised time reaches 1, but frames count from 0, so the last of 60 is 59.
    EXPECT_EQ(bowler.animator->CurrentFrame(), 59);
    EXPECT_EQ(bowler.animator->CurrentClip(), "Bowl");
    Frames(3, c.seconds);
    EXPECT_EQ(bowler.log->entries.size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, AnimationStepTest,
                         ::testing::Values(StepCase{0.01, false}, StepCase{0.04, false}, StepCase{0.1, false},
                                           StepCase{0.5, true}));

TEST_F(AnimationTest, SpeedScalesWhenEventsFire) {
    Actor bowler = MakeActor("Bowler");
    // A step of 0.04 moves the playhead by speed × 1 frame, so frame 42 needs 42 steps at normal
    // speed, 21 at double and 84 at half.
    for (auto [speed, releaseStep] : std::vector<std::pair<float, int>>{{1.0f, 42}, {2.0f, 21}, {0.5f, 84}}) {
        SCOPED_TRACE(speed);
        bowler.log->entries.clear();
        // Restarted so that steps are counted from this Play call.
        step = 0;
        bowler.animator->SetSpeed(speed);
        bowler.animator->Play("Bowl");
        Frames(100, 0.04);
        ASSERT_NE(bowler.log->Find("Release"), nullptr);
        EXPECT_EQ(bowler.log->Find("Release")->step, releaseStep);
        EXPECT_EQ(bowler.log->Count("Release"), 1);
    }
}

TEST_F(AnimationTest, PausedGameOrZeroSpeedFreezesThePlayhead) {
    Actor bowler = MakeActor("Bowler");
    platform::Time().timeScale = 0.0f;
    bowler.animator->Play("Bowl");
    Frames(5, 0.04);
    // The first frame is reached by Play itself, so its event fires even while paused, once.
    EXPECT_EQ(bowler.log->Names(), std::vector<std::string>{"Start"});
    EXPECT_EQ(bowler.animator->Time(), 0.0f);

    platform::Time().timeScale = 1.0f;
    // Stops one frame short of the release on frame 42, so the slightest drift during the frozen
    // stretches would fire it.
    Frames(41, 0.04);
    EXPECT_EQ(bowler.animator->CurrentFrame(), 41);
    platform::Time().timeScale = 0.0f;
    Frames(20, 0.04);
    bowler.animator->SetSpeed(0.0f);
    platform::Time().timeScale = 1.0f;
    Frames(20, 0.04);
    {
        testing_common::LogCapture log;
        // A negative speed is refused with a warning and becomes 0, so clips cannot be played
        // backward this way.
        bowler.animator->SetSpeed(-2.0f);
        EXPECT_TRUE(log.HasWarningOrError());
        EXPECT_EQ(bowler.animator->speed(), 0.0f);
    }
    Frames(5, 0.04);
    EXPECT_EQ(bowler.animator->CurrentFrame(), 41);
    EXPECT_EQ(bowler.log->Count("Release"), 0);
    // A frozen clip still counts as playing.
    EXPECT_TRUE(bowler.animator->IsPlaying("Bowl"));

    bowler.animator->SetSpeed(1.0f);
    const int resumedAt = step;
    Frame(0.04);
    ASSERT_NE(bowler.log->Find("Release"), nullptr);
    // The release comes on the very next step, which shows that no time was saved up while frozen.
    EXPECT_EQ(bowler.log->Find("Release")->step, resumedAt + 1);
}

TEST_F(AnimationTest, LoopingClipFiresItsEventsOnEveryLoop) {
    system.clips().Register(MakeClip("Skip", 10, true, {{0, "Down"}, {5, "Up"}}));
    Actor keeper = MakeActor("Keeper");
    keeper.animator->Play("Skip");
    Frames(35, 0.04); // three and a half loops
    // In 35 frames Down falls on 0, 10, 20 and 30, and Up on 5, 15, 25 and 35. The last Up lies
    // exactly on the frame reached and must be included.
    EXPECT_EQ(keeper.log->Count("Down"), 4);
    EXPECT_EQ(keeper.log->Count("Up"), 4);
    for (size_t i = 0; i < keeper.log->entries.size(); ++i)
        EXPECT_EQ(keeper.log->entries[i].name, i % 2 == 0 ? "Down" : "Up") << i;
    EXPECT_TRUE(keeper.animator->IsPlaying());

    // Long steps that cross the loop's end: both events of each loop, in order, in the step that reaches
    // them.
    keeper.log->entries.clear();
    keeper.animator->Play("Skip");
    // The number of the coming step, so the differences below start at 0.
    const int first = step + 1;
    Frames(3, 0.5); // 8.3 frames each
    std::vector<std::pair<std::string, int>> seen;
    for (const auto& e : keeper.log->entries)
        seen.emplace_back(e.name, e.step - first);
    // The playhead reaches about 8.3, 16.7 and 25 frames. The first step covers frames 0 and 5,
    // the second 10 and 15, the third 20 and 25.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{
                        {"Down", 0}, {"Up", 0}, {"Down", 1}, {"Up", 1}, {"Down", 2}, {"Up", 2}}));

    // One step over many loops of a short clip.
    system.clips().Register(MakeClip("Tick", 2, true, {{1, "Tock"}}));
    keeper.log->entries.clear();
    keeper.animator->SetSpeed(2.0f);
    keeper.animator->Play("Tick");
    Frame(0.5); // 16.7 frames: loops 0 to 8, the event on frames 1, 3, ... 15
    EXPECT_EQ(keeper.log->Count("Tock"), 8);
}

TEST_F(AnimationTest, SetTimeJumpsWithoutFiringWhatItSkips) {
    system.clips().Register(MakeClip("Walk", 60, false, {{10, "A"}, {30, "B"}, {50, "C"}}));
    Actor umpire = MakeActor("Umpire");
    umpire.animator->Play("Walk");
    Frame(0.04);
    umpire.animator->SetTime(1.6f); // frame 40
    // The jump shows at once, without an update in between.
    EXPECT_EQ(umpire.animator->CurrentFrame(), 40);
    Frames(30, 0.04);
    // Jumping from frame 1 to 40 passes A and B in silence. Playing on from there reaches C on
    // frame 50 and ends after 20 of the 30 steps.
    EXPECT_EQ(umpire.log->Names(), std::vector<std::string>{"C"});
    EXPECT_FALSE(umpire.animator->IsPlaying());

    // Back into a clip that has ended: it plays on from there.
    umpire.animator->SetTime(1.0f);
    EXPECT_TRUE(umpire.animator->IsPlaying());
    EXPECT_NEAR(umpire.animator->NormalizedTime(), 25.0f / 60.0f, 1e-6);
    Frames(40, 0.04);
    // One second is frame 25, so B on 30 and C on 50 lie ahead again and fire a second time.
    EXPECT_EQ(umpire.log->Names(), (std::vector<std::string>{"C", "B", "C"}));
}

// Adds clips that move named joints. Idle and Wave hold constant poses, so a half-finished blend
// has a simple expected value, while Swing changes evenly from frame to frame.
class AnimationPoseTest : public AnimationTest {
protected:
    AnimationPoseTest() {
        AnimationClip idle = MakeClip("Idle", 50, false, {});
        idle.joints["Arm"].position = {{0, Vec3(0)}};
        idle.joints["Arm"].rotation = {{0, platform::kIdentityQuat}};
        // Names a joint that the test objects lack; such a curve must be passed over without
        // upsetting the others.
        idle.joints["NotOnThisRig"].position = {{0, Vec3(5)}};
        system.clips().Register(idle);
        AnimationClip wave = MakeClip("Wave", 50, false, {{0, "WaveStart"}});
        wave.joints["Arm"].position = {{0, Vec3(2, 0, 0)}};
        wave.joints["Arm"].rotation = {{0, glm::angleAxis(platform::kPi / 2, Vec3(0, 1, 0))}};
        system.clips().Register(wave);
        AnimationClip swing = MakeClip("Swing", 20, true, {});
        // The bat moves one unit per frame, so its x equals the frame number. The hand makes a
        // quarter turn over the same 20 frames, or 4.5 degrees per frame.
        swing.joints["Bat"].position = {{0, Vec3(0)}, {20, Vec3(20, 0, 0)}};
        swing.joints["Hand"].rotation = {{0, platform::kIdentityQuat},
                                         {20, glm::angleAxis(platform::kPi / 2, Vec3(1, 0, 0))}};
        system.clips().Register(swing);
    }
};

TEST_F(AnimationPoseTest, CrossFadeBlendsFromThePoseItHadIntoTheNewClip) {
    Actor player = MakeActor("Player");
    // The arm sits two levels down, so joints must be found by name below the animator's direct
    // children.
    GameObject* arm = player.object->CreateChild("Body")->CreateChild("Arm");
    // An arbitrary start that no clip contains, so reading the origin afterwards proves that Idle
    // was applied.
    arm->localPosition = Vec3(7, 7, 7);
    player.animator->Play("Idle");
    Frame(0.05);
    EXPECT_EQ(arm->localPosition, Vec3(0));

    ASSERT_TRUE(player.animator->CrossFade("Wave", 1.0f));
    Frames(10, 0.05);
    EXPECT_TRUE(player.animator->IsFading());
    // Ten steps of 0.05 are half of the one-second fade: x is halfway from 0 to 2, and the turn is
    // half of the quarter turn.
    EXPECT_NEAR(arm->localPosition.x, 1.0f, 1e-4);
    EXPECT_TRUE(SameRotation(arm->localRotation, glm::angleAxis(platform::kPi / 4, Vec3(0, 1, 0))));
    EXPECT_EQ(player.log->Names(), std::vector<std::string>{"WaveStart"});

    // Fading to the clip already playing changes nothing.
    const float time = player.animator->Time();
    EXPECT_TRUE(player.animator->CrossFade("Wave", 1.0f));
    EXPECT_EQ(player.animator->Time(), time);
    // Together with the first ten steps this makes 1.05 seconds, just past the end of the fade, so
    // the pose must be that of Wave alone.
    Frames(11, 0.05);
    EXPECT_FALSE(player.animator->IsFading());
    EXPECT_EQ(arm->localPosition, Vec3(2, 0, 0));
    EXPECT_TRUE(SameRotation(arm->localRotation, glm::angleAxis(platform::kPi / 2, Vec3(0, 1, 0))));

    player.animator->Play("Idle");
    Frame(0.05);
    // Play without a fade takes over at once and keeps nothing of the earlier pose.
    EXPECT_EQ(arm->localPosition, Vec3(0));
}

TEST_F(AnimationPoseTest, DestroyedJointsAreLeftAloneAndNewOnesWaitForTheNextPlay) {
    Actor batter = MakeActor("Batter");
    GameObject* hand = batter.object->CreateChild("Hand");
    GameObject* bat = hand->CreateChild("Bat");
    batter.animator->Play("Swing");
    Frames(5, 0.04);
    EXPECT_NEAR(bat->localPosition.x, 5.0f, 1e-3);
    // Five of 20 frames give a quarter of the quarter turn, which is pi / 8.
    EXPECT_TRUE(SameRotation(hand->localRotation, glm::angleAxis(platform::kPi / 8, Vec3(1, 0, 0))));

    bat->Destroy();
    Frame(0.04);
    // The destroyed bat can still be read until the sweep. It stays at 5, where a live joint would
    // have moved on to 6.
    EXPECT_NEAR(bat->localPosition.x, 5.0f, 1e-3);
    scene.SweepDestroyed(); // the bat is freed; AddressSanitizer reports any later write to it
    Frames(5, 0.04);
    // The clip ran on for 5 + 1 + 5 = 11 frames, and 11 / 20 of a quarter turn is 11 pi / 40.
    EXPECT_TRUE(SameRotation(hand->localRotation, glm::angleAxis(platform::kPi * 11 / 40, Vec3(1, 0, 0))));

    GameObject* spare = hand->CreateChild("Bat");
    Frame(0.04);
    // Joints are bound when a clip is started, so a new object with a matching name stays still
    // until the next Play.
    EXPECT_EQ(spare->localPosition, Vec3(0));
    batter.animator->Play("Swing", 0.5f);
    Frame(0.0);
    // The second argument of Play is a fraction of the clip: 0.5 of 20 frames is frame 10, hence x
    // = 10. The step of zero seconds applies that pose without moving on.
    EXPECT_NEAR(spare->localPosition.x, 10.0f, 1e-3);
}

TEST_F(AnimationTest, HandlersMayRestartTheAnimatorOrDestroyTheObject) {
    // The two events lie on neighbouring frames and are crossed in one long step, so whatever a
    // handler does on Switch must take effect before After is considered.
    system.clips().Register(MakeClip("Shot", 20, false, {{5, "Switch"}, {6, "After"}}));
    system.clips().Register(MakeClip("Run", 20, false, {{0, "RunStart"}}));

    Actor restarter = MakeActor("Restarter");
    restarter.log->react = [&](std::string_view name) {
        if (name == "Switch") restarter.animator->Play("Run");
    };
    Actor destroyer = MakeActor("Destroyer");
    destroyer.log->react = [&](std::string_view name) {
        if (name == "Switch") destroyer.object->Destroy();
    };
    // Created last and without a reaction. It shows that changes made by the other two handlers do
    // not disturb the rest of the same update.
    Actor bystander = MakeActor("Bystander");
    for (const Actor& a : {restarter, destroyer, bystander})
        a.animator->Play("Shot");

    Frame(0.5); // 8.3 frames: past both events
    // Restarting from the handler drops the remaining events of the old clip. The new clip's event
    // on frame 0 does not fire inside this update but in the next one, as checked at the end.
    EXPECT_EQ(restarter.log->Names(), std::vector<std::string>{"Switch"});
    EXPECT_EQ(restarter.animator->CurrentClip(), "Run");
    EXPECT_EQ(destroyer.log->Names(), std::vector<std::string>{"Switch"});
    EXPECT_EQ(bystander.log->Names(), (std::vector<std::string>{"Switch", "After"}));

    scene.SweepDestroyed();
    // The destroyed object's animator has left the system, so two of three remain.
    EXPECT_EQ(system.AnimatorCount(), 2u);
    Frame(0.04);
    EXPECT_EQ(restarter.log->Names(), (std::vector<std::string>{"Switch", "RunStart"}));
}

// Unloads the whole scene from inside an event, freeing the animator that is calling it.
struct Unloader : Component {
    explicit Unloader(platform::Scene* scene) : scene_(scene) {}
    // When this call returns, the component itself has been freed along with the animator, so
    // nothing here may touch a member afterwards.
    void OnAnimationEvent(std::string_view) override { scene_->DestroyAll(); }
    platform::Scene* scene_;
};

TEST_F(AnimationTest, AnimatorFreedByItsOwnEventStopsCleanly) {
    system.clips().Register(MakeClip("Shot", 20, false, {{5, "Unload"}, {6, "After"}}));
    GameObject* object = scene.CreateObject("Doomed");
    Animator* animator = object->AddComponent<Animator>();
    object->AddComponent<Unloader>(&scene);
    animator->Play("Shot");
    Frame(0.5);
    // The scene is empty straight after the step, without a sweep.
    EXPECT_EQ(scene.ObjectCount(), 0u);
    EXPECT_EQ(system.AnimatorCount(), 0u);
    // A second update would run into any reference to the freed animator that the system had kept.
    Frame(0.5);
}

TEST(AnimationClipTest, MalformedTextIsRefusedOrReadWithSafeDefaults) {
    testing_common::LogCapture log;
    // A clip needs a JSON object with a positive whole number of frames; missing, zero, negative
    // or textual counts are refused, and so is text that breaks off early.
    for (const char* text : {"", "not json", "[1, 2]", "{\"frames\": 0}", "{\"frames\": -3}",
                             "{\"name\": \"x\"}", "{\"frames\": \"ten\"}", "{\"frames\": 60"}) {
        // Cleared for each input, or the warning from an earlier one would satisfy the check
        // below.
        log.lines.clear();
        EXPECT_FALSE(platform::ParseClip(text, "Test/Bad").has_value()) << text;
        EXPECT_TRUE(log.HasWarningOrError()) << text;
    }

    log.lines.clear();
    const auto clip = platform::ParseClip(R"({
        "frames": 10, "frameRate": -5, "loop": "yes",
        "events": [{"frame": 7, "name": "Late"}, {"frame": 3, "name": "Hit"}, {"frame": 99, "name": "Past"},
                   {"frame": 2}, {"name": "NoFrame"}, {"frame": 1.5, "name": "Half"}, "junk"],
        "joints": {
            "Arm": {"rot": [[0, 0, 0.7071068, 0, 0.7071068], [5, 0, 0], [2, 0, 0, 0, 0]],
                    "pos": [[4, 1, 2, 3], [1, 0, 0, 0], [2, "x", 0, 0]]},
            "Bad": 5,
            "Empty": {"pos": "none"}
        }
    })",
                                          "Test/Odd");
    ASSERT_TRUE(clip.has_value());
    EXPECT_TRUE(log.HasWarningOrError());
    // The text has no name, so the last part of the path "Test/Odd" is used.
    EXPECT_EQ(clip->name, "Odd");
    EXPECT_EQ(clip->frameCount, 10);
    // A negative rate falls back to 25, so the length is 10 / 25 = 0.4 seconds. The textual loop
    // value counts as false.
    EXPECT_EQ(clip->frameRate, 25.0f);
    EXPECT_FALSE(clip->loop);
    EXPECT_FLOAT_EQ(clip->Length(), 0.4f);
    // Two of seven entries survive: the others lie past the end, lack a name or a frame, have a
    // fractional frame or are no object. Those kept are sorted by frame, so Hit on 3 comes before
    // Late on 7.
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[0].name, "Hit");
    EXPECT_EQ(clip->events[1].name, "Late");
    // Joints left without a usable curve are not stored, so Arm alone remains.
    EXPECT_EQ(clip->joints.size(), 1u);
    const platform::JointCurve& arm = clip->joints.at("Arm");
    // A rotation key needs five numbers and a quaternion that is not zero, which leaves one of
    // three. The position key holding text is dropped too, leaving two.
    ASSERT_EQ(arm.rotation.size(), 1u);
    ASSERT_EQ(arm.position.size(), 2u);

    // Keys are [frame, x, y, z, w]: this one turns +x to -z (a quarter turn about y).
    const Vec3 turned = arm.SampleRotation(0) * Vec3(1, 0, 0);
    EXPECT_NEAR(turned.z, -1.0f, 1e-5);
    // Sorted, interpolated between keys and held beyond them.
    const Vec3 mid = arm.SamplePosition(2.5f);
    // Frame 2.5 lies halfway between the keys on frames 1 and 4, so the result is half of (1, 2,
    // 3).
    EXPECT_NEAR(mid.x, 0.5f, 1e-6);
    EXPECT_NEAR(mid.y, 1.0f, 1e-6);
    EXPECT_NEAR(mid.z, 1.5f, 1e-6);
    EXPECT_EQ(arm.SamplePosition(-3.0f), Vec3(0));
    EXPECT_EQ(arm.SamplePosition(30.0f), Vec3(1, 2, 3));
}

TEST_F(AnimationTest, LibraryReadsClipsFromTheResourcesOnceAndAnimatesTheRig) {
    platform::ClipLibrary& clips = system.clips();
    const auto wave = clips.Get("Test/WaveTest");
    ASSERT_NE(wave, nullptr);
    // The same pointer comes back, so the second call does not read the resource again.
    EXPECT_EQ(clips.Get("Test/WaveTest"), wave);
    EXPECT_EQ(wave->name, "WaveTest");
    EXPECT_TRUE(wave->loop);
    EXPECT_EQ(wave->frameCount, 50);
    EXPECT_EQ(wave->events.size(), 2u);

    Actor waver = MakeActor("Waver");
    GameObject* arm = waver.object->CreateChild("RightArm");
    GameObject* hand = arm->CreateChild("RightHand");
    ASSERT_TRUE(waver.animator->Play("Test/WaveTest"));
    Frames(25, 0.04);
    // 25 steps bring the playhead to the middle of the 50 frames, which is far enough for both
    // events.
    EXPECT_EQ(waver.log->Names(), (std::vector<std::string>{"WaveStart", "WaveTop"}));
    EXPECT_TRUE(SameRotation(arm->localRotation, glm::angleAxis(platform::kPi / 2, Vec3(0, 0, 1))));
    EXPECT_NEAR(hand->localPosition.y, 0.6f, 1e-6);

    {
        testing_common::LogCapture log;
        EXPECT_EQ(clips.Get("Test/NoSuchClip"), nullptr);
        EXPECT_TRUE(log.HasWarningOrError());
        log.lines.clear();
        EXPECT_EQ(clips.Get("Test/NoSuchClip"), nullptr);
        // The failed lookup is remembered: it still returns null, but without a second warning.
        EXPECT_FALSE(log.HasWarningOrError()) << "reported once";
        EXPECT_FALSE(waver.animator->Play("Test/NoSuchClip"));
        // A Play call that fails leaves the current clip running.
        EXPECT_TRUE(waver.animator->IsPlaying("Test/WaveTest"));
    }

    // A clip registered under the same name replaces it for later plays; the one playing stays whole.
    clips.Register(MakeClip("Test/WaveTest", 10, false, {}));
    EXPECT_EQ(clips.Get("Test/WaveTest")->frameCount, 10);
    // The animator holds on to the clip it started with, so replacing the library entry does not
    // change its length or events.
    EXPECT_EQ(waver.animator->clip()->frameCount, 50);
    Frames(30, 0.04);
    // 25 + 30 = 55 frames pass the end of the old 50-frame loop, so its start event fires again.
    // The replacement has no events and could not have caused it.
    EXPECT_EQ(waver.log->Count("WaveStart"), 2);
}

} // namespace
