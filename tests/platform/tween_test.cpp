/*
 * Steps a tween manager by hand and checks the values it writes, when it completes, and how it
 * copes with cancelled tweens and destroyed objects. Tweens are created through chained calls on a
 * handle, and then nothing moves until Frame advances the global clock and calls Update, which
 * reads the elapsed time from that clock. Setters and completion callbacks run inside Update and
 * may themselves start or cancel tweens. No engine runs here, so the tests that destroy objects
 * sweep the scene and install the destruction hook themselves.
 */
#include "platform/game_object.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "tests/common/log_capture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using platform::Ease;
using platform::GameObject;
using platform::LoopMode;
using platform::Quat;
using platform::TweenId;
using platform::TweenManager;
using platform::Vec3;

namespace {

class TweenTest : public ::testing::Test {
protected:
    // The clock is global, so it is reset before and after each test; otherwise a time scale set
    // by one test would slow the tweens of the next.
    TweenTest() { platform::Time().Reset(); }
    ~TweenTest() override {
        // The order matters. Objects go first, while a hook that refers to this fixture can still
        // reach the tween manager, and the hook is cleared before the members are destroyed.
        scene.DestroyAll();
        platform::SetObjectDestroyedHook(nullptr);
        platform::Time().Reset();
    }

    // Update takes no argument: the step comes from the clock, so BeginFrame has to come first.
    void Frame(double seconds) {
        platform::Time().BeginFrame(seconds);
        tweens.Update();
        platform::Time().EndFrame();
    }
    void Frames(int count, double seconds) {
        for (int i = 0; i < count; ++i)
            Frame(seconds);
    }

    // Declared before the scene and therefore destroyed after it, because members are destroyed in
    // reverse order.
    TweenManager tweens;
    platform::Scene scene{"Tweens"};
};

// Every kind of tween, with a duration that the frame time does not divide and an overshooting ease: the end
// value must still be exact, and OnComplete must run once.
TEST_F(TweenTest, EveryKindEndsOnTheExactValueAndCompletesOnce) {
    // Values such as 0.3 and one third have no exact binary form, so an end value computed by
    // interpolation could be off in the last bit. The cases compare with ==, which demands that
    // the target itself is written at the end.
    const Vec3 target(0.3f, -7.1f, 1.0f / 3.0f);
    const Quat turn = platform::QuatFromEulerDegrees(Vec3(10, 123, -40));
    float valueF = 0;
    Vec3 valueV(0);
    GameObject* mover = scene.CreateObject("Mover");
    GameObject* local = scene.CreateObject("Local");
    GameObject* rotor = scene.CreateObject("Rotor");
    GameObject* scaler = scene.CreateObject("Scaler");
    // A start away from the origin, so the world move has a real distance to cover on every axis.
    mover->localPosition = Vec3(5, 5, 5);

    // The make function starts the tween only when its case is reached, so the cases run one after
    // another and Count can be checked against zero after each.
    struct Case {
        std::string name;
        std::function<platform::TweenHandle()> make;
        std::function<bool()> atEnd;
    };
    const std::vector<Case> cases = {
        {"MoveTo", [&] { return tweens.MoveTo(mover, target, 0.3f); },
         [&] { return mover->Position() == target; }},
        {"MoveLocalTo", [&] { return tweens.MoveLocalTo(local, target, 0.3f); },
         [&] { return local->localPosition == target; }},
        {"RotateTo", [&] { return tweens.RotateTo(rotor, turn, 0.3f); },
         [&] { return rotor->localRotation == turn; }},
        {"ScaleTo", [&] { return tweens.ScaleTo(scaler, target, 0.3f); },
         [&] { return scaler->localScale == target; }},
        {"Value", [&] { return tweens.Value(1.0f, 0.1f, 0.3f, [&](float v) { valueF = v; }); },
         [&] { return valueF == 0.1f; }},
        {"Fade", [&] { return tweens.Fade(0.0f, 0.7f, 0.3f, [&](float v) { valueF = v; }); },
         [&] { return valueF == 0.7f; }},
        {"ValueVec3", [&] { return tweens.Value(Vec3(9), target, 0.3f, [&](const Vec3& v) { valueV = v; }); },
         [&] { return valueV == target; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int completed = 0;
        // OutBack runs past the target and comes back, so a tween that merely stopped at its last
        // sample would miss the end value.
        const TweenId id = c.make().SetEase(Ease::OutBack).OnComplete([&] { ++completed; });
        EXPECT_TRUE(tweens.IsAlive(id));
        Frames(4, 0.07); // 0.28 s: not there yet
        EXPECT_FALSE(c.atEnd());
        EXPECT_EQ(completed, 0);
        // The fifth step passes the end at 0.35 s. The sixth and seventh check that completion is
        // not reported again.
        Frames(3, 0.07);
        EXPECT_TRUE(c.atEnd());
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tweens.IsAlive(id));
        EXPECT_EQ(tweens.Count(), 0u);
    }
}

// The tween works in world space while the object stores a local position, so each step has to be
// converted through the moved, turned and scaled parent. With no ease set the motion is linear,
// and half the time gives the mean of start and target.
TEST_F(TweenTest, WorldMoveUnderATransformedParentAndLinearMidpoint) {
    GameObject* parent = scene.CreateObject("Parent");
    parent->localPosition = Vec3(10, 0, 0);
    parent->localRotation = platform::QuatFromEulerDegrees(Vec3(0, 90, 0));
    parent->localScale = Vec3(2);
    GameObject* child = parent->CreateChild("Child");
    const Vec3 start = child->Position();
    const Vec3 target(1, 2, 3);
    tweens.MoveTo(child, target, 1.0f);
    Frames(5, 0.1);
    const Vec3 half = child->Position();
    const Vec3 expected = (start + target) * 0.5f;
    EXPECT_NEAR(half.x, expected.x, 1e-4);
    EXPECT_NEAR(half.y, expected.y, 1e-4);
    EXPECT_NEAR(half.z, expected.z, 1e-4);
    EXPECT_TRUE(tweens.IsTweening(child));
    EXPECT_FALSE(tweens.IsTweening(parent));
    // Six more steps make 1.1 s, so the end does not depend on how ten additions of 0.1 round.
    Frames(6, 0.1);
    EXPECT_NEAR(glm::length(child->Position() - target), 0.0f, 1e-4);
    EXPECT_FALSE(tweens.IsTweening(child));
}

TEST(TweenEaseTest, CurvesStartAtZeroEndAtOneAndHaveTheirShape) {
    const std::vector<Ease> all = {Ease::Linear,   Ease::InQuad,    Ease::OutQuad,    Ease::InOutQuad,
                                   Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic, Ease::InSine,
                                   Ease::OutSine,  Ease::InOutSine, Ease::InBack,     Ease::OutBack,
                                   Ease::OutBounce};
    for (Ease ease : all) {
        SCOPED_TRACE(static_cast<int>(ease));
        EXPECT_EQ(platform::EaseValue(ease, 0.0f), 0.0f);
        EXPECT_EQ(platform::EaseValue(ease, 1.0f), 1.0f);
        // Input outside 0 to 1 is clamped, so a late frame cannot carry a curve beyond its end.
        EXPECT_EQ(platform::EaseValue(ease, -0.5f), 0.0f);
        EXPECT_EQ(platform::EaseValue(ease, 1.5f), 1.0f);
        // Near the ends the curve is near its end values: no jump at either end.
        EXPECT_NEAR(platform::EaseValue(ease, 1e-4f), 0.0f, 2e-3);
        // A tolerance of 2e-3 over a step of 1e-4 allows a slope of up to 20, which is steep but
        // not a jump.
        EXPECT_NEAR(platform::EaseValue(ease, 1.0f - 1e-4f), 1.0f, 2e-3);
        // The Back curves overshoot and the bounce falls back, so the check below for values that
        // never decrease does not apply to them.
        if (ease == Ease::InBack || ease == Ease::OutBack || ease == Ease::OutBounce) continue;
        float previous = 0.0f;
        for (int i = 1; i <= 100; ++i) {
            const float v = platform::EaseValue(ease, i / 100.0f);
            // The small allowance covers rounding between neighbouring samples.
            EXPECT_GE(v, previous - 1e-6f) << "at " << i;
            previous = v;
        }
    }
    // An Out curve is its In curve turned about the middle; InOut curves pass the middle at half time.
    const std::vector<std::pair<Ease, Ease>> mirrored = {{Ease::InQuad, Ease::OutQuad},
                                                         {Ease::InCubic, Ease::OutCubic},
                                                         {Ease::InSine, Ease::OutSine},
                                                         {Ease::InBack, Ease::OutBack}};
    // For a quadratic curve at t = 0.25, the In value at 0.75 is 0.5625, so the Out value has to
    // be 0.4375.
    for (auto [in, out] : mirrored)
        for (float t : {0.1f, 0.25f, 0.6f, 0.9f})
            EXPECT_NEAR(platform::EaseValue(out, t), 1.0f - platform::EaseValue(in, 1.0f - t), 1e-5);
    for (Ease ease : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutSine})
        EXPECT_NEAR(platform::EaseValue(ease, 0.5f), 0.5f, 1e-6);
    EXPECT_LT(platform::EaseValue(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(platform::EaseValue(Ease::OutCubic, 0.5f), 0.5f);
    float peak = 0.0f;
    for (int i = 0; i <= 100; ++i)
        peak = std::max(peak, platform::EaseValue(Ease::OutBack, i / 100.0f));
    // The overshoot must be visible, more than 5 percent past the end, and not just rounding.
    EXPECT_GT(peak, 1.05f);
    EXPECT_NEAR(platform::EaseValue(Ease::OutBounce, 1.0f / 2.75f), 1.0f, 1e-5); // first touch of the end
}

// The start is read when the delay ends, not when the tween is made. The sign is at 4 by then, so
// halfway to 10 it stands at 7; a start remembered from creation would give 5.
TEST_F(TweenTest, DelayWaitsReadsTheStartWhenItEndsAndCarriesTheRest) {
    GameObject* sign = scene.CreateObject("Sign");
    tweens.MoveLocalTo(sign, Vec3(10, 0, 0), 1.0f).SetDelay(0.5f);
    Frame(0.25);
    EXPECT_EQ(sign->localPosition.x, 0.0f);
    sign->localPosition.x = 4.0f; // moved by something else while the tween waits
    Frame(0.25);
    EXPECT_FLOAT_EQ(sign->localPosition.x, 4.0f);
    Frames(2, 0.25);
    EXPECT_FLOAT_EQ(sign->localPosition.x, 7.0f);

    float value = -1;
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetDelay(0.3f);
    Frames(2, 0.25); // 0.2 s past the delay
    // The two frames cover 0.5 s and the delay takes 0.3 s. The remaining 0.2 s counts towards the
    // tween instead of being lost at the frame boundary.
    EXPECT_NEAR(value, 0.2f, 1e-5);
}

TEST_F(TweenTest, OnlyTweensThatIgnoreTimeScaleRunWhilePaused) {
    float game = -1;
    float menu = -1;
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { game = v; });
    tweens.Fade(0.0f, 1.0f, 1.0f, [&](float v) { menu = v; }).IgnoreTimeScale();
    platform::Time().timeScale = 0.0f;
    Frames(2, 0.25);
    // The value began at -1, so reading 0 shows that the setter was called with the start value
    // even though no scaled time passed.
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(menu, 0.5f, 1e-5);
    platform::Time().timeScale = 0.5f;
    Frames(2, 0.25);
    // Two frames of 0.25 s at half speed give 0.25 s of game time. The menu fade has had a full
    // second of real time by now, so it is finished and only the game tween is left.
    EXPECT_NEAR(game, 0.25f, 1e-5);
    EXPECT_EQ(menu, 1.0f);
    EXPECT_EQ(tweens.Count(), 1u);
}

TEST_F(TweenTest, LoopsRestartOrPingPongAndEndOnTheLastCycle) {
    struct Case {
        int cycles;
        LoopMode mode;
        // Times are counted from the start of the tween in quarter seconds, and one cycle takes
        // four. In the first case quarter 5 is 0.25 s into the second cycle, which runs backwards:
        // 10 - 2.5 = 7.5. Quarter 9 is the same distance into the third, which runs forwards
        // again: 2.5.
        std::vector<std::pair<int, float>> quarterSecondsToValue;
        // Two ping-pong cycles finish on the way back, so they end at the start value 0, while
        // three end at 10.
        float finalValue;
    };
    const std::vector<Case> cases = {
        {3, LoopMode::PingPong, {{2, 5.0f}, {5, 7.5f}, {7, 2.5f}, {9, 2.5f}}, 10.0f},
        {2, LoopMode::PingPong, {{3, 7.5f}, {6, 5.0f}}, 0.0f},
        {2, LoopMode::Restart, {{3, 7.5f}, {5, 2.5f}}, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.cycles << (c.mode == LoopMode::PingPong ? " ping-pong" : " restart"));
        float value = -1;
        int completed = 0;
        tweens.Value(0.0f, 10.0f, 1.0f, [&](float v) { value = v; })
            .SetLoops(c.cycles, c.mode)
            .OnComplete([&] { ++completed; });
        int done = 0;
        for (auto [quarters, expected] : c.quarterSecondsToValue) {
            // The table holds absolute times, so only the difference from the frames already
            // played is run.
            Frames(quarters - done, 0.25);
            done = quarters;
            EXPECT_NEAR(value, expected, 1e-4) << "after " << quarters << " quarter seconds";
        }
        EXPECT_EQ(completed, 0);
        // Plays one quarter past the end. For three cycles that is 13 quarters in total, 4 of them
        // still to come after the ninth.
        Frames(c.cycles * 4 + 1 - done, 0.25);
        EXPECT_EQ(value, c.finalValue);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(tweens.Count(), 0u);
    }

    // Forever, through a long frame that spans several cycles, until cancelled.
    float value = -1;
    bool completed = false;
    const TweenId id = tweens.Value(0.0f, 10.0f, 0.1f, [&](float v) { value = v; })
                           .SetLoops(-1, LoopMode::PingPong)
                           .IgnoreTimeScale()
                           .OnComplete([&] { completed = true; });
    Frame(0.375); // three and three quarter cycles: on the way back
    // 0.375 s at 0.1 s per cycle is 3.75 cycles. The fourth cycle runs backwards and is three
    // quarters done, so the value is 10 - 7.5 = 2.5.
    EXPECT_NEAR(value, 2.5f, 1e-3);
    Frame(5.0);
    EXPECT_TRUE(tweens.IsAlive(id));
    EXPECT_TRUE(tweens.Cancel(id));
    // Cancel reports whether it ended a live tween, so the second call returns false. A cancelled
    // tween does not run its completion.
    EXPECT_FALSE(tweens.Cancel(id));
    Frame(0.1);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, CallbacksMayStartAndCancelTweensDuringTheUpdate) {
    std::vector<std::string> journal;
    // Both ids are captured by reference because the callbacks are written before the ids are
    // known. They are filled in before Frame, and no setter runs earlier than that.
    TweenId later = 0;
    TweenId self = 0;
    // The first cancels one made after it, before that one is reached in the same update.
    tweens.Value(0.0f, 1.0f, 1.0f, [&](float) {
        // Cancel returns true only the first time, so this setter leaves one journal entry even
        // though it runs in every frame.
        if (tweens.Cancel(later)) journal.push_back("cancelled later");
    });
    self = tweens
               .Value(0.0f, 1.0f, 1.0f,
                      [&](float) {
                          journal.push_back("self");
                          // The tween cancels itself while its own setter is running. It must
                          // neither complete nor be called again.
                          tweens.Cancel(self);
                      })
               .OnComplete([&] { journal.push_back("self completed"); });
    later = tweens.Value(0.0f, 1.0f, 1.0f, [&](float) { journal.push_back("later ran"); });
    // A chain: each completion starts the next, which waits for the next update.
    int links = 0;
    // The function captures itself by reference, so it has to outlive the tweens it starts. The
    // first two completions each start another tween and the third stops the chain.
    std::function<void()> next = [&] {
        if (++links < 3) tweens.Value(0.0f, 1.0f, 0.0f, nullptr).OnComplete(next);
    };
    tweens.Value(0.0f, 1.0f, 0.0f, nullptr).OnComplete(next);

    Frame(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"cancelled later", "self"}));
    // A tween of zero length ends in its first update. If one made during an update also ran in
    // that update, all three links would finish in this frame.
    EXPECT_EQ(links, 1);
    EXPECT_EQ(tweens.Count(), 2u); // the first, and the next link
    Frames(3, 0.1);
    EXPECT_EQ(links, 3);
    // Still two entries after four frames: neither the cancelled tween nor the one that cancelled
    // itself ran again.
    EXPECT_EQ(journal.size(), 2u);
    tweens.Clear();
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenTest, TweensOfADestroyedObjectEndWithoutTouchingIt) {
    // Without an engine the test has to connect object destruction to the tween manager itself.
    // The fixture's destructor removes the hook, which captures this.
    platform::SetObjectDestroyedHook([this](GameObject& object) { tweens.Forget(&object); });
    int completions = 0;

    // Marked for destruction: the tweens end at the next update and leave the object as it was.
    GameObject* marked = scene.CreateObject("Marked");
    tweens.MoveLocalTo(marked, Vec3(9), 1.0f).OnComplete([&] { ++completions; });
    Frame(0.1);
    const Vec3 before = marked->localPosition;
    marked->Destroy();
    Frame(0.1);
    // Reading the object is still valid here: it is only marked, and nothing has swept the scene.
    EXPECT_EQ(marked->localPosition, before);
    EXPECT_EQ(tweens.Count(), 0u);

    // Freed: the engine's hook forgets it, and nothing reaches the freed memory (AddressSanitizer watches).
    GameObject* freed = scene.CreateObject("Freed");
    GameObject* child = freed->CreateChild("Child");
    tweens.MoveTo(freed, Vec3(1), 1.0f).OnComplete([&] { ++completions; });
    tweens.ScaleTo(child, Vec3(3), 1.0f).OnComplete([&] { ++completions; });
    // The manager cannot tell that this setter writes to the child. LinkTo ties the tween to it,
    // so it is dropped along with the child instead of writing to freed memory.
    tweens.Value(0.0f, 1.0f, 1.0f, [child](float v) { child->localScale = Vec3(v); })
        .LinkTo(child)
        .OnComplete([&] { ++completions; });
    GameObject* survivor = scene.CreateObject("Survivor");
    tweens.MoveLocalTo(survivor, Vec3(2), 0.5f).OnComplete([&] { ++completions; });
    Frame(0.1);
    EXPECT_TRUE(tweens.IsTweening(child));
    freed->Destroy();
    // The sweep frees the parent and its child with no tween update after Destroy, so the hook
    // alone has to remove their three tweens. Only the survivor's is left.
    scene.SweepDestroyed();
    EXPECT_EQ(tweens.Count(), 1u);
    Frames(10, 0.1);
    EXPECT_EQ(completions, 1); // only the survivor's
    EXPECT_EQ(survivor->localPosition, Vec3(2));

    // CancelAll ends them without completion, the ones linked to the object too.
    tweens.MoveLocalTo(survivor, Vec3(0), 1.0f).OnComplete([&] { ++completions; });
    tweens.Value(0.0f, 1.0f, 1.0f, nullptr).LinkTo(survivor);
    tweens.Value(0.0f, 1.0f, 1.0f, nullptr);
    // Two of the three tweens belong to the survivor, one by its target and one by its link. The
    // third has no object and keeps running.
    EXPECT_EQ(tweens.CancelAll(survivor), 2u);
    EXPECT_EQ(tweens.Count(), 1u);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, BadArgumentsAreReportedAndHarmless) {
    testing_common::LogCapture log;
    // A null target still returns a handle, so chained calls such as SetEase remain usable, and
    // its id says that no tween was made.
    EXPECT_EQ(tweens.MoveTo(nullptr, Vec3(1), 1.0f).SetEase(Ease::OutQuad).id(), platform::kNoTween);
    float value = -1;
    int completed = 0;
    // No time, a bad loop count: plays once, at once.
    tweens.Value(0.0f, 3.0f, -1.0f, [&](float v) { value = v; }).SetLoops(0).OnComplete([&] { ++completed; });
    EXPECT_TRUE(log.HasWarningOrError());
    // Even a frame in which no time passes finishes a tween without a duration, writing the end
    // value and completing once.
    Frame(0.0);
    EXPECT_EQ(value, 3.0f);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(tweens.Count(), 0u);
}

} // namespace
