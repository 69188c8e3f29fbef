#include "core/scorecards/scorecard_widgets.h"

#include "core/records/player_info.h"
#include "core/rules/player_names.h"
#include "modes/menu/menu_style.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace cricket {

namespace {

using platform::Color;
using platform::TextAlign;
using platform::Vec2;

const Color kCardBack = Color::Bytes(12, 30, 24, 245);
const Color kTitleBar = Color::Bytes(22, 78, 52);
const Color kHeaderBar = Color::Bytes(8, 20, 16);
const Color kHeader = Color::Bytes(242, 196, 70);
const Color kRowText = Color::Bytes(246, 244, 236);
const Color kSoftText = Color::Bytes(176, 196, 184);
const Color kRowAlt = Color::Bytes(255, 255, 255, 14);
const Color kSelected = Color::Bytes(40, 110, 190, 230);
const Color kDisabled = Color::Bytes(128, 140, 134);
const Color kWicket = Color::Bytes(226, 70, 60);
const Color kBoundary = Color::Bytes(40, 140, 220);

using menu::Band;
using menu::Label;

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
    const char* name;
    const char* title;
    float width, minWidth;
    TextAlign align = TextAlign::Left;
    int drop = 0;
};

struct PlacedColumn {
    float x = 0, width = 0;
    bool shown = true;
};

constexpr float kMargin = 16, kGap = 2;

// Lays the columns across `cardWidth`: all at their own width when there is room (the first, the names,
// takes what is left over), shrunk towards their narrowest when not, and the droppable ones taken away,
// highest first, while even their narrowest does not fit.
std::vector<PlacedColumn> FitColumns(const Column* columns, size_t count, float cardWidth) {
    std::vector<PlacedColumn> placed(count);
    const float room = cardWidth - 2 * kMargin;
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
    while (sum(true) > room) {
        size_t leaving = count;
        for (size_t i = 0; i < count; ++i)
            if (placed[i].shown && columns[i].drop > 0 &&
                (leaving == count || columns[i].drop > columns[leaving].drop))
                leaving = i;
        if (leaving == count) break;
        placed[leaving].shown = false;
    }
    const float natural = sum(false), narrowest = sum(true);
    const float shrink = natural > room && natural > narrowest
                             ? std::min(1.0f, (natural - room) / (natural - narrowest))
                             : 0.0f;
    float x = kMargin;
    for (size_t i = 0; i < count; ++i) {
        if (!placed[i].shown) continue;
        const Column& c = columns[i];
        float width = c.width - (c.width - c.minWidth) * shrink;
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
    const platform::Ui* ui = parent.GetUi();
    const Vec2 canvas = ui ? ui->CanvasSize() : Vec2(platform::kReferenceWidth, platform::kReferenceHeight);
    const Vec2 screen = canvas - Vec2(margin, margin);
    const float scale = parent.CanvasScale();
    const float width = scale > 0 ? parent.ScreenRect().width / scale : 0.0f;
    return Vec2(width > 1 ? std::min(width, screen.x) : screen.x, screen.y);
}

// A font a little smaller on a card narrower than its design, never below `floor`.
int Shrunk(int size, float factor, int floor = 13) {
    return std::max(floor, static_cast<int>(static_cast<float>(size) * factor + 0.5f));
}

} // namespace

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
    for (size_t i = 0; i < data.balls.size(); ++i) {
        const std::string& ball = data.balls[i];
        const float x = static_cast<float>(i) * pitch;
        const bool wicket = ball == "W";
        const bool boundary = ball == "4" || ball == "6";
        Band(*balls, "BallBack" + std::to_string(i), {x, 4}, {pitch - 4, 36},
             wicket     ? kWicket
             : boundary ? kBoundary
                        : Color::Bytes(255, 255, 255, 28));
        Label(*balls, "Ball" + std::to_string(i), ball, {x, 4}, {pitch - 4, 36}, ball.size() > 2 ? 14 : 19,
              kRowText, TextAlign::Center, wicket || boundary);
    }
    const float messageX = wide ? 1060 : bandWidth + 10;
    const float messageWidth = width - messageX - 12;
    Label(*strip, "Message", data.message, {messageX, 8}, {messageWidth, 30}, 18, kHeader, TextAlign::Right,
          true);
    auto* freeHit = Label(*strip, "FreeHit", "FREE HIT", {messageX, 40}, {messageWidth, 22}, 16,
                          Color::Bytes(255, 140, 40), TextAlign::Right, true);
    freeHit->SetActive(data.freeHit);
    return strip;
}

platform::Widget* BuildBattingCard(platform::Widget& parent, std::string_view teamName,
                                   const BattingCardData& data, const CardHeaders& headers) {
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
    const float rowCount = std::max<float>(1, static_cast<float>(data.rows.size()));
    const float rowHeight = std::clamp((room.y - kTop - kFooter) / rowCount, 30.0f, 38.0f);
    const std::vector<PlacedColumn> placed = FitColumns(kColumns, std::size(kColumns), width);
    const float rowsEnd = kTop + static_cast<float>(data.rows.size()) * rowHeight;
    auto* card = Card(parent, "BattingCard", {width, rowsEnd + kFooter});
    Band(*card, "TitleBar", {0, 0}, {width, 50}, kTitleBar);
    Label(*card, "Title", std::string(teamName), {16, 8}, {width - 32, 36}, 26, kHeader, TextAlign::Left,
          true);
    Band(*card, "HeaderBar", {0, 50}, {width, 34}, kHeaderBar);
    auto* header = card->AddChild<platform::Widget>("Header");
    header->Place({0, 0}, {0, 54}, {width, 28});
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
        const bool notOut = r.status == "not out";
        const std::string* values[] = {&r.name,  &r.status, &r.runs,      &r.balls,
                                       &r.fours, &r.sixes,  &r.strikeRate};
        for (size_t c = 0; c < std::size(kColumns); ++c) {
            const bool name = c == 0, status = c == 1, runs = c == 2;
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
    Label(*card, "Title", std::string(teamName), {16, 8}, {width - 32, 36}, 26, kHeader, TextAlign::Left,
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
        const int position = static_cast<int>(i);
        auto* row = card->AddChild<platform::Button>("Row" + std::to_string(i), [onSelect, position] {
            if (onSelect) onSelect(position);
        });
        row->Place({0, 0}, {0, kTop + static_cast<float>(i) * rowHeight}, {width, rowHeight});
        row->SetColor(r.selected ? kSelected : (i % 2 ? kRowAlt : Color::Bytes(0, 0, 0, 0)));
        row->SetInteractable(r.enabled);
        const Color text = r.enabled || r.selected ? kRowText : kDisabled;
        const std::string* values[] = {&r.name, &r.overs, &r.maidens, &r.runs, &r.wickets, &r.economy};
        // A bowler whose quota is bowled keeps his name on top and the note under it.
        const float centred = (rowHeight - 28) / 2;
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

platform::Widget* BuildAfterOverSummary(platform::Widget& parent, const AfterOverSummaryData& data) {
    constexpr float kDesignWidth = 760;
    const float width = std::min(kDesignWidth, RoomFor(parent, 24).x);
    // On a narrow card the two rates stand one under the other.
    const bool sideBySide = width >= 700;
    const float inner = width - 48;
    auto* card = Card(parent, "AfterOverSummary", {width, sideBySide ? 360.0f : 400.0f});
    Label(*card, "Mode", data.modeName, {24, 14}, {std::min(500.0f, inner), 36}, 26, kHeader);
    Label(*card, "Stage", data.stageName, {24, 52}, {std::min(500.0f, inner), 28}, 20, kRowText);
    const int lineFont = width >= kDesignWidth ? 24 : 22;
    Label(*card, "FirstInnings", data.firstInnings, {24, 110}, {inner, 36}, lineFont, kRowText);
    auto* chase =
        Label(*card, "SecondInnings", data.secondInnings, {24, 160}, {inner, 36}, lineFont, kRowText);
    chase->SetActive(!data.secondInnings.empty());
    const float rateWidth = sideBySide ? 340 : inner;
    auto* required = Label(*card, "RequiredRate", "Required rate " + data.requiredRate, {24, 210},
                           {rateWidth, 32}, 22, kHeader);
    auto* current = Label(*card, "CurrentRate", "Current rate " + data.currentRate,
                          sideBySide ? Vec2(380, 210) : Vec2(24, 250), {rateWidth, 32}, 22, kHeader);
    required->SetActive(!data.secondInnings.empty());
    current->SetActive(!data.secondInnings.empty());
    Label(*card, "TapToContinue", "Tap to continue", {24, sideBySide ? 300.0f : 340.0f}, {inner, 32}, 18,
          kRowText, TextAlign::Center);
    return card;
}

} // namespace cricket
