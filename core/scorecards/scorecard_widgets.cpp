#include "core/scorecards/scorecard_widgets.h"

#include "core/records/player_info.h"
#include "core/rules/player_names.h"
#include "platform/ui.h"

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

platform::Text* Label(platform::Widget& parent, std::string name, std::string text, Vec2 at, Vec2 size,
                      int fontSize, Color color, TextAlign align = TextAlign::Left, bool bold = false) {
    auto* label = parent.AddChild<platform::Text>(std::move(name), std::move(text));
    label->Place({0, 0}, at, size);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(align);
    label->SetBold(bold);
    return label;
}

// A plain coloured rectangle under the texts; it takes no taps.
platform::Image* Band(platform::Widget& parent, std::string name, Vec2 at, Vec2 size, Color color) {
    auto* band = parent.AddChild<platform::Image>(std::move(name));
    band->Place({0, 0}, at, size);
    band->SetColor(color);
    band->raycastTarget = false;
    return band;
}

platform::Image* Card(platform::Widget& parent, std::string name, Vec2 size) {
    auto* card = parent.AddChild<platform::Image>(std::move(name));
    card->Place({0.5f, 0.5f}, {0, 0}, size);
    card->SetColor(kCardBack);
    return card;
}

struct Column {
    const char* name;
    const char* title;
    float x, width;
    TextAlign align = TextAlign::Left;
};

constexpr TextAlign kRight = TextAlign::Right;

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
    auto* strip = parent.AddChild<platform::Image>("Scoreboard");
    strip->Place({0.5f, 1}, {0, -10}, {1248, 72});
    strip->SetColor(kCardBack);
    Band(*strip, "ScoreBand", {0, 0}, {250, 72}, kTitleBar);
    Label(*strip, "Teams", data.battingTeam + " v " + data.bowlingTeam, {14, 6}, {230, 24}, 17, kHeader);
    Label(*strip, "Score", data.score, {14, 30}, {120, 38}, 30, kRowText, TextAlign::Left, true);
    Label(*strip, "Overs", data.overs, {136, 38}, {104, 28}, 20, kSoftText);
    // The two batsmen stand apart; the strip's font has no tab, so the gap is drawn with spaces.
    std::string batsmen;
    for (const char c : data.batsmen)
        batsmen += c == '\t' ? std::string("   ") : std::string(1, c);
    Label(*strip, "Batsmen", batsmen, {268, 20}, {470, 32}, 21, kRowText);
    auto* balls = strip->AddChild<platform::Widget>("Balls");
    balls->Place({0, 0}, {744, 14}, {340, 44});
    for (size_t i = 0; i < data.balls.size(); ++i) {
        const std::string& ball = data.balls[i];
        const float x = static_cast<float>(i) * 42;
        const bool wicket = ball == "W";
        const bool boundary = ball == "4" || ball == "6";
        Band(*balls, "BallBack" + std::to_string(i), {x, 4}, {38, 36},
             wicket     ? kWicket
             : boundary ? kBoundary
                        : Color::Bytes(255, 255, 255, 28));
        Label(*balls, "Ball" + std::to_string(i), ball, {x, 4}, {38, 36}, ball.size() > 2 ? 14 : 19, kRowText,
              TextAlign::Center, wicket || boundary);
    }
    Label(*strip, "Message", data.message, {1060, 8}, {176, 30}, 18, kHeader, TextAlign::Right, true);
    auto* freeHit = Label(*strip, "FreeHit", "FREE HIT", {1060, 42}, {176, 22}, 16,
                          Color::Bytes(255, 140, 40), TextAlign::Right, true);
    freeHit->SetActive(data.freeHit);
    return strip;
}

platform::Widget* BuildBattingCard(platform::Widget& parent, std::string_view teamName,
                                   const BattingCardData& data) {
    static constexpr Column kColumns[] = {{"Name", "Batsman", 16, 184},     {"Status", "", 204, 236},
                                          {"Runs", "R", 440, 52, kRight},   {"Balls", "B", 494, 52, kRight},
                                          {"Fours", "4s", 548, 40, kRight}, {"Sixes", "6s", 590, 40, kRight},
                                          {"SR", "SR", 632, 56, kRight}};
    constexpr float kWidth = 704, kTop = 86, kRow = 38;
    const float rowsEnd = kTop + static_cast<float>(data.rows.size()) * kRow;
    auto* card = Card(parent, "BattingCard", {kWidth, rowsEnd + 64});
    Band(*card, "TitleBar", {0, 0}, {kWidth, 50}, kTitleBar);
    Label(*card, "Title", std::string(teamName), {16, 8}, {kWidth - 32, 36}, 26, kHeader, TextAlign::Left,
          true);
    Band(*card, "HeaderBar", {0, 50}, {kWidth, 34}, kHeaderBar);
    auto* header = card->AddChild<platform::Widget>("Header");
    header->Place({0, 0}, {0, 54}, {kWidth, 28});
    for (const Column& c : kColumns)
        Label(*header, c.name, c.title, {c.x, 0}, {c.width, 28}, 17, kHeader, c.align, true);
    for (size_t i = 0; i < data.rows.size(); ++i) {
        const BattingCardRow& r = data.rows[i];
        auto* row = card->AddChild<platform::Image>("Row" + std::to_string(i));
        row->Place({0, 0}, {0, kTop + static_cast<float>(i) * kRow}, {kWidth, kRow});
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
            Label(*row, kColumns[c].name, *values[c], {kColumns[c].x, 5}, {kColumns[c].width, 28},
                  status ? 16 : 18, color, kColumns[c].align, runs || (name && notOut));
        }
    }
    Band(*card, "FooterBar", {0, rowsEnd + 6}, {kWidth, 50}, kHeaderBar);
    Label(*card, "Extras", data.extrasLine, {16, rowsEnd + 18}, {420, 28}, 16, kSoftText);
    Label(*card, "Score", data.score, {440, rowsEnd + 14}, {136, 34}, 26, kHeader, kRight, true);
    Label(*card, "Overs", data.overs + " ov", {584, rowsEnd + 18}, {104, 28}, 18, kRowText, kRight);
    return card;
}

platform::Widget* BuildBowlingCard(platform::Widget& parent, std::string_view teamName,
                                   const std::vector<BowlingCardRow>& rows, std::function<void(int)> onSelect,
                                   std::function<void()> onContinue) {
    static constexpr Column kColumns[] = {
        {"Name", "Bowler", 16, 200},       {"Overs", "O", 226, 56, kRight},
        {"Maidens", "M", 286, 44, kRight}, {"Runs", "R", 334, 52, kRight},
        {"Wickets", "W", 390, 44, kRight}, {"Economy", "Econ", 440, 64, kRight}};
    constexpr float kWidth = 520, kTop = 86, kRow = 46;
    const float rowsEnd = kTop + static_cast<float>(rows.size()) * kRow;
    auto* card = Card(parent, "BowlingCard", {kWidth, rowsEnd + 92});
    Band(*card, "TitleBar", {0, 0}, {kWidth, 50}, kTitleBar);
    Label(*card, "Title", std::string(teamName), {16, 8}, {kWidth - 32, 36}, 26, kHeader, TextAlign::Left,
          true);
    Band(*card, "HeaderBar", {0, 50}, {kWidth, 34}, kHeaderBar);
    auto* header = card->AddChild<platform::Widget>("Header");
    header->Place({0, 0}, {0, 54}, {kWidth, 28});
    for (const Column& c : kColumns)
        Label(*header, c.name, c.title, {c.x, 0}, {c.width, 28}, 17, kHeader, c.align, true);
    for (size_t i = 0; i < rows.size(); ++i) {
        const BowlingCardRow& r = rows[i];
        const int position = static_cast<int>(i);
        auto* row = card->AddChild<platform::Button>("Row" + std::to_string(i), [onSelect, position] {
            if (onSelect) onSelect(position);
        });
        row->Place({0, 0}, {0, kTop + static_cast<float>(i) * kRow}, {kWidth, kRow});
        row->SetColor(r.selected ? kSelected : (i % 2 ? kRowAlt : Color::Bytes(0, 0, 0, 0)));
        row->SetInteractable(r.enabled);
        const Color text = r.enabled || r.selected ? kRowText : kDisabled;
        const std::string* values[] = {&r.name, &r.overs, &r.maidens, &r.runs, &r.wickets, &r.economy};
        // A bowler whose quota is bowled keeps his name on top and the note under it.
        const float nameY = r.exhausted ? 2 : 9;
        for (size_t c = 0; c < std::size(kColumns); ++c)
            Label(*row, kColumns[c].name, *values[c], {kColumns[c].x, c == 0 ? nameY : 9.0f},
                  {kColumns[c].width, 28}, 18, text, kColumns[c].align, c == 4 || r.selected);
        if (r.exhausted) Label(*row, "Exhausted", "quota bowled", {16, 26}, {200, 18}, 13, kDisabled);
    }
    auto* next = card->AddChild<platform::Button>("Continue", std::move(onContinue));
    next->Place({1, 1}, {-16, -14}, {180, 52});
    next->SetColor(Color::Bytes(36, 150, 78));
    Label(*next, "Label", "Continue", {0, 10}, {180, 32}, 22, kRowText, TextAlign::Center, true);
    return card;
}

platform::Widget* BuildAfterOverSummary(platform::Widget& parent, const AfterOverSummaryData& data) {
    auto* card = Card(parent, "AfterOverSummary", {760, 360});
    Label(*card, "Mode", data.modeName, {24, 14}, {500, 36}, 26, kHeader);
    Label(*card, "Stage", data.stageName, {24, 52}, {500, 28}, 20, kRowText);
    Label(*card, "FirstInnings", data.firstInnings, {24, 110}, {700, 36}, 24, kRowText);
    auto* chase = Label(*card, "SecondInnings", data.secondInnings, {24, 160}, {700, 36}, 24, kRowText);
    chase->SetActive(!data.secondInnings.empty());
    auto* required =
        Label(*card, "RequiredRate", "Required rate " + data.requiredRate, {24, 210}, {340, 32}, 22, kHeader);
    auto* current =
        Label(*card, "CurrentRate", "Current rate " + data.currentRate, {380, 210}, {340, 32}, 22, kHeader);
    required->SetActive(!data.secondInnings.empty());
    current->SetActive(!data.secondInnings.empty());
    Label(*card, "TapToContinue", "Tap to continue", {24, 300}, {700, 32}, 18, kRowText, TextAlign::Center);
    return card;
}

} // namespace cricket
