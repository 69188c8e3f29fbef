/*
 * Feeds events into an Input and checks what a game would read from it, frame by frame. Injected
 * events wait until BeginFrame applies them, so the tests inject first, begin a frame, then look
 * at pointers, keys, back presses and text. For sequences, Record and RecordKey run several frames
 * and keep a snapshot after each, and Describe turns pointer snapshots into short strings, so one
 * assertion covers the whole run. No Input is shared: a test that needs one builds its own. The
 * last tests check the time attached to events and the mapping between two clocks.
 */
#include "platform/input.h"
#include "tests/common/log_capture.h"

#include <cmath>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Input;
using platform::Key;
using platform::Pointer;
using platform::PointerPhase;
using platform::Vec2;

// Names parameterised cases after their `name` field.
struct CaseName {
    // T is deduced from what gtest passes in, so this suits any parameter struct whose name
    // converts to std::string. gtest wants the results unique within a suite and made of letters,
    // digits or underscores.
    template <typename T>
    std::string operator()(const ::testing::TestParamInfo<T>& testInfo) const {
        return testInfo.param.name;
    }
};

// What one pointer looked like in one frame; `present` false when it was not in the list.
struct Seen {
    bool present = false;
    // Holds no meaning while present is false; Describe tests present first and does not print it
    // then.
    PointerPhase phase = PointerPhase::Began;
    Vec2 position{0.0f, 0.0f};
    Vec2 delta{0.0f, 0.0f};
};

// Runs `frames` frames and records pointer `id` in each.
std::vector<Seen> Record(Input& input, int frames, int id = platform::kMousePointerId) {
    std::vector<Seen> seen;
    for (int i = 0; i < frames; ++i) {
        // The frame begins before the pointer is looked up, so events injected before the call
        // already show in the first entry.
        input.BeginFrame();
        Seen s;
        // The fields are copied out because the next BeginFrame may change the pointer or take it
        // off the list.
        if (const Pointer* p = input.FindPointer(id)) s = {true, p->phase, p->position, p->delta};
        seen.push_back(s);
    }
    return seen;
}

// The switch has no default, so a compiler with switch warnings on can point out a phase added
// later; a value outside the enumerators ends at the "?" below.
const char* PhaseName(PointerPhase phase) {
    switch (phase) {
    case PointerPhase::Began:
        return "Began";
    case PointerPhase::Moved:
        return "Moved";
    case PointerPhase::Stationary:
        return "Stationary";
    case PointerPhase::Ended:
        return "Ended";
    case PointerPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

// One line per frame: "Began 10,20 +0,0" or "-" when absent, so a whole sequence compares at once.
std::vector<std::string> Describe(const std::vector<Seen>& seen) {
    std::vector<std::string> lines;
    for (const Seen& s : seen) {
        if (!s.present) {
            lines.push_back("-");
            continue;
        }
        // Rounding to whole numbers keeps float noise out of the comparison: 149.9999 prints as
        // 150. An error of less than half a unit therefore goes unnoticed.
        auto n = [](float v) { return std::to_string(static_cast<int>(std::lround(v))); };
        // The plus is a fixed separator, not a sign: a delta of (-5, 0) would print as "+-5,0".
        lines.push_back(std::string(PhaseName(s.phase)) + " " + n(s.position.x) + "," + n(s.position.y) +
                        " +" + n(s.delta.x) + "," + n(s.delta.y));
    }
    return lines;
}

using Lines = std::vector<std::string>;

TEST(InputPointers, TapBeginsThenEndsThenIsRemoved) {
    Input input;
    input.Tap({10, 20});
    // The third frame shows that an ended pointer stays listed for its Ended frame and is gone in
    // the next.
    EXPECT_EQ(Describe(Record(input, 3)), (Lines{"Began 10,20 +0,0", "Ended 10,20 +0,0", "-"}));
    EXPECT_FALSE(input.HasPendingEvents());
}

TEST(InputPointers, PointerWithoutEventsIsStationaryAndMovesAccumulateWithinAFrame) {
    Input input;
    input.InjectPointer(3, PointerPhase::Began, {100, 100});
    input.BeginFrame();
    // The second frame has no event for pointer 3, which is what turns it from Began to
    // Stationary.
    input.BeginFrame();
    // An ASSERT, since the next line dereferences the result.
    ASSERT_NE(input.FindPointer(3), nullptr);
    EXPECT_EQ(input.FindPointer(3)->phase, PointerPhase::Stationary);

    // Two moves between frames: the latest position, the summed delta.
    input.InjectPointer(3, PointerPhase::Moved, {110, 100});
    // The steps +10,0 and +20,-10 from 100,100 add up to the expected +30,-10.
    input.InjectPointer(3, PointerPhase::Moved, {130, 90});
    std::vector<Seen> seen = Record(input, 1, 3);
    // A move report to where the pointer already is leaves it Stationary.
    input.InjectPointer(3, PointerPhase::Moved, {130, 90});
    // Record carries on with the same Input, so these frames follow the earlier ones and can be
    // appended to one list.
    for (const Seen& s : Record(input, 1, 3))
        seen.push_back(s);
    // The release brings its own position: going from 130 to 140 puts +10 on the Ended frame
    // itself, without a Moved frame before it.
    input.InjectPointer(3, PointerPhase::Ended, {140, 90});
    for (const Seen& s : Record(input, 2, 3))
        seen.push_back(s);
    EXPECT_EQ(Describe(seen),
              (Lines{"Moved 130,90 +30,-10", "Stationary 130,90 +0,0", "Ended 140,90 +10,0", "-"}));
}

// Backends deliver whatever happened between two frames at once; the game must still see every phase.
struct BatchCase {
    const char* name;
    std::vector<std::pair<PointerPhase, Vec2>> events; // all injected before one BeginFrame
    // One line per frame; its length also sets how many frames the test runs.
    Lines expected;

    // gtest finds this through argument-dependent lookup and prints the case name on failure
    // instead of the bytes of the struct.
    friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.name; }
};

class InputBatch : public ::testing::TestWithParam<BatchCase> {};

// The whole batch goes in before the first frame. A change of phase then has to wait for a frame
// of its own, while moves are folded into the phase that follows them.
TEST_P(InputBatch, EachPhaseChangeGetsItsOwnFrame) {
    const BatchCase& c = GetParam();
    Input input;
    for (const auto& [phase, position] : c.events)
        input.InjectPointer(1, phase, position);
    EXPECT_EQ(Describe(Record(input, static_cast<int>(c.expected.size()), 1)), c.expected);
}

// In the flick, the press takes the first frame and the two moves merge with the release in the
// second: 40 + 50 + 10 gives 100 along x and 0 + 10 + 0 gives 10 along y. The double tap has four
// phase changes and so needs four frames. The closing "-" in each row checks that the pointer is
// removed.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputBatch,
    ::testing::Values(BatchCase{"QuickTap",
                                {{PointerPhase::Began, {5, 5}}, {PointerPhase::Ended, {5, 5}}},
                                {"Began 5,5 +0,0", "Ended 5,5 +0,0", "-"}},
                      BatchCase{"FlickKeepsPressPointAndFullDelta",
                                {{PointerPhase::Began, {0, 0}},
                                 {PointerPhase::Moved, {40, 0}},
                                 {PointerPhase::Moved, {90, 10}},
                                 {PointerPhase::Ended, {100, 10}}},
                                {"Began 0,0 +0,0", "Ended 100,10 +100,10", "-"}},
                      BatchCase{
                          "DoubleTap",
                          {{PointerPhase::Began, {1, 1}},
                           {PointerPhase::Ended, {1, 1}},
                           {PointerPhase::Began, {2, 2}},
                           {PointerPhase::Ended, {2, 2}}},
                          {"Began 1,1 +0,0", "Ended 1,1 +0,0", "Began 2,2 +0,0", "Ended 2,2 +0,0", "-"}},
                      BatchCase{"CancelAfterBegin",
                                {{PointerPhase::Began, {7, 7}}, {PointerPhase::Canceled, {9, 7}}},
                                {"Began 7,7 +0,0", "Canceled 9,7 +2,0", "-"}}),
    CaseName());

TEST(InputPointers, SecondBeginWhileDownCancelsTheFirstPress) {
    // Built before any event is injected, so a warning is caught whether it comes from injecting
    // or from beginning the frame.
    testing_common::LogCapture log;
    Input input;
    input.InjectPointer(1, PointerPhase::Began, {10, 10});
    input.BeginFrame();
    input.InjectPointer(1, PointerPhase::Began, {50, 50});
    // The one Began becomes two frames: the old press is canceled where it was, then the new one
    // starts with a zero delta rather than the 40,40 between the two points.
    EXPECT_EQ(Describe(Record(input, 2, 1)), (Lines{"Canceled 10,10 +0,0", "Began 50,50 +0,0"}));
    EXPECT_TRUE(log.HasWarningOrError());
}

TEST(InputPointers, TouchesAreIndependent) {
    Input input;
    input.Tap({10, 10}, 1);
    // After the two points come the number of moves and the pointer id, here two moves for pointer
    // 2.
    input.Swipe({100, 100}, {100, 300}, 2, 2);
    input.BeginFrame();
    EXPECT_EQ(input.PointerCount(), 2);
    input.BeginFrame();
    ASSERT_NE(input.FindPointer(1), nullptr);
    // In the second frame one pointer ends while the other moves: events waiting for one id do not
    // hold up another.
    EXPECT_EQ(input.FindPointer(1)->phase, PointerPhase::Ended);
    EXPECT_EQ(input.FindPointer(2)->phase, PointerPhase::Moved);
    input.BeginFrame();
    EXPECT_EQ(input.FindPointer(1), nullptr);
    EXPECT_EQ(input.PointerCount(), 1);
}

TEST(InputPointers, SwipeMovesEvenlyAndEndsAtItsTarget) {
    Input input;
    input.Swipe({100, 200}, {300, 100}, 4);
    // Four moves split the way into steps of 200 / 4 = 50 and -100 / 4 = -25. The moves of a swipe
    // keep a frame each, unlike plain Moved events injected together. With the press, the release
    // and the empty frame that makes seven.
    EXPECT_EQ(Describe(Record(input, 7)),
              (Lines{"Began 100,200 +0,0", "Moved 150,175 +50,-25", "Moved 200,150 +50,-25",
                     "Moved 250,125 +50,-25", "Moved 300,100 +50,-25", "Ended 300,100 +0,0", "-"}));
}

TEST(InputPointers, HelpersQueueAfterWhatIsAlreadyQueuedForThatPointer) {
    Input input;
    input.Tap({1, 1});
    input.Swipe({5, 5}, {9, 5}, 1);
    input.Tap({2, 2});
    // Two frames for a tap, three for a swipe of one move and two for the last tap make seven. A
    // new press follows the earlier release directly, with no empty frame between.
    EXPECT_EQ(Describe(Record(input, 7)),
              (Lines{"Began 1,1 +0,0", "Ended 1,1 +0,0", "Began 5,5 +0,0", "Moved 9,5 +4,0", "Ended 9,5 +0,0",
                     "Began 2,2 +0,0", "Ended 2,2 +0,0"}));
}

TEST(InputPointers, CancelAllPointersCancelsLiveOnesAndDropsQueuedMoves) {
    Input input;
    input.Swipe({0, 0}, {100, 0}, 5, 4);
    input.BeginFrame();
    input.BeginFrame();
    // Two frames have applied the press and the first move of 100 / 5 = 20, so the cancel happens
    // at 20,0; the four moves and the release still waiting must vanish.
    input.CancelAllPointers();
    EXPECT_EQ(Describe(Record(input, 3, 4)), (Lines{"Canceled 20,0 +0,0", "-", "-"}));
    EXPECT_FALSE(input.HasPendingEvents());
}

TEST(InputPointers, MousePositionFollowsHoverAndTheHeldButton) {
    Input input;
    input.InjectMousePosition({40, 50});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), Vec2(40, 50));
    // Hovering moves the mouse position without creating a pointer; that takes a press.
    EXPECT_EQ(input.PointerCount(), 0);
    input.InjectPointer(platform::kMousePointerId, PointerPhase::Began, {60, 70});
    input.BeginFrame();
    EXPECT_EQ(input.MousePosition(), Vec2(60, 70));
}

TEST(InputPointers, BadEventsAreRefusedWithALogLine) {
    testing_common::LogCapture log;
    Input input;
    input.InjectPointer(-1, PointerPhase::Began, {1, 1});
    input.InjectPointer(2, PointerPhase::Began, {NAN, 1});
    input.InjectPointer(5, PointerPhase::Moved, {1, 1}); // never began
    input.InjectKey(static_cast<Key>(250), true);
    input.BeginFrame();
    EXPECT_EQ(input.PointerCount(), 0);
    // Asking about a key outside the range must answer false rather than read past the key states.
    EXPECT_FALSE(input.GetKey(static_cast<Key>(250)));
    // One line or more for each of the four refused events above.
    EXPECT_GE(log.lines.size(), 4u);

    // A zero side is refused and the old size stays, which here is the 1280 by 720 an Input starts
    // with.
    input.SetScreenSize(0, 600);
    EXPECT_EQ(input.ScreenSize(), Vec2(1280, 720));
    input.SetScreenSize(390, 844);
    EXPECT_EQ(input.ScreenSize(), Vec2(390, 844));
}

struct KeyFrame {
    bool held, down, up;
    // Lets EXPECT_EQ compare whole vectors of frames.
    bool operator==(const KeyFrame&) const = default;
};

// The counterpart of Record for one key: held is the state after the frame began, down and up are
// the changes made in that frame.
std::vector<KeyFrame> RecordKey(Input& input, Key key, int frames) {
    std::vector<KeyFrame> seen;
    for (int i = 0; i < frames; ++i) {
        input.BeginFrame();
        seen.push_back({input.GetKey(key), input.GetKeyDown(key), input.GetKeyUp(key)});
    }
    return seen;
}

TEST(InputKeys, DownAndUpAreTrueForOneFrame) {
    Input input;
    input.InjectKey(Key::Space, true);
    std::vector<KeyFrame> seen = RecordKey(input, Key::Space, 2);
    input.InjectKey(Key::Space, true); // auto-repeat while held
    // The repeated press changes nothing and takes no frame, so the release is already seen in the
    // third frame.
    input.InjectKey(Key::Space, false);
    for (const KeyFrame& f : RecordKey(input, Key::Space, 2))
        seen.push_back(f);
    EXPECT_EQ(seen,
              (std::vector<KeyFrame>{
                  {true, true, false}, {true, false, false}, {false, false, true}, {false, false, false}}));
    EXPECT_FALSE(input.GetKey(Key::Enter));
}

TEST(InputKeys, PressAndReleaseBetweenTwoFramesAreBothSeen) {
    Input input;
    input.InjectKey(Key::S, true);
    input.InjectKey(Key::S, false);
    input.InjectKey(Key::S, true);
    // Three changes of state spread over three frames; the fourth has none, so the key is merely
    // held.
    EXPECT_EQ(RecordKey(input, Key::S, 4),
              (std::vector<KeyFrame>{
                  {true, true, false}, {false, false, true}, {true, true, false}, {true, false, false}}));
}

TEST(InputKeys, KeyNamesAreDistinct) {
    std::set<std::string> names;
    for (int k = 0; k < platform::kKeyCount; ++k) {
        const std::string name(platform::KeyName(static_cast<Key>(k)));
        // "?" is what KeyName gives for a value that is no key, so finding it here means a key
        // without a name.
        EXPECT_FALSE(name.empty() || name == "?") << k;
        names.insert(name);
    }
    // The set drops duplicates, so its size matches the key count when no two keys share a name.
    EXPECT_EQ(names.size(), static_cast<size_t>(platform::kKeyCount));
    EXPECT_EQ(platform::KeyName(Key::LeftShift), "LeftShift");
    EXPECT_EQ(platform::KeyName(Key::Count), "?");
}

TEST(InputBackAndText, BackIsOneFramePerPressAndTextIsPerFrame) {
    Input input;
    input.InjectBack();
    input.InjectBack();
    input.InjectText("Vir");
    input.InjectText("\xe0\xa4\x85"); // a Devanagari letter passes through untouched
    input.BeginFrame();
    EXPECT_TRUE(input.BackPressed());
    EXPECT_EQ(input.TextEntered(), "Vir\xe0\xa4\x85");
    input.BeginFrame();
    // The two presses came before one frame but are answered one per frame. The text did not wait:
    // both pieces were joined in the first frame and are gone in this one.
    EXPECT_TRUE(input.BackPressed());
    EXPECT_EQ(input.TextEntered(), "");
    input.BeginFrame();
    EXPECT_FALSE(input.BackPressed());
    EXPECT_FALSE(input.GetKeyDown(Key::Escape)); // back is not a key press
}

// Events carry the moment they happened; an event given no time takes its frame's clock. A release that
// has to wait a frame (a tap quicker than one frame) keeps its own time.
TEST(InputEventTimes, EventsKeepTheirOwnTimesAndUntimedOnesTakeTheirFrames) {
    Input input;
    input.InjectPointer(1, PointerPhase::Began, {10, 10}, 0.51);
    input.InjectPointer(1, PointerPhase::Ended, {30, 10}, 0.52);
    input.InjectKey(Key::S, true);
    // The key event was given no time, so it takes 0.54 from this frame; the press keeps its 0.51.
    input.BeginFrame(0.54);
    ASSERT_NE(input.FindPointer(1), nullptr);
    EXPECT_DOUBLE_EQ(input.FindPointer(1)->time, 0.51);
    EXPECT_DOUBLE_EQ(input.KeyTime(Key::S), 0.54);
    EXPECT_DOUBLE_EQ(input.FrameTime(), 0.54);
    input.InjectKey(Key::S, false, 0.55);
    input.BeginFrame(0.58);
    ASSERT_NE(input.FindPointer(1), nullptr);
    EXPECT_EQ(input.FindPointer(1)->phase, PointerPhase::Ended);
    // The release was held back until the frame at 0.58 but still reports 0.52, when it happened.
    EXPECT_DOUBLE_EQ(input.FindPointer(1)->time, 0.52);
    EXPECT_TRUE(input.GetKeyUp(Key::S));
    EXPECT_DOUBLE_EQ(input.KeyTime(Key::S), 0.55);
    // A frame with no clock of its own keeps the last one.
    input.InjectPointer(2, PointerPhase::Began, {5, 5});
    input.BeginFrame();
    // An untimed event in a frame without a clock falls back to 0.58, the last frame time known.
    EXPECT_DOUBLE_EQ(input.FindPointer(2)->time, 0.58);
}

// A backend's clock is carried onto the engine's by the reading of each frame.
TEST(InputEventTimes, TheEventClockMapsABackendsClockOntoTheEngines) {
    platform::EventClock clock;
    EXPECT_LT(clock.ToEngine(12.0), 0.0); // no frame read yet: dated by the frame that applies it
    clock.FrameRead(100.0, 2.0);
    // A pair of readings fixes the offset between the clocks: 100.25 - 100.0 + 2.0 = 2.25. Times
    // before the reading work the same way, as the next line shows.
    EXPECT_NEAR(clock.ToEngine(100.25), 2.25, 1e-9);
    EXPECT_NEAR(clock.ToEngine(99.9), 1.9, 1e-9);
    clock.FrameRead(100.5, 2.1); // a stall: the engine took less than the backend's half second
    // The newer pair is used: 100.52 - 100.5 + 2.1 = 2.12. The first pair would have given 2.52,
    // ahead of the engine's clock.
    EXPECT_NEAR(clock.ToEngine(100.52), 2.12, 1e-9);
}

} // namespace
