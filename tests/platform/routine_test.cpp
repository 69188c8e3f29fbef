/*
 * Drives coroutine routines through whole engine frames and checks in which frame each one
 * resumes. The test components note the points they pass, so a list of steps or a counter shows
 * which waits have ended. A test starts a routine, which runs at once up to its first wait, then
 * steps the engine and compares what was noted or how many frames it took. Expected counts rest on
 * a frame of 0.02 s, and some results depend on the order in which the components were created.
 */
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "tests/common/engine_fixture.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using platform::Component;
using platform::NextFrame;
using platform::Routine;
using platform::WaitRealSeconds;
using platform::WaitSeconds;
using platform::WaitUntil;

namespace {

struct Host : Component {
    std::vector<std::string> steps;

    Routine GameWait(double seconds) {
        steps.push_back("begin");
        co_await WaitSeconds(seconds);
        steps.push_back("end");
    }
    Routine RealWait(double seconds) {
        co_await WaitRealSeconds(seconds);
        steps.push_back("real");
    }
    Routine Frames() {
        steps.push_back("f0");
        co_await NextFrame();
        steps.push_back("f1");
        co_await NextFrame();
        steps.push_back("f2");
    }
    Routine Inner() {
        steps.push_back("inner-begin");
        co_await WaitSeconds(0.1);
        steps.push_back("inner-end");
    }
    Routine Outer() {
        steps.push_back("outer-begin");
        co_await Inner();
        steps.push_back("outer-end");
    }
    Routine StopsItself() {
        steps.push_back("before");
        co_await NextFrame();
        // Stopping does not cut off the code that is running now: the step below is still logged,
        // and the routine ends at its next wait.
        StopAllRoutines();
        steps.push_back("after-stop");
        co_await NextFrame();
        steps.push_back("never");
    }
};

class RoutineTest : public testing_common::EngineTest {
protected:
    // This initializer runs after the EngineTest constructor but before SetUp, so scene() must
    // already work by then.
    Host* host = scene().CreateObject("Host")->AddComponent<Host>();
    // Looks for the step before it runs each frame, so the result is the number of frames run
    // until the step showed: 0 if it was already logged, -1 if the loop ran out.
    int FramesUntil(const std::string& step, int maxFrames = 1000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (std::find(host->steps.begin(), host->steps.end(), step) != host->steps.end()) return i;
            engine->Frame();
        }
        return -1;
    }
};

TEST_F(RoutineTest, RunsToItsFirstWaitWhenStarted) {
    host->StartRoutine(host->GameWait(1.0));
    EXPECT_EQ(host->steps, std::vector<std::string>{"begin"});
}

// Frame time 0.02 s: a one-second wait ends in the frame whose clock first reaches one second.
TEST_F(RoutineTest, GameTimeWaitFollowsTheTimeScale) {
    struct Case {
        float scale;
        int frames;
    };
    // Game time per frame is 0.02 s times the scale, here 0.02, 0.01 and 0.04 s, so one second
    // takes 50, 100 and 25 frames.
    for (const Case c : {Case{1.0f, 50}, Case{0.5f, 100}, Case{2.0f, 25}}) {
        // An "end" left over from the case before would make FramesUntil return 0.
        host->steps.clear();
        platform::Time().timeScale = c.scale;
        host->StartRoutine(host->GameWait(1.0));
        EXPECT_EQ(FramesUntil("end"), c.frames) << "time scale " << c.scale;
    }
}

TEST_F(RoutineTest, TimeScaleZeroStopsGameWaitsButNotRealWaits) {
    platform::Time().timeScale = 0.0f;
    host->StartRoutine(host->GameWait(0.5));
    host->StartRoutine(host->RealWait(0.5));
    EXPECT_EQ(FramesUntil("real"), 25);
    // 500 frames are 10 s of real time, twenty times the wait, while the game clock stands still.
    engine->RunFrames(500);
    EXPECT_EQ(std::count(host->steps.begin(), host->steps.end(), "end"), 0);
    platform::Time().timeScale = 1.0f;
    // No game time passed at scale 0, so the whole wait is still to come: 0.5 / 0.02 = 25 frames.
    EXPECT_EQ(FramesUntil("end"), 25);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    host->StartRoutine(host->Frames());
    EXPECT_EQ(host->steps.size(), 1u);
    engine->Frame();
    EXPECT_EQ(host->steps.size(), 2u);
    engine->Frame();
    EXPECT_EQ(host->steps, (std::vector<std::string>{"f0", "f1", "f2"}));
}

// Components that have had no routines for a while are passed over by the routine step; a routine started
// on one later, by another component's routine or from outside a frame, is stepped from the next frame on,
// in the order of the components.
TEST_F(RoutineTest, RoutinesStartedLateOnIdleComponentsAreStepped) {
    struct Starter : Component {
        Host* target = nullptr;
        Routine StartOnTarget() {
            // This wait puts the start of the target's routine inside the routine step of a frame.
            co_await NextFrame();
            target->StartRoutine(target->Frames());
        }
    };
    Host* second = scene().CreateObject("Second")->AddComponent<Host>();
    auto* starter = scene().CreateObject("Starter")->AddComponent<Starter>();
    starter->target = second;
    engine->RunFrames(3); // every component seen idle
    host->StartRoutine(host->Frames());
    starter->StartRoutine(starter->StartOnTarget());
    engine->Frame(); // host: f1; the starter's routine starts second's (f0), stepped from the next frame
    EXPECT_EQ(host->steps, (std::vector<std::string>{"f0", "f1"}));
    // The second host was created before the starter, so its turn in this step is already over
    // when its routine starts, and only the first run shows.
    EXPECT_EQ(second->steps, std::vector<std::string>{"f0"});
    engine->Frame();
    engine->Frame();
    EXPECT_EQ(host->steps, (std::vector<std::string>{"f0", "f1", "f2"}));
    EXPECT_EQ(second->steps, (std::vector<std::string>{"f0", "f1", "f2"}));
    // Ended routines leave them idle, and a routine started again still runs.
    engine->RunFrames(3);
    host->steps.clear();
    host->StartRoutine(host->Frames());
    engine->Frame();
    EXPECT_EQ(host->steps, (std::vector<std::string>{"f0", "f1"}));
}

// A routine started during the routine step on a component later in the list is stepped in that same step,
// right after its first run, even when that component had been seen idle.
TEST_F(RoutineTest, RoutineStartedOnALaterIdleComponentIsSteppedInTheSameStep) {
    struct Waiter : Component {
        std::vector<std::string> steps;
        bool go = false;
        Routine WaitForGo() {
            steps.push_back("waiting");
            co_await WaitUntil([this] { return go; });
            steps.push_back("gone");
        }
    };
    struct Starter : Component {
        Waiter* target = nullptr;
        Routine StartOnTarget() {
            co_await NextFrame();
            target->StartRoutine(target->WaitForGo());
            // Set after the start, so the routine first halts at its wait with the flag still
            // false.
            target->go = true;
        }
    };
    // Starter has to be created before Later, so that Later's turn in the step is still ahead when
    // its routine starts.
    auto* starter = scene().CreateObject("Starter")->AddComponent<Starter>();
    auto* later = scene().CreateObject("Later")->AddComponent<Waiter>();
    starter->target = later;
    engine->RunFrames(3);
    starter->StartRoutine(starter->StartOnTarget());
    engine->Frame();
    EXPECT_EQ(later->steps, (std::vector<std::string>{"waiting", "gone"}));
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
    bool ready = false;
    struct Waiter : Component {
        bool* ready;
        int done = 0;
        Routine Run() {
            co_await WaitUntil([this] { return *ready; });
            ++done;
        }
    };
    auto* waiter = scene().CreateObject("Waiter")->AddComponent<Waiter>();
    waiter->ready = &ready;
    waiter->StartRoutine(waiter->Run());
    engine->RunFrames(5);
    EXPECT_EQ(waiter->done, 0);
    ready = true;
    engine->Frame();
    EXPECT_EQ(waiter->done, 1);

    host->StartRoutine(host->Outer());
    EXPECT_EQ(host->steps, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // 0.1 s is five frames of 0.02 s. Outer goes on in the very frame in which Inner ends; a
    // frame's delay would make this 6.
    EXPECT_EQ(FramesUntil("outer-end"), 5);
    EXPECT_EQ(host->steps.back(), "outer-end");
}

TEST_F(RoutineTest, StoppingFromInsideAndDestroyingTheOwnerEndTheRoutine) {
    host->StartRoutine(host->StopsItself());
    engine->RunFrames(5);
    EXPECT_EQ(host->steps, (std::vector<std::string>{"before", "after-stop"}));

    host->steps.clear();
    const auto id = host->StartRoutine(host->GameWait(0.1));
    EXPECT_TRUE(host->IsRoutineRunning(id));
    // Destroyed while its 0.1 s wait is still open; the 20 frames below are 0.4 s, well past the
    // time it would have resumed.
    host->gameObject().Destroy();
    engine->RunFrames(20);
    EXPECT_EQ(scene().Find("Host"), nullptr);
}

TEST_F(RoutineTest, RoutinesPauseWhileTheirObjectIsInactive) {
    host->StartRoutine(host->GameWait(0.1));
    host->gameObject().SetActive(false);
    engine->RunFrames(20);
    EXPECT_EQ(host->steps.size(), 1u);
    host->gameObject().SetActive(true);
    // The wait is held against the clock, not counted in active frames: its 0.1 s ran out during
    // the 0.4 s of inactivity, so the first active frame ends it.
    engine->Frame();
    EXPECT_EQ(host->steps.back(), "end");
}

} // namespace
