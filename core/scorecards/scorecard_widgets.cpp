/*
 * Turns scorecard data into widget trees: the live score strip, the batting card, the bowling card
 * and the after-over summary. Each builder measures its space through RoomFor, picks sizes or a
 * wide or narrow arrangement from it, adds children under fixed names and returns the root it
 * added to the parent. The two tables share FitColumns, so their headers and rows use the same
 * column positions. The after-over summary takes two steps: MakeAfterOverSummary turns match facts
 * into finished texts, then BuildAfterOverSummary only places them. No state is kept between
 * calls, so calling a builder again adds another tree instead of updating the first.
 */
#include "core/scorecards/scorecard_widgets.h"

#include "core/match_services.h"
#include "core/records/play_mode.h"
#include "core/records/player_info.h"
#include "core/records/team_info.h"
#include "core/rules/player_names.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "platform/ui.h"
#include "ui/style.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

namespace cricket {

namespace {

using platform::Color;
using platform::TextAlign;
using platform::Vec2;

using ui::kBoundary;
using ui::kCardBack;
using ui::kDisabled;
using ui::kHeaderBar;
using ui::kRowAlt;
using ui::kSelected;
using ui::kSoftText;
using ui::kTitleBar;
using ui::kWicket;
// Headers in gold, rows in the light text of the dark cards.
const Color& kHeader = ui::kGoldText;
const Color& kRowText = ui::kText;

using ui::Band;
using ui::Label;

platform::Image* Card(platform::Widget& parent, std::string name, Vec2 size) {
    auto* card = parent.AddChild<platform::Image>(std::move(name));
    card->Place({0.5f, 0.5f}, {0, 0}, size);
    card->SetColor(kCardBack);
    return card;
}

constexpr TextAlign kRight = TextAlign::Right;

// A column of a card: its width on a wide screen, the narrowest it may get, and when it leaves a narrow
// card (0 never; the highest number leaves first). A column that left keeps its texts, hidden, so every
// value can still be found by path.
struct Column {
    // The widget name given to the header label and to the value label in each row; code that
    // looks values up by path depends on it.
    const char* name;
    // The heading used when the card's `titles` entry for this column is null, as it is for the
    // batting card's status column.
    const char* title;
    float width, minWidth;
    TextAlign align = TextAlign::Left;
    int drop = 0;
};

// Where a column ended up. `x` counts from the card's left edge with the margin included; a column
// that is not shown keeps zero for both `x` and `width`.
struct PlacedColumn {
    float x = 0, width = 0;
    bool shown = true;
};

// The margin is kept on both sides of the card, the gap only between columns that are shown.
constexpr float kMargin = 16, kGap = 2;

// Lays the columns across `cardWidth`: all at their own width when there is room (the first, the names,
// takes what is left over), shrunk towards their narrowest when not, and the droppable ones taken away,
// highest first, while even their narrowest does not fit.
std::vector<PlacedColumn> FitColumns(const Column* columns, size_t count, float cardWidth) {
    // The result has one entry per input column, in the same order, dropped ones included, so
    // callers index it with the same number as their column table.
    std::vector<PlacedColumn> placed(count);
    const float room = cardWidth - 2 * kMargin;
    // Total width of the columns still shown, gaps included, either at their narrowest or at their
    // own width. It reads `placed` by reference, so it gives a new answer after a column is
    // dropped.
    const auto sum = [&](bool minimum) {
        float total = 0;
        int shown = 0;
        for (size_t i = 0; i < count; ++i) {
            if (!placed[i].shown) continue;
            total += minimum ? columns[i].minWidth : columns[i].width;
            ++shown;
        }
        return total + kGap * static_cast<float>(std::max(0, shown - 1));
    };
    // Each pass hides one column or stops, so the loop ends. On a batting card 400 wide the room
    // is 368 and the narrowest total 428: SR (drop 3) leaves, giving 380, then Fours (drop 2),
    // giving 348, which fits.
    while (sum(true) > room) {
        // `count` stands for "none found yet". The strict comparison below lets the leftmost of
        // equal drop numbers leave first, so Fours goes before Sixes.
        size_t leaving = count;
        for (size_t i = 0; i < count; ++i)
            if (placed[i].shown && columns[i].drop > 0 &&
                (leaving == count || columns[i].drop > columns[leaving].drop))
                leaving = i;
        // Only columns with drop 0 are left. They stay at their narrowest and may run past the
        // card's right margin.
        if (leaving == count) break;
        placed[leaving].shown = false;
    }
    // Measured after the dropping, so a column that left no longer counts towards either total.
    const float natural = sum(false), narrowest = sum(true);
    // The share of the way from own width to narrowest: 0 keeps the design widths, 1 is fully
    // shrunk. In the 400 wide batting card it is (572 - 368) / (572 - 348), about 0.91, which
    // takes the name column from 184 to about 126. Asking for natural > narrowest keeps the
    // divisor above zero, and the cap at 1 holds the minimum widths when even those do not fit.
    const float shrink = natural > room && natural > narrowest
                             ? std::min(1.0f, (natural - room) / (natural - narrowest))
                             : 0.0f;
    float x = kMargin;
    for (size_t i = 0; i < count; ++i) {
        if (!placed[i].shown) continue;
        const Column& c = columns[i];
        float width = c.width - (c.width - c.minWidth) * shrink;
        // Only the first column grows. A bowling card 520 wide has room for 488 and needs 470, so
        // the names get 218 instead of 200.
        if (i == 0 && natural < room) width += room - natural;
        placed[i].x = x;
        placed[i].width = width;
        x += width + kGap;
    }
    return placed;
}

// The room a card has, in reference units: the width of what it is built into (a page, a scroll list, a
// side of a preview) and the height of the screen, less `margin` from the screen's edges.
Vec2 RoomFor(const platform::Widget& parent, float margin) {
    // A parent that is not attached to a Ui is measured against the reference size, so a card can
    // still be built there.
    const platform::Ui* ui = parent.GetUi();
    const Vec2 canvas = ui ? ui->CanvasSize() : Vec2(platform::kReferenceWidth, platform::kReferenceHeight);
    const Vec2 screen = canvas - Vec2(margin, margin);
    const float scale = parent.CanvasScale();
    // The parent's width is measured on the screen, so it is divided by the canvas scale to get
    // the units used for placing. A scale of zero gives width 0, which the next line treats as
    // unknown.
    const float width = scale > 0 ? parent.ScreenRect().width / scale : 0.0f;
    // A width of 1 or less means the parent has no usable size, and the screen's width is taken
    // instead. A parent wider than the screen is cut to the screen, so the card does not follow it
    // off the edge.
    return Vec2(width > 1 ? std::min(width, screen.x) : screen.x, screen.y);
}

// A font a little smaller on a card narrower than its design, never below `floor`.
int Shrunk(int size, float factor, int floor = 13) {
    // Adding 0.5 before the cast rounds to the nearest whole size. Size 17 at factor 0.9 gives 15;
    // at 0.57 it would give 10, so the floor of 13 applies.
    return std::max(floor, static_cast<int>(static_cast<float>(size) * factor + 0.5f));
}

} // namespace

// Gives a line such as "A* 34(20)", two tabs, "B 5(8)": the star marks the striker, then come runs
// and balls faced. Names are cut to ten characters. The tabs are the separator that
// BuildScoreboardStrip turns into spaces.
std::string BatsmenLine(const PlayerInfo& striker, const PlayerInfo& nonStriker) {
    const auto part = [](const PlayerInfo& p, const char* mark) {
        return std::string(FirstCharacters(p.ScoreboardName, 10)) + mark +
               std::to_string(p.BatsmanList.RunsScored) + "(" + std::to_string(p.BatsmanList.BallsPlayed) +
               ")";
    };
    return part(striker, "* ") + "\t\t" + part(nonStriker, " ");
}

platform::Widget* BuildScoreboardStrip(platform::Widget& parent, const ScoreboardStripData& data) {
    constexpr float kWideWidth = 1248;
    const float room = RoomFor(parent, 16).x;
    // Too narrow for one line (an upright phone): the score and the message on top, the batsmen under them,
    // the balls of the over below.
    const bool wide = room >= kWideWidth;
    // The strip is never narrower than 300, even where the room is smaller, which keeps the widths
    // worked out from it below positive.
    const float width = wide ? kWideWidth : std::max(300.0f, room);
    const float height = wide ? 72 : 150;
    auto* strip = parent.AddChild<platform::Image>("Scoreboard");
    strip->Place({0.5f, 1}, {0, -10}, {width, height});
    strip->SetColor(kCardBack);
    const float bandWidth = wide ? 250 : std::min(250.0f, width * 0.5f);
    Band(*strip, "ScoreBand", {0, 0}, {bandWidth, wide ? 72.0f : 64.0f}, kTitleBar);
    Label(*strip, "Teams", data.battingTeam + " v " + data.bowlingTeam, {14, 6}, {bandWidth - 20, 24}, 17,
          kHeader);
    Label(*strip, "Score", data.score, {14, 30}, {120, 34}, wide ? 30 : 28, kRowText, TextAlign::Left, true);
    Label(*strip, "Overs", data.overs, {136, 36}, {bandWidth - 146, 28}, 20, kSoftText);
    // The two batsmen stand apart; the strip's font has no tab, so the gap is drawn with spaces.
    std::string batsmen;
    // Each tab becomes three spaces, so the two tabs from BatsmenLine leave a gap of six.
    for (const char c : data.batsmen)
        batsmen += c == '\t' ? std::string("   ") : std::string(1, c);
    if (wide)
        Label(*strip, "Batsmen", batsmen, {268, 20}, {470, 32}, 21, kRowText);
    else
        Label(*strip, "Batsmen", batsmen, {14, 68}, {width - 28, 30}, 20, kRowText);
    const Vec2 ballsAt = wide ? Vec2(744, 14) : Vec2(14, 102);
    const Vec2 ballsSize = wide ? Vec2(340, 44) : Vec2(width - 28, 44);
    auto* balls = strip->AddChild<platform::Widget>("Balls");
    balls->Place({0, 0}, ballsAt, ballsSize);
    // An over with many extras spreads its balls closer rather than off the strip.
    const float pitch =
        data.balls.empty() ? 42 : std::min(42.0f, ballsSize.x / static_cast<float>(data.balls.size()));
    // Ball i gets a back and a text at the same place, the back added first. On the wide strip
    // eight balls fit at the full pitch of 42 (336 of 340); ten are set 34 apart, each box 30
    // wide.
    for (size_t i = 0; i < data.balls.size(); ++i) {
        const std::string& ball = data.balls[i];
        const float x = static_cast<float>(i) * pitch;
        // Only the exact texts "W", "4" and "6" are coloured and bold. A longer text, such as one
        // that carries an extra, keeps the plain back, and from three characters on it takes the
        // smaller font.
        const bool wicket = ball == "W";
        const bool boundary = ball == "4" || ball == "6";
        Band(*balls, "BallBack" + std::to_string(i), {x, 4}, {pitch - 4, 36},
             wicket     ? kWicket
             : boundary ? kBoundary
                        : Color::Bytes(255, 255, 255, 28));
        Label(*balls, "Ball" + std::to_string(i), ball, {x, 4}, {pitch - 4, 36}, ball.size() > 2 ? 14 : 19,
              kRowText, TextAlign::Center, wicket || boundary);
    }
    // On the narrow strip the message starts just right of the score band: at width 300 the band
    // is 150 wide, so the message begins at 160 and has 128 left.
    const float messageX = wide ? 1060 : bandWidth + 10;
    const float messageWidth = width - messageX - 12;
    Label(*strip, "Message", data.message, {messageX, 8}, {messageWidth, 30}, 18, kHeader, TextAlign::Right,
          true);
    // The label is built on every strip and only switched on or off, so it can be found by name
    // even when there is no free hit.
    auto* freeHit = Label(*strip, "FreeHit", data.freeHitLabel, {messageX, 40}, {messageWidth, 22}, 16,
                          Color::Bytes(255, 140, 40), TextAlign::Right, true);
    freeHit->SetActive(data.freeHit);
    return strip;
}

// The number columns take the short forms, which stay readable in their narrow columns where the whole
// word would shrink to a few pixels.
CardHeaders CardHeadersIn(const MatchTexts& texts) {
    // Each field starts with its default from CardHeaders and keeps it when the table's text is
    // empty, so a missing translation never blanks a heading.
    CardHeaders h;
    const auto TextOr = [&](int index, const std::string& english) {
        const std::string_view text = texts.GetText(index);
        return text.empty() ? english : std::string(text);
    };
    h.batsman = TextOr(textid::CardBatsman, h.batsman);
    h.runs = TextOr(textid::CardRuns, h.runs);
    h.balls = TextOr(textid::CardBalls, h.balls);
    h.fours = TextOr(textid::CardFoursShort, h.fours);
    h.sixes = TextOr(textid::CardSixesShort, h.sixes);
    h.strikeRate = TextOr(textid::CardStrikeRateShort, h.strikeRate);
    h.bowler = TextOr(textid::CardBowler, h.bowler);
    h.overs = TextOr(textid::CardOvers, h.overs);
    h.maidens = TextOr(textid::CardMaidensShort, h.maidens);
    h.wickets = TextOr(textid::CardWicketsShort, h.wickets);
    h.economy = TextOr(textid::CardEconomyShort, h.economy);
    h.oversSuffix = TextOr(textid::CardOversSuffix, h.oversSuffix);
    h.quotaBowled = TextOr(textid::CardQuotaBowled, h.quotaBowled);
    h.notOut = TextOr(textid::CardNotOut, h.notOut);
    return h;
}

platform::Widget* BuildBattingCard(platform::Widget& parent, std::string_view teamName,
                                   const BattingCardData& data, const CardHeaders& headers) {
    // This order is shared with `titles` and `values` below, and the row code also picks columns
    // by number: 0 the name, 1 the status, 2 the runs. Adding or moving a column means changing
    // all of these together.
    static constexpr Column kColumns[] = {
        {"Name", "Batsman", 184, 120},      {"Status", "", 236, 110, TextAlign::Left, 1},
        {"Runs", "R", 52, 40, kRight},      {"Balls", "B", 52, 40, kRight},
        {"Fours", "4s", 40, 30, kRight, 2}, {"Sixes", "6s", 40, 30, kRight, 2},
        {"SR", "SR", 56, 46, kRight, 3}};
    const std::string* titles[] = {&headers.batsman, nullptr,        &headers.runs,      &headers.balls,
                                   &headers.fours,   &headers.sixes, &headers.strikeRate};
    constexpr float kDesignWidth = 704, kTop = 86, kFooter = 64;
    const Vec2 room = RoomFor(parent, 24);
    const float width = std::min(kDesignWidth, room.x);
    const float font = std::min(1.0f, width / kDesignWidth);
    // Counting at least one row avoids a division by zero for an empty card, which then shows its
    // header directly above the footer.
    const float rowCount = std::max<float>(1, static_cast<float>(data.rows.size()));
    // Eleven rows in a height of 500 get (500 - 86 - 64) / 11, about 31.8 each. In a height of 700
    // they would get 50 and are held at 38. Below 30 they stop shrinking and the card becomes
    // taller than the room instead.
    const float rowHeight = std::clamp((room.y - kTop - kFooter) / rowCount, 30.0f, 38.0f);
    const std::vector<PlacedColumn> placed = FitColumns(kColumns, std::size(kColumns), width);
    const float rowsEnd = kTop + static_cast<float>(data.rows.size()) * rowHeight;
    auto* card = Card(parent, "BattingCard", {width, rowsEnd + kFooter});
    Band(*card, "TitleBar", {0, 0}, {width, 50}, kTitleBar);
    Label(*card, "Title", std::string(teamName), {16, 5}, {width - 32, 42}, 26, kHeader, TextAlign::Left,
          true);
    Band(*card, "HeaderBar", {0, 50}, {width, 34}, kHeaderBar);
    auto* header = card->AddChild<platform::Widget>("Header");
    header->Place({0, 0}, {0, 54}, {width, 28});
    // Dropped columns get their labels too, with zero width and switched off, which keeps the
    // paths the same at every card width.
    for (size_t c = 0; c < std::size(kColumns); ++c)
        Label(*header, kColumns[c].name, titles[c] ? *titles[c] : kColumns[c].title, {placed[c].x, 0},
              {placed[c].width, 28}, Shrunk(17, font), kHeader, kColumns[c].align, true)
            ->SetActive(placed[c].shown);
    const float textY = (rowHeight - 28) / 2;
    for (size_t i = 0; i < data.rows.size(); ++i) {
        const BattingCardRow& r = data.rows[i];
        auto* row = card->AddChild<platform::Image>("Row" + std::to_string(i));
        row->Place({0, 0}, {0, kTop + static_cast<float>(i) * rowHeight}, {width, rowHeight});
        row->SetColor(i % 2 ? kRowAlt : Color::Bytes(0, 0, 0, 0));
        row->raycastTarget = false;
        // Who has not batted yet is shown softer; a batsman still in stands out.
        const bool batted = !r.status.empty();
        // `status` is compared with the fixed English words, and the translated form is put in
        // only for display. Translating the status in the row data beforehand would make this test
        // fail and lose the highlight.
        const bool notOut = r.status == "not out";
        const std::string* values[] = {
            &r.name,      notOut ? &headers.notOut : &r.status, &r.runs, &r.balls, &r.fours, &r.sixes,
            &r.strikeRate};
        for (size_t c = 0; c < std::size(kColumns); ++c) {
            const bool name = c == 0, status = c == 1, runs = c == 2;
            // The first matching case wins: a player yet to bat is dimmed in every column, the
            // status is soft for everyone else, and only the name of a batsman still in takes the
            // gold.
            const Color color = !batted          ? kDisabled
                                : status         ? kSoftText
                                : notOut && name ? kHeader
                                                 : kRowText;
            Label(*row, kColumns[c].name, *values[c], {placed[c].x, textY}, {placed[c].width, 28},
                  Shrunk(status ? 16 : 18, font), color, kColumns[c].align, runs || (name && notOut))
                ->SetActive(placed[c].shown);
        }
    }
    Band(*card, "FooterBar", {0, rowsEnd + 6}, {width, 50}, kHeaderBar);
    // The footer is laid out from the right edge, and the extras take what remains. At the full
    // width of 704 the overs start at 584, the score at 440, and the extras run from 16 to 436.
    const float oversX = width - 16 - 104, scoreX = oversX - 8 - 136;
    Label(*card, "Extras", data.extrasLine, {16, rowsEnd + 18}, {scoreX - 20, 28}, Shrunk(16, font),
          kSoftText);
    Label(*card, "Score", data.score, {scoreX, rowsEnd + 14}, {136, 34}, 26, kHeader, kRight, true);
    Label(*card, "Overs", data.overs + " " + headers.oversSuffix, {oversX, rowsEnd + 18}, {104, 28}, 18,
          kRowText, kRight);
    return card;
}

platform::Widget* BuildBowlingCard(platform::Widget& parent, std::string_view teamName,
                                   const std::vector<BowlingCardRow>& rows, std::function<void(int)> onSelect,
                                   std::function<void()> onContinue, std::string_view continueCaption,
                                   const CardHeaders& headers) {
    // The order must match `titles` and `values` below; the row code relies on column 0 being the
    // name and column 4 the wickets, which are always bold.
    static constexpr Column kColumns[] = {
        {"Name", "Bowler", 200, 120},        {"Overs", "O", 56, 44, kRight},
        {"Maidens", "M", 44, 30, kRight, 1}, {"Runs", "R", 52, 40, kRight},
        {"Wickets", "W", 44, 34, kRight},    {"Economy", "Econ", 64, 52, kRight, 2}};
    const std::string* titles[] = {&headers.bowler, &headers.overs,   &headers.maidens,
                                   &headers.runs,   &headers.wickets, &headers.economy};
    constexpr float kDesignWidth = 520, kTop = 86, kFooter = 92;
    const Vec2 room = RoomFor(parent, 24);
    const float width = std::min(kDesignWidth, room.x);
    const float font = std::min(1.0f, width / kDesignWidth);
    const float rowCount = std::max<float>(1, static_cast<float>(rows.size()));
    // Rows stay tall enough to tap on a phone held sideways.
    const float rowHeight = std::clamp((room.y - kTop - kFooter) / rowCount, 36.0f, 46.0f);
    const std::vector<PlacedColumn> placed = FitColumns(kColumns, std::size(kColumns), width);
    const float rowsEnd = kTop + static_cast<float>(rows.size()) * rowHeight;
    auto* card = Card(parent, "BowlingCard", {width, rowsEnd + kFooter});
    Band(*card, "TitleBar", {0, 0}, {width, 50}, kTitleBar);
    Label(*card, "Title", std::string(teamName), {16, 5}, {width - 32, 42}, 26, kHeader, TextAlign::Left,
          true);
    Band(*card, "HeaderBar", {0, 50}, {width, 34}, kHeaderBar);
    auto* header = card->AddChild<platform::Widget>("Header");
    header->Place({0, 0}, {0, 54}, {width, 28});
    for (size_t c = 0; c < std::size(kColumns); ++c)
        Label(*header, kColumns[c].name, titles[c] ? *titles[c] : kColumns[c].title, {placed[c].x, 0},
              {placed[c].width, 28}, Shrunk(17, font), kHeader, kColumns[c].align, true)
            ->SetActive(placed[c].shown);
    for (size_t i = 0; i < rows.size(); ++i) {
        const BowlingCardRow& r = rows[i];
        // The callback receives the row's position in `rows`, not a player's id, so the caller
        // must map it back through the same list. Each button holds its own copy of `onSelect`,
        // which therefore outlives this call, and an empty one makes a tap do nothing.
        const int position = static_cast<int>(i);
        auto* row = card->AddChild<platform::Button>("Row" + std::to_string(i), [onSelect, position] {
            if (onSelect) onSelect(position);
        });
        row->Place({0, 0}, {0, kTop + static_cast<float>(i) * rowHeight}, {width, rowHeight});
        row->SetColor(r.selected ? kSelected : (i % 2 ? kRowAlt : Color::Bytes(0, 0, 0, 0)));
        row->SetInteractable(r.enabled);
        // The selected bowler keeps the bright text even if his row is not enabled; other disabled
        // rows are dimmed.
        const Color text = r.enabled || r.selected ? kRowText : kDisabled;
        const std::string* values[] = {&r.name, &r.overs, &r.maidens, &r.runs, &r.wickets, &r.economy};
        // A bowler whose quota is bowled keeps his name on top and the note under it.
        const float centred = (rowHeight - 28) / 2;
        // The name takes about 55 percent of an exhausted bowler's row, rounded down. In a row 46
        // high that is 25, leaving the note 19 high from 26; in a row 36 high it is 19, and the
        // note gets 15.
        const float nameHeight = r.exhausted ? std::floor(rowHeight * 0.55f) : 28.0f;
        for (size_t c = 0; c < std::size(kColumns); ++c) {
            const bool name = c == 0;
            Label(*row, kColumns[c].name, *values[c], {placed[c].x, name && r.exhausted ? 1.0f : centred},
                  {placed[c].width, name ? nameHeight : 28.0f}, Shrunk(18, font), text, kColumns[c].align,
                  c == 4 || r.selected)
                ->SetActive(placed[c].shown);
        }
        if (r.exhausted)
            Label(*row, "Exhausted", headers.quotaBowled, {16, nameHeight + 1},
                  {placed[0].width, rowHeight - nameHeight - 2}, 13, kDisabled);
    }
    auto* next = card->AddChild<platform::Button>("Continue", std::move(onContinue));
    next->Place({1, 1}, {-16, -14}, {180, 52});
    next->SetColor(Color::Bytes(36, 150, 78));
    Label(*next, "Label", std::string(continueCaption), {0, 10}, {180, 32}, 22, kRowText, TextAlign::Center,
          true);
    return card;
}

namespace {

// `pattern` with its first "#" replaced by `value` (the English pattern's form where the table has none).
std::string Fill(std::string pattern, std::string_view marker, std::string_view value) {
    // A translation without the marker comes back unchanged, so its number is left out and nothing
    // fails.
    const size_t at = pattern.find(marker);
    if (at != std::string::npos) pattern.replace(at, marker.size(), value);
    return pattern;
}

// The short scoreboard name is preferred; the player's full name stands in only when that is
// empty.
std::string ShownName(const PlayerInfo& p) {
    return p.ScoreboardName.empty() ? p.PlayerName : p.ScoreboardName;
}

// An id is a position in the team's PlayerList. No team, a negative id or one past the end gives
// null, which the summary turns into an empty text.
const PlayerInfo* PlayerAt(const TeamInfo* team, int id) {
    if (!team || id < 0 || id >= static_cast<int>(team->PlayerList.size())) return nullptr;
    return &team->PlayerList[static_cast<size_t>(id)];
}

// "AUSTRALIA 120/3 (14.2)", the name as the player's language has it.
std::string TeamLine(const TeamInfo& team, const std::string& shownName) {
    return shownName + " " + TeamScoreText(team.currentMatchScores, team.currentMatchWickets) + " (" +
           OversText(team.currentMatchBalls) + ")";
}

} // namespace

AfterOverSummaryData MakeAfterOverSummary(const AfterOverFacts& facts,
                                          const std::function<std::string(int, std::string_view)>& text) {
    AfterOverSummaryData data;
    // With an empty `text` function the English wording passed in is used as it stands, so the
    // summary can be made without a text table.
    const auto say = [&](int number, std::string_view english) {
        return text ? text(number, english) : std::string(english);
    };
    // A team of the game's list is named in the player's language; English keeps the stored capitals.
    const auto teamName = [&](const TeamInfo& team) {
        // The stored team name is looked up to find its text number. Without a table, or for a
        // name it does not hold, the number is -1 and the stored name is used unchanged.
        const LocalizationData* table = LocalizationData::instance();
        const int number = table ? table->FindReference(team.teamName) : -1;
        if (number < 0) return team.teamName;
        const std::string shown = say(number, team.teamName);
        // Both ranges are given with their ends, so names of different length count as different.
        // "Australia" for a stored "AUSTRALIA" is the same word and keeps the capitals. The casts
        // are needed because tolower is undefined for negative char values.
        const bool sameWord = std::equal(shown.begin(), shown.end(), team.teamName.begin(),
                                         team.teamName.end(), [](char a, char b) {
                                             return std::tolower(static_cast<unsigned char>(a)) ==
                                                    std::tolower(static_cast<unsigned char>(b));
                                         });
        return shown.empty() || sameWord ? team.teamName : shown;
    };
    data.modeName = facts.modeName;
    // Only a tournament's match has a stage (a league match, a semi-final); a quick match has none.
    if (facts.playMode >= PlayMode::kT20Tournament && facts.playMode <= PlayMode::kWorldCup)
        data.stageName = facts.stageName;
    data.tapToContinue = say(textid::TapToContinue, "Tap to continue");
    data.bowlerLabel = say(textid::BowlerLabel, "Bowler");
    data.batsmenLabel = say(textid::BatsmenLabel, "Batsmen");
    data.balls = facts.overBalls;
    data.overRuns =
        Fill(say(textid::RunsInTheOver, "Runs in the over: #"), "#", std::to_string(facts.overRuns));
    const TeamInfo* batting = facts.batting;
    // Without a batting side only the mode, the stage, the fixed labels, the balls and the over's
    // runs are filled; the other texts keep their defaults.
    if (!batting) return data;
    // Legal progress is read from the batting side's ball count: 86 balls make over 14 by whole
    // division, and fewer than six still show as over 1.
    const int balls = batting->currentMatchBalls;
    data.overTitle =
        Fill(say(textid::EndOfOver, "END OF OVER #"), "#", std::to_string(std::max(1, balls / 6)));
    data.score = TeamLine(*batting, teamName(*batting));
    // Dividing by 6.0 gives true overs: 86 balls are 14.33 overs for the rate, not the 14.2 that
    // is shown.
    data.currentRate = Fill(say(textid::RunRateLine, "Run rate: #"), "#",
                            RateText(batting->currentMatchScores, balls / 6.0));
    // Figures read overs-maidens-runs-wickets: 20 balls, no maiden, 25 runs and one wicket give
    // "3.2-0-25-1". An id outside the bowling side leaves the text empty.
    if (const PlayerInfo* bowler = PlayerAt(facts.bowling, facts.bowlerId)) {
        const BowlerInfo& b = bowler->BowlerList;
        data.bowler = ShownName(*bowler) + "  " + OversText(b.BallsBowled) + "-" + std::to_string(b.Maiden) +
                      "-" + std::to_string(b.RunsGiven) + "-" + std::to_string(b.Wicket);
    }
    const auto batsman = [&](int id, const char* mark) {
        const PlayerInfo* p = PlayerAt(batting, id);
        if (!p) return std::string();
        return ShownName(*p) + mark + " " + std::to_string(p->BatsmanList.RunsScored) + " (" +
               std::to_string(p->BatsmanList.BallsPlayed) + ")";
    };
    data.striker = batsman(facts.strikerId, "*");
    data.nonStriker = batsman(facts.nonStrikerId, "");
    // Innings count from 0, so this is the side batting second, and the bowling side's own total
    // is the first innings. Filling `target` here is also what makes BuildAfterOverSummary show
    // the chase block.
    if (facts.innings >= 1) {
        if (facts.bowling) data.firstInnings = TeamLine(*facts.bowling, teamName(*facts.bowling));
        data.target = Fill(say(textid::TargetLine, "Target: #"), "#", std::to_string(facts.target));
        // Target 181 at 120 after 86 balls of 20 overs: need 61, 34 balls left, and a required
        // rate of 61 / 5.67, about 10.8. Both counts stop at zero once the target is reached or
        // the balls are used up.
        const int need = std::max(0, facts.target - batting->currentMatchScores);
        const int left = std::max(0, facts.totalOvers * 6 - balls);
        data.need = Fill(Fill(say(textid::NeedFromBalls, "Need # from $ balls"), "#", std::to_string(need)),
                         "$", std::to_string(left));
        data.requiredRate =
            Fill(say(textid::RequiredRateLine, "Required rate: #"), "#", RateText(need, left / 6.0));
    }
    return data;
}

platform::Widget* BuildAfterOverSummary(platform::Widget& parent, const AfterOverSummaryData& data) {
    constexpr float kDesignWidth = 760, kLeft = 24, kValueX = 150;
    const float width = std::min(kDesignWidth, RoomFor(parent, 24).x);
    // On a narrow card the figures that share a line on a wide one stand one under the other.
    const bool wide = width >= 700;
    const float inner = width - 2 * kLeft;
    const bool chase = !data.target.empty();
    // The height of 100 is provisional; the real one is set at the end, when `y` has passed every
    // block.
    auto* card = Card(parent, "AfterOverSummary", {width, 100});
    // The caller's Continue button sits in the top-right corner: the names keep clear of it.
    const float titleWidth = inner - 200;
    Label(*card, "Mode", data.modeName, {kLeft, 14}, {titleWidth, 36}, 26, kHeader, TextAlign::Left, true);
    auto* stage = Label(*card, "Stage", data.stageName, {kLeft, 50}, {titleWidth, 26}, 20, kRowText);
    stage->SetActive(!data.stageName.empty());
    // `y` is the top of the next block, and each block adds its own height to it. A wide card with
    // neither stage nor chase goes 58, 110, 158, 200, 234, 272 and ends 318 high. A block that
    // changes height must change its step as well, or the next one overlaps it.
    float y = data.stageName.empty() ? 58.0f : 84.0f;

    Band(*card, "OverBar", {0, y}, {width, wide ? 44.0f : 76.0f}, kHeaderBar);
    Label(*card, "OverTitle", data.overTitle, {kLeft, y + 6}, {wide ? inner / 2 : inner, 32}, 22, kHeader,
          TextAlign::Left, true);
    Label(*card, "OverRuns", data.overRuns, wide ? Vec2(kLeft + inner / 2, y + 6) : Vec2(kLeft, y + 40),
          {wide ? inner / 2 : inner, 30}, 20, kRowText, wide ? kRight : TextAlign::Left);
    y += wide ? 52.0f : 84.0f;

    auto* balls = card->AddChild<platform::Widget>("Balls");
    balls->Place({0, 0}, {kLeft, y}, {inner, 40});
    const float pitch =
        data.balls.empty() ? 48 : std::min(48.0f, inner / static_cast<float>(data.balls.size()));
    for (size_t i = 0; i < data.balls.size(); ++i) {
        const std::string& ball = data.balls[i];
        const bool wicket = ball == "W", boundary = ball == "4" || ball == "6";
        const float x = static_cast<float>(i) * pitch;
        Band(*balls, "BallBack" + std::to_string(i), {x, 2}, {pitch - 6, 36},
             wicket     ? kWicket
             : boundary ? kBoundary
                        : Color::Bytes(255, 255, 255, 28),
             "UI/Circle");
        Label(*balls, "Ball" + std::to_string(i), ball, {x, 2}, {pitch - 6, 36}, ball.size() > 2 ? 14 : 19,
              kRowText, TextAlign::Center, wicket || boundary);
    }
    y += 48;

    Label(*card, "Score", data.score, {kLeft, y}, {wide ? inner * 0.62f : inner, 38}, 24, kRowText,
          TextAlign::Left, true);
    Label(*card, "CurrentRate", data.currentRate,
          wide ? Vec2(kLeft + inner * 0.62f, y + 2) : Vec2(kLeft, y + 38), {wide ? inner * 0.38f : inner, 30},
          20, kHeader, wide ? kRight : TextAlign::Left);
    y += wide ? 42.0f : 74.0f;

    Label(*card, "BowlerLabel", data.bowlerLabel, {kLeft, y}, {kValueX - kLeft - 8, 30}, 18, kSoftText);
    Label(*card, "Bowler", data.bowler, {kValueX, y}, {width - kValueX - kLeft, 30}, 20, kRowText);
    y += 34;
    const float batsmanWidth = wide ? (width - kValueX - kLeft) / 2 : width - kValueX - kLeft;
    Label(*card, "BatsmenLabel", data.batsmenLabel, {kLeft, y}, {kValueX - kLeft - 8, 30}, 18, kSoftText);
    Label(*card, "Striker", data.striker, {kValueX, y}, {batsmanWidth, 30}, 20, kRowText);
    Label(*card, "NonStriker", data.nonStriker,
          wide ? Vec2(kValueX + batsmanWidth, y) : Vec2(kValueX, y + 32), {batsmanWidth, 30}, 20, kRowText);
    y += wide ? 38.0f : 70.0f;

    // The five chase widgets are built for every summary, so their paths always exist. Outside a
    // chase they are hidden and take no height, and the closing line moves up into their place.
    auto* chaseBar = Band(*card, "ChaseBar", {0, y}, {width, wide ? 108.0f : 140.0f}, kTitleBar);
    auto* first = Label(*card, "FirstInnings", data.firstInnings, {kLeft, y + 4}, {inner, 34}, 20, kRowText);
    auto* target = Label(*card, "Target", data.target, {kLeft, y + 38}, {wide ? inner * 0.4f : inner, 32}, 22,
                         kHeader, TextAlign::Left, true);
    auto* need =
        Label(*card, "Need", data.need, wide ? Vec2(kLeft + inner * 0.4f, y + 40) : Vec2(kLeft, y + 70),
              {wide ? inner * 0.6f : inner, 30}, 20, kRowText, wide ? kRight : TextAlign::Left);
    auto* required = Label(*card, "RequiredRate", data.requiredRate, {kLeft, y + (wide ? 72.0f : 104.0f)},
                           {inner, 30}, 20, kHeader);
    // A range-for over a braced list needs one element type, hence the casts to the common base.
    for (platform::Widget* w :
         {static_cast<platform::Widget*>(chaseBar), static_cast<platform::Widget*>(first),
          static_cast<platform::Widget*>(target), static_cast<platform::Widget*>(need),
          static_cast<platform::Widget*>(required)})
        w->SetActive(chase);
    if (chase) y += wide ? 116.0f : 148.0f;

    Label(*card, "TapToContinue", data.tapToContinue, {kLeft, y + 4}, {inner, 30}, 18, kSoftText,
          TextAlign::Center);
    // The closing line starts at y + 4 and is 30 high, so 46 leaves 12 under it.
    card->SetSize({width, y + 46});
    return card;
}

} // namespace cricket
