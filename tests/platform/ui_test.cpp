/*
 * Drives the widget layer through its public calls and checks screen rectangles, path lookups,
 * clicks, scrolling and the visiting order of visible widgets. Layout, tree and tap-by-path checks
 * act on a bare Ui, while pointer checks use a fixture that queues events on an Input and steps it
 * together with the Ui one frame at a time. Destroying a widget takes effect at once for lookups
 * and hits, but the object stays readable until a later sweep, and several tests rely on that gap.
 * Cases run on the default 1280 x 720 canvas at scale 1 unless they set a screen size.
 */
#include "platform/input.h"
#include "platform/ui.h"
#include "tests/common/log_capture.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Button;
using platform::Color;
using platform::Image;
using platform::Input;
using platform::PointerPhase;
using platform::Rect;
using platform::RectLayout;
using platform::ScrollView;
using platform::Text;
using platform::Toggle;
using platform::ToggleGroup;
using platform::Ui;
using platform::Vec2;
using platform::Widget;

// Names parameterised cases after their `name` field.
struct CaseName {
    // GoogleTest calls this once per case to build the test's name, so each `name` must be
    // non-empty, unique within its suite and made only of letters, digits and underscores.
    template <typename T>
    std::string operator()(const ::testing::TestParamInfo<T>& testInfo) const {
        return testInfo.param.name;
    }
};

// The tolerance is in the units of the rectangles, pixels in most callers, and absorbs float
// rounding from the canvas scale. Each side is checked on its own, so a failure shows which of the
// four is off.
void ExpectRectNear(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// A Ui and an Input driven frame by frame as the engine does.
class UiFixture : public ::testing::Test {
protected:
    // The order matters: BeginFrame makes queued events current, ProcessInput lets the widgets
    // react to them, and EndFrame closes the frame, after which pointers to destroyed widgets must
    // not be used.
    void Frame() {
        input.BeginFrame();
        ui.ProcessInput(input);
        ui.EndFrame();
    }
    // Runs as many frames as the queue needs, since one frame need not use up all queued events.
    // The extra frame at the end runs even for an empty queue, so every call steps the Ui at least
    // once.
    void RunQueuedInput() {
        while (input.HasPendingEvents())
            Frame();
        Frame();
    }
    void Press(Vec2 at) {
        input.InjectPointer(1, PointerPhase::Began, at);
        Frame();
    }
    void MoveTo(Vec2 at) {
        input.InjectPointer(1, PointerPhase::Moved, at);
        Frame();
    }
    // The first frame handles the lift. The second has no new event, so a click wrongly repeated
    // from stale pointer state would show up in the callers' counts.
    void Release(Vec2 at) {
        input.InjectPointer(1, PointerPhase::Ended, at);
        Frame();
        Frame();
    }
    // A button pinned to the canvas's top-left corner at (x, y) with the given size, counting its clicks.
    Button* AddButton(Widget& parent, const std::string& name, Rect area, int* clicks) {
        // The handler keeps the raw `clicks` pointer, so the counter must outlive every click on
        // the button. A test that assigns onClick afterwards replaces this handler and has to
        // count for itself.
        Button* button = parent.AddChild<Button>(name, [clicks] { ++*clicks; });
        button->Place({0, 0}, {area.x, area.y}, {area.width, area.height});
        return button;
    }

    Ui ui;
    Input input;
};

// --- Layout and scaling ---

struct ScaleCase {
    const char* name;
    int width, height;
    float match;
    // The scale is the width ratio to 1280 and the height ratio to 720, blended as powers: (w /
    // 1280)^(1 - match) * (h / 720)^match. For 2560 x 1080 at 0.5 that is sqrt(2 * 1.5) =
    // 1.7320508, while 390 x 844 at 0 uses only the width, 390 / 1280 = 0.3046875.
    float expectedScale;

    // GoogleTest finds this by argument-dependent lookup and prints the case name in failure
    // messages instead of the struct's raw bytes.
    friend void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.name; }
};

class UiScaling : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(UiScaling, CornerAnchoredWidgetsKeepTheirMarginsInScaledUnits) {
    const ScaleCase& c = GetParam();
    Ui ui;
    ui.SetScreenSize(c.width, c.height);
    ui.SetMatchWidthOrHeight(c.match);
    // An assertion that stops the test, because every rectangle below is computed from this scale
    // and would fail along with it.
    ASSERT_NEAR(ui.Scale(), c.expectedScale, 1e-4f);
    const float s = c.expectedScale;
    const float w = static_cast<float>(c.width);
    const float h = static_cast<float>(c.height);

    Widget* page = ui.Root().AddChild<Widget>("Page");
    page->Stretch();
    Widget* topLeft = page->AddChild<Widget>("TopLeft");
    topLeft->Place({0, 0}, {10, 20}, {100, 50});
    Widget* topRight = page->AddChild<Widget>("TopRight");
    // The anchor given to Place also serves as the pivot, so with {1, 0} the widget's right edge
    // sits 10 units inside the page. Its left edge is then 10 + 100 units from the right, which
    // gives the expected w - 110 * s.
    topRight->Place({1, 0}, {-10, 20}, {100, 50});
    Widget* bottomLeft = page->AddChild<Widget>("BottomLeft");
    bottomLeft->Place({0, 1}, {10, -20}, {100, 50});
    Widget* bottomRight = page->AddChild<Widget>("BottomRight");
    bottomRight->Place({1, 1}, {-10, -20}, {100, 50});
    Widget* centre = page->AddChild<Widget>("Centre");
    centre->Place({0.5f, 0.5f}, {0, 0}, {100, 50});
    Widget* inset = page->AddChild<Widget>("Inset");
    // Stretch with a margin insets all four sides, so the width loses 5 units twice, which is the
    // 10 * s subtracted below.
    inset->Stretch(5);

    ExpectRectNear(page->ScreenRect(), {0, 0, w, h});
    ExpectRectNear(topLeft->ScreenRect(), {10 * s, 20 * s, 100 * s, 50 * s});
    ExpectRectNear(topRight->ScreenRect(), {w - 110 * s, 20 * s, 100 * s, 50 * s});
    ExpectRectNear(bottomLeft->ScreenRect(), {10 * s, h - 70 * s, 100 * s, 50 * s});
    ExpectRectNear(bottomRight->ScreenRect(), {w - 110 * s, h - 70 * s, 100 * s, 50 * s});
    ExpectRectNear(centre->ScreenRect(), {w / 2 - 50 * s, h / 2 - 25 * s, 100 * s, 50 * s});
    ExpectRectNear(inset->ScreenRect(), {5 * s, 5 * s, w - 10 * s, h - 10 * s});
    EXPECT_NEAR(ui.CanvasSize().x, w / s, 0.01f);
}

// Scales worked out by hand from the canvas formula.
INSTANTIATE_TEST_SUITE_P(Screens, UiScaling,
                         ::testing::Values(ScaleCase{"PortraitPhone", 390, 844, 0.5f, 0.5976299f},
                                           ScaleCase{"Reference", 1280, 720, 0.5f, 1.0f},
                                           ScaleCase{"FullHd", 1920, 1080, 0.5f, 1.5f},
                                           ScaleCase{"LandscapePhone", 844, 390, 0.5f, 0.5976299f},
                                           ScaleCase{"PortraitMatchWidth", 390, 844, 0.0f, 0.3046875f},
                                           ScaleCase{"PortraitMatchHeight", 390, 844, 1.0f, 1.1722222f},
                                           ScaleCase{"UltraWide", 2560, 1080, 0.5f, 1.7320508f}),
                         CaseName());

struct LayoutCase {
    const char* name;
    // The braces in the cases fill this in the order minimum anchor, maximum anchor, pivot,
    // position, size delta. Anchors are fractions of the parent, while position and size delta are
    // in units and get multiplied by the scale.
    RectLayout layout;
    Rect expected; // inside a parent at (100, 50) of 400 x 200, two pixels per unit

    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class UiLayoutRect : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(UiLayoutRect, AnchorsPivotPositionAndSizeDelta) {
    const Rect parent{100, 50, 400, 200};
    ExpectRectNear(platform::LayoutRect(GetParam().layout, parent, 2.0f), GetParam().expected);
}

// In RightColumnWithMargins the right edge is 500 - 5 * 2 = 490 and the width 60 * 2 = 120, so x
// is 370. The height is the parent's 200 less 20 * 2, centred on 150, so y is 70. In
// OverShrunkClampsToZero the width would be 400 - 1000, so it becomes 0 and x stays at the pivot
// point, 300.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiLayoutRect,
    ::testing::Values(
        LayoutCase{"DefaultIsCentredSquare", RectLayout{}, {300 - 100, 150 - 100, 200, 200}},
        LayoutCase{
            "TopStripStretchedAcross", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 40}}, {100, 50, 400, 80}},
        LayoutCase{
            "RightColumnWithMargins", {{1, 0}, {1, 1}, {1, 0.5f}, {-5, 0}, {60, -20}}, {370, 70, 120, 160}},
        LayoutCase{"PivotBottomRightOffsetDown",
                   {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {0, 10}, {20, 10}},
                   {260, 150, 40, 20}},
        LayoutCase{
            "OverShrunkClampsToZero", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-500, 0}}, {300, 50, 0, 200}}),
    CaseName());

TEST(UiScale, BadScreenSizeAndMatchAreRefused) {
    testing_common::LogCapture log;
    Ui ui;
    // A negative side and a NaN side are each refused with one log line, and the previous size,
    // here the default 1280 x 720, stays in force.
    ui.SetScreenSize(-5, 100);
    ui.SetScreenSize(Vec2(NAN, 100));
    EXPECT_EQ(ui.ScreenSize(), Vec2(1280, 720));
    EXPECT_EQ(log.lines.size(), 2u);
    ui.SetScreenSize(1920, 1080);
    // A match outside 0 to 1 is clamped and logged. At 1920 x 1080 both ratios are 1.5, so the
    // scale is 1.5 whatever the match.
    ui.SetMatchWidthOrHeight(3.0f);
    EXPECT_FLOAT_EQ(ui.MatchWidthOrHeight(), 1.0f);
    EXPECT_FLOAT_EQ(ui.Scale(), 1.5f);
    EXPECT_TRUE(log.HasWarningOrError());
}

// --- Tree ---

TEST(UiTree, FindByPathAndPathRoundTrip) {
    testing_common::LogCapture log;
    Ui ui;
    Widget* menu = ui.Root().AddChild<Widget>("MainMenu");
    Button* play = menu->AddChild<Button>("Play");
    Text* label = play->AddChild<Text>("Label", "PLAY");
    // A slash separates the parts of a path, so a name holding one could not be found by path. It
    // is replaced with an underscore and the change is logged.
    Widget* odd = menu->AddChild<Widget>("Odd/Name");

    EXPECT_EQ(ui.Find("MainMenu/Play"), play);
    EXPECT_EQ(menu->Find("Play/Label"), label);
    EXPECT_EQ(ui.Find("MainMenu/Play/Label")->Path(), "MainMenu/Play/Label");
    EXPECT_EQ(ui.Find(label->Path()), label);
    EXPECT_EQ(ui.Find(""), &ui.Root());
    EXPECT_EQ(ui.Root().Path(), "");
    EXPECT_EQ(ui.Find("MainMenu/Missing"), nullptr);
    EXPECT_EQ(ui.Find("Play"), nullptr); // relative to the root, not searched below it

    // Typed finds follow the kinds a widget is: a button is an image but not a text.
    EXPECT_EQ(ui.Find<Button>("MainMenu/Play"), play);
    EXPECT_EQ(ui.Find<Image>("MainMenu/Play"), play);
    EXPECT_EQ(ui.Find<Text>("MainMenu/Play"), nullptr);
    EXPECT_EQ(ui.Find<Text>("MainMenu/Play/Label")->GetText(), "PLAY");

    EXPECT_EQ(odd->Name(), "Odd_Name");
    EXPECT_TRUE(log.Contains("Odd/Name"));

    // Inactive widgets are found, so that the game can show them; destroyed ones are gone at once.
    play->SetActive(false);
    EXPECT_EQ(ui.Find("MainMenu/Play/Label"), label);
    // Hiding a parent hides its children without touching their own flag, so the label returns to
    // its former state when the button is shown again.
    EXPECT_FALSE(label->ActiveInHierarchy());
    EXPECT_TRUE(label->ActiveSelf());
    menu->Destroy();
    EXPECT_EQ(ui.Find("MainMenu"), nullptr);
    // Reading `menu` and `label` after Destroy is valid only because no EndFrame has run yet.
    // Destroying the menu marks its whole subtree, down to the label.
    EXPECT_FALSE(menu->ActiveInHierarchy());
    EXPECT_TRUE(label->IsDestroyed());
}

TEST(UiTree, RootAndScrollContentCannotBeDestroyedAlone) {
    testing_common::LogCapture log;
    Ui ui;
    ui.Root().Destroy();
    auto* list = ui.Root().AddChild<ScrollView>("List");
    list->Content()->AddChild<Image>("Row");
    // The scroll view depends on its content widget, so destroying that alone is refused, as it is
    // for the root. The two log lines expected at the end match these two refusals.
    list->Content()->Destroy();
    // Called on the list, this removes the rows inside the content but keeps the content widget
    // itself. The count is read after EndFrame, once the destroyed row has been swept.
    list->DestroyChildren();
    ui.EndFrame();
    ASSERT_EQ(ui.Find("List/Content"), list->Content());
    EXPECT_EQ(list->Content()->ChildCount(), 0u);
    EXPECT_EQ(log.lines.size(), 2u);
}

// --- Tap by path ---

struct TapCase {
    const char* name;
    // A plain function pointer, so the cases can use only lambdas without captures. Whatever a
    // case needs to change must come in through the two arguments.
    void (*prepare)(Widget& page, Button& button);
    const char* path;
    bool expectFired;

    friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class UiTapByPath : public ::testing::TestWithParam<TapCase> {};

TEST_P(UiTapByPath, FiresOnlyAnActiveInteractableButton) {
    const TapCase& c = GetParam();
    testing_common::LogCapture log;
    Ui ui;
    int clicks = 0;
    Widget* page = ui.Root().AddChild<Widget>("Page");
    Button* button = page->AddChild<Button>("Ok", [&clicks] { ++clicks; });
    button->AddChild<Text>("Label", "OK");
    c.prepare(*page, *button);

    // A tap by path either clicks and returns true, or does nothing, returns false and logs a
    // warning or error. The log check runs in both directions, so a successful tap must stay
    // silent.
    EXPECT_EQ(ui.Tap(c.path), c.expectFired);
    EXPECT_EQ(clicks, c.expectFired ? 1 : 0);
    EXPECT_EQ(log.HasWarningOrError(), !c.expectFired);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UiTapByPath,
    ::testing::Values(
        TapCase{"Active", [](Widget&, Button&) {}, "Page/Ok", true},
        TapCase{"Missing", [](Widget&, Button&) {}, "Page/Cancel", false},
        TapCase{"Inactive", [](Widget&, Button& b) { b.SetActive(false); }, "Page/Ok", false},
        TapCase{"InsideInactivePage", [](Widget& p, Button&) { p.SetActive(false); }, "Page/Ok", false},
        TapCase{"NotInteractable", [](Widget&, Button& b) { b.SetInteractable(false); }, "Page/Ok", false},
        TapCase{"NotAButton", [](Widget&, Button&) {}, "Page/Ok/Label", false},
        TapCase{"Destroyed", [](Widget&, Button& b) { b.Destroy(); }, "Page/Ok", false}),
    CaseName());

// --- Pointer dispatch ---

struct PointerCase {
    const char* name;
    Vec2 press;
    Vec2 release;
    void (*between)(Button& button); // runs while the pointer is held
    bool canceled;
    int expectedClicks;

    friend void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }
};

// UiFixture already derives from testing::Test, so the parameter comes through WithParamInterface.
// TestWithParam would bring in a second Test base and make the class ambiguous.
class UiPointerClick : public UiFixture, public ::testing::WithParamInterface<PointerCase> {};

TEST_P(UiPointerClick, ClicksOnlyWhenPressedAndReleasedOverTheSameLiveButton) {
    const PointerCase& c = GetParam();
    int clicks = 0;
    Button* button = AddButton(ui.Root(), "Ok", {100, 100, 200, 80}, &clicks);
    Press(c.press);
    // Runs after the press has been processed and before the next frame, so the change arrives
    // while the pointer is held. Cases with nothing to change pass nullptr.
    if (c.between) c.between(*button);
    MoveTo(c.release);
    if (c.canceled) {
        input.InjectPointer(1, PointerPhase::Canceled, c.release);
        Frame();
        Frame();
    } else {
        Release(c.release);
    }
    EXPECT_EQ(clicks, c.expectedClicks);
}

// The button covers x from 100 to 300 and y from 100 to 180, with the far edges excluded: (299,
// 179) still clicks and (300, 120) does not. Hiding the button forgets the press for good, so
// showing it again before the release does not bring the click back.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiPointerClick,
    ::testing::Values(
        PointerCase{"PressAndReleaseOver", {150, 120}, {160, 130}, nullptr, false, 1},
        PointerCase{"ReleaseElsewhere", {150, 120}, {500, 500}, nullptr, false, 0},
        PointerCase{"PressElsewhereReleaseOver", {500, 500}, {150, 120}, nullptr, false, 0},
        PointerCase{"ReleaseInsideTheFarCorner", {150, 120}, {299, 179}, nullptr, false, 1},
        PointerCase{"JustOutsideTheRightEdge", {150, 120}, {300, 120}, nullptr, false, 0},
        PointerCase{"Canceled", {150, 120}, {150, 120}, nullptr, true, 0},
        PointerCase{
            "HiddenWhileHeld", {150, 120}, {150, 120}, [](Button& b) { b.SetActive(false); }, false, 0},
        PointerCase{"DisabledWhileHeld",
                    {150, 120},
                    {150, 120},
                    [](Button& b) { b.SetInteractable(false); },
                    false,
                    0},
        PointerCase{"HiddenAndShownAgainWhileHeld",
                    {150, 120},
                    {150, 120},
                    [](Button& b) {
                        b.SetActive(false);
                        b.SetActive(true);
                    },
                    false,
                    0}),
    CaseName());

TEST_F(UiFixture, TappedPointerClicksOnceThroughTheInputQueue) {
    int clicks = 0;
    AddButton(ui.Root(), "Ok", {0, 0, 100, 100}, &clicks);
    input.Tap({50, 50});
    input.Tap({50, 50});
    RunQueuedInput();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, TopmostWidgetTakesThePress) {
    int lower = 0, upper = 0;
    Button* lowerButton = AddButton(ui.Root(), "Lower", {0, 0, 200, 200}, &lower);
    AddButton(ui.Root(), "Upper", {100, 100, 200, 200}, &upper);
    // The buttons overlap between 100 and 200 on both axes. (150, 150) lies in both and goes to
    // the later sibling, while (50, 50) lies only in the lower one, so each gets one click.
    input.Tap({150, 150});
    input.Tap({50, 50});
    RunQueuedInput();
    EXPECT_EQ(upper, 1);
    EXPECT_EQ(lower, 1);

    // Sibling order is also stacking order, so moving the lower button to the end puts it on top
    // for the same point.
    lowerButton->SetAsLastSibling();
    input.Tap({150, 150});
    RunQueuedInput();
    EXPECT_EQ(lower, 2);
    EXPECT_EQ(upper, 1);
}

TEST_F(UiFixture, PressGoesToTheButtonOfWhatWasHitAndBlockersStopIt) {
    int clicks = 0;
    Button* button = AddButton(ui.Root(), "Ok", {0, 0, 200, 200}, &clicks);
    // A raycast-target icon inside the button passes the press up to it.
    Image* icon = button->AddChild<Image>("Icon", "icon_bat");
    icon->Place({0, 0}, {10, 10}, {50, 50});
    input.Tap({20, 20});
    RunQueuedInput();
    EXPECT_EQ(clicks, 1);

    // A decoration that is not a raycast target lets the press through.
    Image* glow = ui.Root().AddChild<Image>("Glow");
    glow->Place({0, 0}, {0, 0}, {200, 200});
    glow->raycastTarget = false;
    input.Tap({100, 100});
    RunQueuedInput();
    EXPECT_EQ(clicks, 2);

    // A disabled button on top blocks the one below instead of letting it click.
    int blockedClicks = 0;
    AddButton(ui.Root(), "Disabled", {50, 50, 100, 100}, &blockedClicks)->SetInteractable(false);
    input.Tap({100, 100});
    RunQueuedInput();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(blockedClicks, 0);
}

TEST_F(UiFixture, ButtonDrawsPressedOnlyWhileHeldOverIt) {
    int clicks = 0;
    Button* button = AddButton(ui.Root(), "Ok", {0, 0, 100, 100}, &clicks);
    button->SetColor(Color::Bytes(255, 0, 0));
    EXPECT_EQ(button->DrawColor(), Color::Bytes(255, 0, 0));
    Press({50, 50});
    EXPECT_TRUE(button->IsPressed());
    // Pure red starts at 1.0, so any darker red shows that the pressed state tints the widget's
    // own colour.
    EXPECT_LT(button->DrawColor().r, 1.0f);
    MoveTo({500, 500});
    EXPECT_FALSE(button->IsPressed());
    MoveTo({50, 50});
    EXPECT_TRUE(button->IsPressed());
    Release({50, 50});
    EXPECT_FALSE(button->IsPressed());

    button->SetInteractable(false);
    // Alpha set on a parent multiplies into its descendants, so the disabled button draws with the
    // product of the root's 0.5 and its disabled state's alpha.
    ui.Root().SetAlpha(0.5f);
    EXPECT_NEAR(button->DrawColor().a, 0.5f * button->GetColorStates().disabled.a, 1e-6f);
}

TEST_F(UiFixture, PointerOverWidgetSeesOnlyActiveRaycastTargets) {
    int clicks = 0;
    Widget* page = ui.Root().AddChild<Widget>("Page"); // a plain container: not a target
    page->Stretch();
    Button* button = AddButton(*page, "Ok", {100, 100, 100, 100}, &clicks);
    page->AddChild<Text>("Title", "Hello")->Place({0, 0}, {400, 0}, {200, 50});

    struct Probe {
        Vec2 point;
        bool over;
    };
    // The button covers 100 to 200 on both axes. (450, 20) lies on the title, which shows that
    // text does not take the pointer by default, and the last two points fall outside the 1280
    // wide canvas.
    for (const Probe& p : {Probe{{150, 150}, true}, Probe{{50, 50}, false}, Probe{{450, 20}, false},
                           Probe{{-1, 150}, false}, Probe{{2000, 150}, false}})
        EXPECT_EQ(ui.IsPointerOverWidget(p.point), p.over) << p.point.x << "," << p.point.y;
    EXPECT_EQ(ui.WidgetAt({150, 150}), button);
    button->SetActive(false);
    EXPECT_FALSE(ui.IsPointerOverWidget({150, 150}));
    button->SetActive(true);
    button->Destroy(); // gone for hit tests at once, before the sweep frees it
    EXPECT_FALSE(ui.IsPointerOverWidget({150, 150}));
}

// --- Toggles ---

TEST_F(UiFixture, ToggleFlipsAndShowsItsCheckmark) {
    Toggle* sound = ui.Root().AddChild<Toggle>("Sound");
    sound->AddChild<Image>("Tick", "tick");
    // The checkmark is named by its path below the toggle and at once takes the toggle's state, so
    // it is hidden while the toggle is off.
    sound->SetCheckmark("Tick");
    std::vector<bool> heard;
    sound->onValueChanged = [&heard](bool on) { heard.push_back(on); };
    EXPECT_FALSE(ui.Find("Sound/Tick")->ActiveSelf());
    ASSERT_TRUE(ui.Tap("Sound"));
    EXPECT_TRUE(sound->IsOn());
    EXPECT_TRUE(ui.Find("Sound/Tick")->ActiveSelf());
    ASSERT_TRUE(ui.Tap("Sound"));
    // Changes the state and the checkmark but not `heard`, which therefore holds just the two
    // taps.
    sound->SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_TRUE(ui.Find("Sound/Tick")->ActiveSelf());
}

TEST_F(UiFixture, ToggleGroupKeepsExactlyOneOn) {
    auto* group = ui.Root().AddChild<ToggleGroup>("Difficulty");
    std::vector<std::string> heard;
    std::vector<Toggle*> toggles;
    for (const char* name : {"Easy", "Medium", "Hard"}) {
        Toggle* t = group->AddChild<Toggle>(name, true);
        t->SetGroup(group);
        // `name` is copied, but it points at a string literal that lives for the whole program, so
        // the handler can use it after the loop has ended.
        t->onValueChanged = [&heard, name](bool on) {
            heard.push_back(std::string(name) + (on ? "+" : "-"));
        };
        toggles.push_back(t);
    }
    auto onCount = [&toggles] {
        int n = 0;
        for (Toggle* t : toggles)
            n += t->IsOn() ? 1 : 0;
        return n;
    };
    // The first to join stays on; later ones that were on are turned off quietly.
    EXPECT_EQ(group->ActiveToggle(), toggles[0]);
    EXPECT_EQ(onCount(), 1);

    // The toggle that was on reports going off before the new one reports coming on, so the
    // expected order is "Easy-" and then "Hard+".
    ASSERT_TRUE(ui.Tap("Difficulty/Hard"));
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
    EXPECT_EQ(heard, (std::vector<std::string>{"Easy-", "Hard+"}));

    // Tapping the one that is on, or switching it off in code, keeps it on.
    ASSERT_TRUE(ui.Tap("Difficulty/Hard"));
    toggles[2]->SetIsOn(false);
    EXPECT_EQ(group->ActiveToggle(), toggles[2]);
    EXPECT_EQ(heard.size(), 2u);

    toggles[1]->SetIsOn(true);
    EXPECT_EQ(onCount(), 1);
    EXPECT_EQ(group->ActiveToggle(), toggles[1]);

    // Destroying the one that is on passes "on" to another.
    toggles[1]->Destroy();
    ui.EndFrame();
    // EndFrame has freed this toggle, so its pointer must leave the vector before onCount walks
    // it.
    toggles.erase(toggles.begin() + 1);
    EXPECT_EQ(onCount(), 1);

    // Destroying the group frees its toggles to act alone.
    Toggle* loose = ui.Root().AddChild<Toggle>("Loose");
    loose->SetGroup(group);
    group->Destroy();
    ui.EndFrame();
    EXPECT_EQ(loose->Group(), nullptr);
    ASSERT_TRUE(ui.Tap("Loose"));
    ASSERT_TRUE(ui.Tap("Loose"));
    EXPECT_FALSE(loose->IsOn());
}

// --- Scroll view ---

class UiScrollView : public UiFixture {
protected:
    void SetUp() override {
        list = ui.Root().AddChild<ScrollView>("List");
        list->Place({0, 0}, {100, 100}, {400, 300});
        // Ten rows of 100 units fill the 1000 units of content. The viewport shows 300 of them, so
        // 700 units can be scrolled, the divisor behind the normalized positions below.
        list->SetContentSize({0, 1000}); // width follows the viewport on an axis that does not scroll
        for (int i = 0; i < 10; ++i) {
            Button* row = AddButton(*list->Content(), "Row" + std::to_string(i), {0, 100.0f * i, 400, 100},
                                    &rowClicks[static_cast<size_t>(i)]);
            row->SetSprite("row");
        }
    }
    void Drag(Vec2 from, Vec2 to, int frames = 4) {
        input.Swipe(from, to, frames, 1);
        RunQueuedInput();
    }

    ScrollView* list = nullptr;
    std::array<int, 10> rowClicks{};
};

TEST_F(UiScrollView, DragMovesTheContentWithTheFingerAndClampsAtBothEnds) {
    ExpectRectNear(list->Content()->ScreenRect(), {100, 100, 400, 1000});
    // Small steps: the movement made before the drag threshold counts too.
    Drag({300, 350}, {300, 150}, 40);
    EXPECT_NEAR(list->NormalizedPosition().y, 200.0f / 700.0f, 1e-4f);
    ExpectRectNear(list->Content()->ScreenRect(), {100, -100, 400, 1000});

    Drag({300, 390}, {250, 110}); // sideways motion is ignored on a vertical list
    // Each of the two drags covers 280 units. With the 200 already scrolled that makes 760, past
    // the 700 available, so the position stops at 1.
    Drag({300, 390}, {300, 110});
    EXPECT_FLOAT_EQ(list->NormalizedPosition().y, 1.0f);
    EXPECT_FLOAT_EQ(list->NormalizedPosition().x, 0.0f);
    EXPECT_NEAR(list->Content()->ScreenRect().Max().y, list->ScreenRect().Max().y, 0.01f);

    Drag({300, 110}, {300, 390});
    Drag({300, 110}, {300, 390});
    Drag({300, 110}, {300, 390});
    EXPECT_FLOAT_EQ(list->NormalizedPosition().y, 0.0f);
    ExpectRectNear(list->Content()->ScreenRect(), {100, 100, 400, 1000});
    // Every drag began and ended over the list, yet no row counted a click, because a press that
    // turns into scrolling is no longer a click.
    EXPECT_EQ(rowClicks, (std::array<int, 10>{}));
}

TEST_F(UiScrollView, DragDistanceScalesWithTheCanvas) {
    ui.SetScreenSize(1920, 1080);
    // 700 units of scrolling are 1050 pixels at scale 1.5.
    Drag({300, 590}, {300, 65});
    EXPECT_NEAR(list->NormalizedPosition().y, 0.5f, 1e-4f);
}

TEST_F(UiScrollView, SmallMovementStillTapsARowAndScrolledOutRowsCannotBeHit) {
    input.Swipe({200, 150}, {203, 154}, 2, 1); // within the drag threshold
    RunQueuedInput();
    EXPECT_EQ(rowClicks[0], 1);

    // At the far end the content's top is at 100 - 700 = -600. Row6 then covers y from 0 to 100,
    // just above the viewport, and Row7 covers 100 to 200.
    list->SetNormalizedPosition({0, 1});
    // Row6 now lies above the viewport, where the canvas still has room; it must not take taps there.
    EXPECT_FALSE(ui.IsPointerOverWidget({200, 50}));
    EXPECT_EQ(ui.WidgetAt({200, 150}), ui.Find("List/Content/Row7"));
    input.Tap({200, 150});
    RunQueuedInput();
    EXPECT_EQ(rowClicks[7], 1);

    std::vector<std::string> drawn;
    ui.ForEachVisible([&drawn](const Widget& w, const Rect&) { drawn.push_back(w.Name()); });
    // Row6 only touches the viewport's edge and has no visible area, so it is skipped. The root
    // shows up under its name, "Canvas", although its path is empty.
    EXPECT_EQ(drawn, (std::vector<std::string>{"Canvas", "List", "Content", "Row7", "Row8", "Row9"}));
}

TEST_F(UiScrollView, ContentNoBiggerThanTheViewportDoesNotScroll) {
    // The content is 200 units high in a 300 unit viewport, so there is nothing to scroll and the
    // position stays at zero, even when it is set directly to 1.
    list->SetContentSize({0, 200});
    Drag({300, 350}, {300, 150});
    list->SetNormalizedPosition({1, 1});
    EXPECT_EQ(list->NormalizedPosition(), Vec2(0, 0));
    EXPECT_NEAR(list->Content()->ScreenRect().y, 100.0f, 0.01f);
}

// --- Handlers that change the tree ---

TEST_F(UiFixture, HandlerThatDestroysItsOwnButtonAndPageDoesNotCrash) {
    Widget* page = ui.Root().AddChild<Widget>("Page");
    page->Stretch();
    int clicks = 0;
    Button* close = AddButton(*page, "Close", {0, 0, 100, 100}, &clicks);
    // Captures by reference, which is fine because the handler runs only while this test's locals
    // are alive. It destroys the button and then its parent, so marking an already destroyed
    // subtree again must do no harm.
    close->onClick = [&] {
        ++clicks;
        close->Destroy();
        page->Destroy();
        close->onClick = [] {}; // replacing the running handler must not free it mid-call
        ui.Root().AddChild<Widget>("NextPage")->AddChild<Button>("Back");
        EXPECT_EQ(close->Name(), "Close"); // still alive until the handler returns
    };
    input.Tap({50, 50});
    RunQueuedInput();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(ui.Find("Page"), nullptr);
    EXPECT_NE(ui.Find("NextPage/Back"), nullptr);
    // Just NextPage is left: the old page has been swept, and the page added from inside the
    // handler survived that sweep.
    EXPECT_EQ(ui.Root().ChildCount(), 1u);
}

TEST_F(UiFixture, HandlerThatClearsTheUiDuringATapByPath) {
    int clicks = 0;
    Button* play = AddButton(*ui.Root().AddChild<Widget>("Menu"), "Play", {0, 0, 100, 100}, &clicks);
    ui.Root().AddChild<Widget>("Toast")->SetPersistent(true);
    play->onClick = [&] {
        ++clicks;
        // Clear destroys the very button whose click is running, so the tap must keep it alive
        // until the handler returns. The persistent Toast is kept.
        ui.Clear();
        EXPECT_FALSE(play->ActiveInHierarchy());
    };
    EXPECT_TRUE(ui.Tap("Menu/Play"));
    EXPECT_EQ(clicks, 1);
    // No frame has run since the tap, so the cleared menu must already be gone from the root's
    // children when Tap returns.
    ASSERT_EQ(ui.Root().ChildCount(), 1u);
    EXPECT_EQ(ui.Root().Child(0)->Name(), "Toast");
}

TEST_F(UiFixture, SecondFingerDoesNotClickAButtonTheFirstOneHid) {
    int first = 0, second = 0;
    Button* a = AddButton(ui.Root(), "A", {0, 0, 100, 100}, &first);
    Button* b = AddButton(ui.Root(), "B", {200, 0, 100, 100}, &second);
    a->onClick = [&] {
        ++first;
        b->Destroy();
    };
    input.InjectPointer(1, PointerPhase::Began, {50, 50});
    input.InjectPointer(2, PointerPhase::Began, {250, 50});
    Frame();
    // Both lifts arrive in one frame and are handled in the order they were queued. The first
    // click destroys B, so the second finger's press no longer has a live button to click.
    input.InjectPointer(1, PointerPhase::Ended, {50, 50});
    input.InjectPointer(2, PointerPhase::Ended, {250, 50});
    Frame();
    Frame();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(ui.Find("B"), nullptr);
}

TEST_F(UiFixture, ClearKeepsPersistentPagesAndDropsPresses) {
    int clicks = 0;
    Widget* menu = ui.Root().AddChild<Widget>("Menu");
    AddButton(*menu, "Play", {0, 0, 100, 100}, &clicks);
    Widget* toast = ui.Root().AddChild<Widget>("Toast");
    toast->SetPersistent(true);
    Press({50, 50});
    ui.Clear();
    // A page added right after Clear must survive the frames that Release runs, and the held press
    // must not click anything.
    ui.Root().AddChild<Widget>("Ground");
    Release({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(ui.Find("Menu"), nullptr);
    EXPECT_EQ(ui.Find("Toast"), toast);
    EXPECT_NE(ui.Find("Ground"), nullptr);
}

// --- Drawing ---

TEST(UiDrawing, VisitsActiveWidgetsInDrawOrderWithTheirRectangles) {
    Ui ui;
    ui.SetScreenSize(640, 360); // scale 0.5
    Widget* menu = ui.Root().AddChild<Widget>("Menu");
    menu->Stretch();
    Image* background = menu->AddChild<Image>("Background", "menu_bg");
    background->Stretch();
    Button* play = menu->AddChild<Button>("Play");
    play->Place({0.5f, 1}, {0, -40}, {300, 80});
    play->AddChild<Text>("Label", "PLAY")->Stretch();
    Widget* hidden = menu->AddChild<Widget>("Hidden");
    hidden->SetActive(false);
    hidden->AddChild<Image>("Inside");
    Image* offscreen = menu->AddChild<Image>("Offscreen");
    // At scale 0.5 this covers x from -250 to -200, wholly left of the screen, so it is missing
    // from the visited names even though it is active.
    offscreen->Place({0, 0}, {-500, 0}, {100, 100});
    Image* ring = menu->AddChild<Image>("Ring");
    ring->SetFillMethod(platform::FillMethod::Radial360);
    ring->SetFillAmount(1.7f);

    std::vector<std::string> names;
    // Visits run depth first, each parent before its children and siblings in order, so the label
    // comes before the ring. The hidden widget takes its child out of the list with it.
    ui.ForEachVisible([&](const Widget& w, const Rect& rect) {
        names.push_back(w.Path());
        ExpectRectNear(rect, w.ScreenRect());
    });
    EXPECT_EQ(names, (std::vector<std::string>{"", "Menu", "Menu/Background", "Menu/Play", "Menu/Play/Label",
                                               "Menu/Ring"}));
    // The button hangs from the bottom centre: 40 units up is 20 pixels and its size becomes 150 x
    // 40, so its top left corner is at (245, 300).
    ExpectRectNear(play->ScreenRect(), {320 - 75, 360 - 20 - 40, 150, 40});
    // Font size follows the canvas scale as well: 12 pixels here is 24 units at scale 0.5.
    EXPECT_FLOAT_EQ(ui.Find<Text>("Menu/Play/Label")->ScreenFontSize(), 12.0f);
    EXPECT_FLOAT_EQ(ring->FillAmount(), 1.0f);
}

} // namespace
