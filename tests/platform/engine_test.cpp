/*
 * Runs the engine without a window, on a backend that reports a fixed length for each frame, so
 * every count can be predicted exactly. One group counts fixed and ordinary updates over different
 * frame rates and time scales. The others check the two clocks, running until a condition holds,
 * and quitting with an exit code.
 */
#include "platform/engine.h"
#include "platform/time.h"
#include "tests/common/engine_fixture.h"

#include <gtest/gtest.h>

namespace {

struct StepCounter : platform::Component {
    int fixed = 0;
    int frames = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++frames; }
};

struct FixedStepCase {
    double frameSeconds;
    float timeScale;
    int frames;
    int expectedFixedSteps;
};

// GoogleTest finds this function by its name and prints a failing case as words instead of raw
// bytes.
void PrintTo(const FixedStepCase& c, std::ostream* out) {
    *out << c.frames << " frames of " << c.frameSeconds << " s at time scale " << c.timeScale;
}

class FixedStepTest : public ::testing::TestWithParam<FixedStepCase> {};

// Fixed steps run at 50 per second of game time, whatever the frame rate; a stalled frame is cut to a third
// of a second so it never replays hundreds of steps.
TEST_P(FixedStepTest, RunsFiftyStepsPerGameSecond) {
    const FixedStepCase c = GetParam();
    platform::Engine engine(std::make_unique<platform::HeadlessBackend>(c.frameSeconds));
    engine.scenes().RegisterScene("Test", [](platform::Scene&) {});
    // The scene must be registered before it is loaded, and the counter can be added at once
    // because the loaded scene is already active.
    engine.scenes().LoadScene("Test");
    auto* counter = engine.scenes().Active()->CreateObject("Counter")->AddComponent<StepCounter>();
    platform::Time().timeScale = c.timeScale;
    engine.RunFrames(c.frames);
    EXPECT_EQ(counter->frames, c.frames);
    EXPECT_EQ(counter->fixed, c.expectedFixedSteps);
}

// 60 frames of 1/30 s at half speed make one game second, hence 50 steps. Three stalled frames of
// 1 s are each cut to 1/3 s and give 50 as well.
INSTANTIATE_TEST_SUITE_P(
    FrameRates, FixedStepTest,
    ::testing::Values(FixedStepCase{1.0 / 60.0, 1.0f, 60, 50}, FixedStepCase{0.02, 1.0f, 50, 50},
                      FixedStepCase{0.1, 1.0f, 10, 50}, FixedStepCase{1.0 / 30.0, 0.5f, 60, 50},
                      FixedStepCase{0.02, 0.0f, 100, 0}, FixedStepCase{1.0, 1.0f, 3, 50}));

class EngineTest : public testing_common::EngineTest {};

TEST_F(EngineTest, GameClockStopsAtTimeScaleZeroWhileRealTimeGoesOn) {
    platform::Time().timeScale = 0.0f;
    engine->RunFrames(10);
    EXPECT_DOUBLE_EQ(platform::Time().time(), 0.0);
    EXPECT_NEAR(platform::Time().unscaledTime(), 0.2, 1e-9);
    EXPECT_EQ(engine->frameCount(), 10);
}

TEST_F(EngineTest, RunUntilStopsWhenDoneAndReportsWhenNot) {
    EXPECT_TRUE(engine->RunUntil([&] { return engine->frameCount() >= 5; }, 100));
    EXPECT_EQ(engine->frameCount(), 5);
    EXPECT_FALSE(engine->RunUntil([] { return false; }, 3));
}

TEST_F(EngineTest, QuitEndsRun) {
    struct Quitter : platform::Component {
        void Update() override {
            // Frames are numbered from 0, so 4 is the fifth. That frame is still completed, which
            // leaves the count at 5.
            if (platform::Time().frameCount() == 4) platform::Engine::Current()->Quit(3);
        }
    };
    scene().CreateObject("Quitter")->AddComponent<Quitter>();
    EXPECT_EQ(engine->Run(), 3);
    EXPECT_EQ(engine->frameCount(), 5);
}

} // namespace
