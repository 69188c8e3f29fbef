/*
 * Builds the batting, bowling, scoreboard and after-over cards from crowded sample data and
 * measures the rectangles the layout gives them. A data struct goes through its Build function
 * into a Ui whose screen size was set beforehand; ExpectFits then walks the resulting widgets,
 * while ExpectReadable looks up single texts by path. Two further tests pin the batting card's
 * columns on a wide screen and its width there and inside a narrower holder. The tests share only
 * constants and helpers, and a Ui lives no longer than the block that made it.
 */
#include "core/records/team_info.h"
#include "core/scorecards/scorecard_widgets.h"
#include "platform/ui.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

// The cards on every shape of screen the game meets: an upright phone, the same phone on its side, and the
// two common landscape screens. Everything must lie on the screen, the columns of a row must not run into
// each other, and the figures must stay big enough to read.
namespace cricket {
namespace {

struct Screen {
    int width, height;
};

constexpr Screen kScreens[] = {{390, 844}, {844, 390}, {1280, 720}, {1920, 1080}};

// The smallest a figure of a card may be drawn, in screen pixels.
constexpr float kReadablePixels = 9.0f;

// Eleven rows with long names and three-figure scores (100 to 110) try the columns with wide
// values. Nine rows are out and the last two not out, in step with the 287/9 of the totals; the
// fit test reads Row10's status back.
BattingCardData FullBattingCard() {
    BattingCardData data;
    for (int i = 0; i < 11; ++i) {
        BattingCardRow row;
        row.name = "Batsman Longname" + std::to_string(i);
        row.status = i < 9 ? "c Fielder b Bowlerman" : "not out";
        row.runs = std::to_string(100 + i);
        row.balls = std::to_string(60 + i);
        row.fours = "12";
        row.sixes = "6";
        row.strikeRate = "166";
        data.rows.push_back(row);
    }
    data.extrasLine = "Extras 12 (b 1, lb 2, w 8, nb 1)";
    data.score = "287/9";
    data.overs = "20.0";
    return data;
}

std::vector<BowlingCardRow> FullBowlingCard() {
    std::vector<BowlingCardRow> rows;
    for (int i = 0; i < 11; ++i) {
        BowlingCardRow row;
        row.name = "Bowler Longname" + std::to_string(i);
        row.overs = "4.0";
        row.maidens = "1";
        row.runs = "38";
        row.wickets = "3";
        row.economy = "9.50";
        // Row 2 is disabled and row 3 exhausted, so rows in those states are measured too.
        row.enabled = i != 2;
        row.exhausted = i == 3;
        rows.push_back(row);
    }
    return rows;
}

// Half a pixel of slack on each edge leaves room for float rounding: against an outer left edge at
// 0, an inner one at -0.4 passes and one at -0.6 does not.
bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

std::string Describe(const platform::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

// Every shown text of the card lies on the card, and the shown texts of one row (or the header) do not
// overlap one another.
void ExpectFits(const platform::Widget& card, const Screen& screen) {
    const std::string where =
        card.Name() + " on " + std::to_string(screen.width) + "x" + std::to_string(screen.height);
    const platform::Rect screenRect{0, 0, static_cast<float>(screen.width),
                                    static_cast<float>(screen.height)};
    const platform::Rect cardRect = card.ScreenRect();
    EXPECT_TRUE(Inside(cardRect, screenRect)) << where << " runs off the screen: " << Describe(cardRect);
    // The card itself is the first group, so texts placed directly on it are compared with one
    // another; its shown children follow. Only a group's direct children are examined, so a text
    // nested deeper needs a check of its own.
    std::vector<const platform::Widget*> groups{&card};
    for (size_t i = 0; i < card.ChildCount(); ++i)
        if (card.Child(i)->ActiveSelf()) groups.push_back(card.Child(i));
    for (const platform::Widget* group : groups) {
        std::vector<platform::Rect> texts;
        for (size_t i = 0; i < group->ChildCount(); ++i) {
            const auto* text = dynamic_cast<const platform::Text*>(group->Child(i));
            // A child that is no Text casts to null. Hidden texts are passed over because a column
            // dropped on a narrow screen stays in the tree, and its rectangle must not count.
            if (!text || !text->ActiveSelf()) continue;
            const platform::Rect rect = text->ScreenRect();
            EXPECT_TRUE(Inside(rect, cardRect)) << where << ": " << group->Name() << "/" << text->Name()
                                                << " lies off the card " << Describe(rect);
            texts.push_back(rect);
        }
        // Starting b after a takes each pair once and never a text with itself. Overlap means more
        // than half a pixel on both axes: a text from x 0 to 50 and a neighbour starting at 49.8
        // pass, since 49.8 is not below 49.5.
        for (size_t a = 0; a < texts.size(); ++a)
            for (size_t b = a + 1; b < texts.size(); ++b)
                EXPECT_FALSE(texts[a].x < texts[b].x + texts[b].width - 0.5f &&
                             texts[b].x < texts[a].x + texts[a].width - 0.5f &&
                             texts[a].y < texts[b].y + texts[b].height - 0.5f &&
                             texts[b].y < texts[a].y + texts[a].height - 0.5f)
                    << where << ": two texts of " << group->Name() << " overlap";
    }
}

void ExpectReadable(const platform::Ui& ui, std::string_view path, const Screen& screen) {
    const auto* text = ui.Find<platform::Text>(path);
    // ASSERT leaves only this helper, before the null pointer is used below; the caller's loop
    // goes on with its next path.
    ASSERT_NE(text, nullptr) << path;
    EXPECT_TRUE(text->ActiveInHierarchy()) << path << " dropped on " << screen.width << "x" << screen.height;
    EXPECT_GE(text->ScreenFontSize(), kReadablePixels)
        << path << " too small on " << screen.width << "x" << screen.height;
}

// Each of the four cards gets a block with a Ui of its own, so paths find only that card. The size
// is set before building, because the layout is measured straight afterwards with no frame run in
// between.
TEST(ScorecardFit, EveryCardFitsEveryScreenShapeAndStaysReadable) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        {
            platform::Ui ui;
            ui.SetScreenSize(screen.width, screen.height);
            platform::Widget* card = BuildBattingCard(ui.Root(), "Riverside Rangers", FullBattingCard());
            ExpectFits(*card, screen);
            // These columns must stay even on the phone 390 pixels wide. Status, fours, sixes and
            // strike rate are not in the list, so a narrow card may hide them.
            for (const char* path : {"BattingCard/Row0/Name", "BattingCard/Row0/Runs",
                                     "BattingCard/Row0/Balls", "BattingCard/Score"})
                ExpectReadable(ui, path, screen);
            // Values that leave a narrow card are still there to be read by path.
            EXPECT_EQ(ui.Find<platform::Text>("BattingCard/Row10/Status")->GetText(), "not out");
        }
        {
            platform::Ui ui;
            ui.SetScreenSize(screen.width, screen.height);
            platform::Widget* card =
                BuildBowlingCard(ui.Root(), "Hillside", FullBowlingCard(), nullptr, nullptr);
            ExpectFits(*card, screen);
            // ExpectFits measures texts alone, so the Continue button as a whole is checked here.
            EXPECT_TRUE(Inside(ui.Find("BowlingCard/Continue")->ScreenRect(), card->ScreenRect()));
            for (const char* path : {"BowlingCard/Row10/Name", "BowlingCard/Row10/Overs",
                                     "BowlingCard/Row10/Wickets", "BowlingCard/Row10/Runs"})
                ExpectReadable(ui, path, screen);
        }
        {
            platform::Ui ui;
            ui.SetScreenSize(screen.width, screen.height);
            ScoreboardStripData strip;
            strip.battingTeam = "RIV";
            strip.bowlingTeam = "HIL";
            strip.score = "187/6";
            strip.overs = "18.4";
            strip.batsmen = "P Longername* 104(61)\t\tQ Longername 12(9)";
            // Nine entries, more than the six of a plain over, give Ball0 to Ball8; the last is
            // tested for readability below.
            strip.balls = {"1", "W", "2nb", "4", "1wd", "6", "0", "1", "2"};
            strip.message = "Need 14 off 8";
            strip.freeHit = true;
            platform::Widget* card = BuildScoreboardStrip(ui.Root(), strip);
            ExpectFits(*card, screen);
            EXPECT_TRUE(Inside(ui.Find("Scoreboard/Balls")->ScreenRect(), card->ScreenRect()));
            for (const char* path :
                 {"Scoreboard/Score", "Scoreboard/Batsmen", "Scoreboard/Message", "Scoreboard/Balls/Ball8"})
                ExpectReadable(ui, path, screen);
        }
        {
            platform::Ui ui;
            ui.SetScreenSize(screen.width, screen.height);
            // The fullest card: a tournament's chase, an over with extras.
            AfterOverSummaryData summary;
            summary.modeName = "NATIONAL LEAGUE";
            summary.stageName = "SEMI FINAL";
            summary.overTitle = "END OF OVER 11";
            summary.overRuns = "Runs in the over: 14";
            summary.balls = {"1", "W", "2nb", "4", "1wd", "6", "0", "1"};
            // The figures agree with one another: 92 runs in 11 overs is 8.36 an over, a target of
            // 188 leaves 96 to get, and 54 balls are 9 overs, so 96 / 9 gives 10.67.
            summary.score = "Hillside Harriers 92/3 (11.0)";
            summary.currentRate = "Run rate: 8.36";
            summary.bowler = "B Longername  3-0-31-2";
            summary.striker = "P Longername* 104 (61)";
            summary.nonStriker = "Q Longername 12 (9)";
            summary.firstInnings = "Riverside Rangers 187/6 (20.0)";
            summary.target = "Target: 188";
            summary.need = "Need 96 from 54 balls";
            summary.requiredRate = "Required rate: 10.67";
            platform::Widget* card = BuildAfterOverSummary(ui.Root(), summary);
            ExpectFits(*card, screen);
            for (const char* path :
                 {"AfterOverSummary/Mode", "AfterOverSummary/Stage", "AfterOverSummary/OverTitle",
                  "AfterOverSummary/OverRuns", "AfterOverSummary/Balls/Ball7", "AfterOverSummary/Score",
                  "AfterOverSummary/CurrentRate", "AfterOverSummary/Bowler", "AfterOverSummary/Striker",
                  "AfterOverSummary/NonStriker", "AfterOverSummary/FirstInnings", "AfterOverSummary/Target",
                  "AfterOverSummary/Need", "AfterOverSummary/RequiredRate", "AfterOverSummary/TapToContinue"})
                ExpectReadable(ui, path, screen);
            // No two lines of the card cover each other.
            std::vector<platform::Rect> lines;
            // Balls goes in as one rectangle for the whole row of balls. ExpectFits compares texts
            // within one group only, so this list is what catches that row running into a line of
            // text.
            for (const char* path :
                 {"Mode", "Stage", "OverTitle", "OverRuns", "Balls", "Score", "CurrentRate", "Bowler",
                  "Striker", "NonStriker", "FirstInnings", "Target", "Need", "RequiredRate", "TapToContinue"})
                lines.push_back(ui.Find(std::string("AfterOverSummary/") + path)->ScreenRect());
            for (size_t i = 0; i < lines.size(); ++i)
                for (size_t j = i + 1; j < lines.size(); ++j) {
                    const platform::Rect& a = lines[i];
                    const platform::Rect& b = lines[j];
                    // One axis is enough: two lines are apart if one ends before the other starts,
                    // sideways or downwards, give or take half a pixel.
                    const bool apart = a.x + a.width <= b.x + 0.5f || b.x + b.width <= a.x + 0.5f ||
                                       a.y + a.height <= b.y + 0.5f || b.y + b.height <= a.y + 0.5f;
                    // The numbers are positions in the list of paths above: 4 is Balls, 14 is
                    // TapToContinue.
                    EXPECT_TRUE(apart) << i << " and " << j << " on " << screen.width << "x" << screen.height;
                }
        }
    }
}

// On a wide screen the cards keep every column.
TEST(ScorecardFit, ALandscapeScreenShowsEveryColumn) {
    platform::Ui ui;
    ui.SetScreenSize(1280, 720);
    BuildBattingCard(ui.Root(), "Riverside", FullBattingCard());
    // The check is on being shown, since a dropped column can still be found by its path.
    for (const char* column : {"Name", "Status", "Runs", "Balls", "Fours", "Sixes", "SR"})
        EXPECT_TRUE(ui.Find(std::string("BattingCard/Row0/") + column)->ActiveInHierarchy()) << column;
    EXPECT_EQ(ui.Find("BattingCard")->ScreenRect().width, 704.0f);
}

// A card built into a narrower holder (a side of a page, a scrolling list) fits the holder, not the screen.
TEST(ScorecardFit, ACardFitsTheHolderItIsBuiltInto) {
    platform::Ui ui;
    ui.SetScreenSize(1280, 720);
    // Both widths are below the screen's 1280. At 704 the card is as wide as on the bare screen;
    // at 480 it must shrink, which shows that the holder sets the limit.
    for (const float holderWidth : {704.0f, 480.0f}) {
        auto* holder = ui.Root().AddChild<platform::Widget>("Holder");
        holder->Place({0, 0}, {0, 0}, {holderWidth, 720});
        const platform::Widget* card = BuildBattingCard(*holder, "Riverside", FullBattingCard());
        EXPECT_EQ(card->ScreenRect().width, holderWidth);
        // The card was built under the holder, so it must not be used after this. The frame is
        // ended before the next round adds another Holder to the same root.
        holder->Destroy();
        ui.EndFrame();
    }
}

} // namespace
} // namespace cricket
