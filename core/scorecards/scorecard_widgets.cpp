#include "core/scorecards/scorecard_widgets.h"

#include "core/records/player_info.h"
#include "core/rules/player_names.h"
#include "platform/ui.h"

namespace cricket {

namespace {

using platform::Color;
using platform::TextAlign;
using platform::Vec2;

const Color kCardBack = Color::Bytes(18, 40, 32, 235);
const Color kHeader = Color::Bytes(230, 200, 90);
const Color kRowText = Color::Bytes(240, 240, 240);
const Color kRowAlt = Color::Bytes(255, 255, 255, 18);
const Color kSelected = Color::Bytes(60, 120, 200, 200);
const Color kDisabled = Color::Bytes(120, 120, 120, 255);

platform::Text* Label(platform::Widget& parent, std::string name, std::string text, Vec2 at, Vec2 size,
                      int fontSize, Color color, TextAlign align = TextAlign::Left) {
    auto* label = parent.AddChild<platform::Text>(std::move(name), std::move(text));
    label->Place({0, 0}, at, size);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetAlignment(align);
    return label;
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
};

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
    strip->Place({0.5f, 1}, {0, -10}, {1200, 70});
    strip->SetColor(kCardBack);
    Label(*strip, "Teams", data.battingTeam + " v " + data.bowlingTeam, {16, 6}, {220, 28}, 20, kHeader);
    Label(*strip, "Score", data.score, {16, 34}, {120, 32}, 28, kRowText);
    Label(*strip, "Overs", data.overs, {140, 38}, {110, 28}, 22, kRowText);
    Label(*strip, "Batsmen", data.batsmen, {260, 20}, {460, 32}, 22, kRowText);
    auto* balls = strip->AddChild<platform::Widget>("Balls");
    balls->Place({0, 0}, {730, 14}, {330, 44});
    for (size_t i = 0; i < data.balls.size(); ++i)
        Label(*balls, "Ball" + std::to_string(i), data.balls[i], {static_cast<float>(i) * 46, 0}, {44, 44},
              20, data.balls[i] == "W" ? Color::Bytes(240, 80, 70) : kRowText, TextAlign::Center);
    Label(*strip, "Message", data.message, {1070, 20}, {120, 32}, 18, kHeader, TextAlign::Right);
    auto* freeHit = Label(*strip, "FreeHit", "FREE HIT", {1070, 46}, {120, 20}, 16,
                          Color::Bytes(255, 140, 40), TextAlign::Right);
    freeHit->SetActive(data.freeHit);
    return strip;
}

platform::Widget* BuildBattingCard(platform::Widget& parent, std::string_view teamName,
                                   const BattingCardData& data) {
    static constexpr Column kColumns[] = {{"Name", "Batsman", 24, 230}, {"Status", "", 260, 330},
                                          {"Runs", "R", 600, 80},       {"Balls", "B", 680, 80},
                                          {"Fours", "4s", 760, 80},     {"Sixes", "6s", 840, 80},
                                          {"SR", "SR", 920, 100}};
    auto* card = Card(parent, "BattingCard", {1060, 640});
    Label(*card, "Title", std::string(teamName), {24, 12}, {700, 40}, 30, kHeader);
    auto* header = card->AddChild<platform::Widget>("Header");
    header->Place({0, 0}, {0, 58}, {1060, 32});
    for (const Column& c : kColumns)
        Label(*header, c.name, c.title, {c.x, 0}, {c.width, 32}, 20, kHeader);
    for (size_t i = 0; i < data.rows.size(); ++i) {
        const BattingCardRow& r = data.rows[i];
        auto* row = card->AddChild<platform::Image>("Row" + std::to_string(i));
        row->Place({0, 0}, {0, 92 + static_cast<float>(i) * 40}, {1060, 40});
        row->SetColor(i % 2 ? kRowAlt : Color::Bytes(0, 0, 0, 0));
        row->raycastTarget = false;
        const std::string* values[] = {&r.name,  &r.status, &r.runs,      &r.balls,
                                       &r.fours, &r.sixes,  &r.strikeRate};
        for (size_t c = 0; c < std::size(kColumns); ++c)
            Label(*row, kColumns[c].name, *values[c], {kColumns[c].x, 4}, {kColumns[c].width, 32}, 20,
                  kRowText);
    }
    const float footer = 92 + static_cast<float>(data.rows.size()) * 40 + 8;
    Label(*card, "Extras", data.extrasLine, {24, footer}, {600, 32}, 20, kRowText);
    Label(*card, "Score", data.score, {640, footer}, {180, 32}, 26, kHeader);
    Label(*card, "Overs", data.overs + " ov", {840, footer}, {180, 32}, 22, kRowText);
    return card;
}

platform::Widget* BuildBowlingCard(platform::Widget& parent, std::string_view teamName,
                                   const std::vector<BowlingCardRow>& rows, std::function<void(int)> onSelect,
                                   std::function<void()> onContinue) {
    static constexpr Column kColumns[] = {{"Name", "Bowler", 24, 330}, {"Overs", "O", 380, 100},
                                          {"Maidens", "M", 480, 100},  {"Runs", "R", 580, 100},
                                          {"Wickets", "W", 680, 100},  {"Economy", "Econ", 780, 140}};
    auto* card = Card(parent, "BowlingCard", {1060, 640});
    Label(*card, "Title", std::string(teamName), {24, 12}, {700, 40}, 30, kHeader);
    auto* header = card->AddChild<platform::Widget>("Header");
    header->Place({0, 0}, {0, 58}, {1060, 32});
    for (const Column& c : kColumns)
        Label(*header, c.name, c.title, {c.x, 0}, {c.width, 32}, 20, kHeader);
    for (size_t i = 0; i < rows.size(); ++i) {
        const BowlingCardRow& r = rows[i];
        const int position = static_cast<int>(i);
        auto* row = card->AddChild<platform::Button>("Row" + std::to_string(i), [onSelect, position] {
            if (onSelect) onSelect(position);
        });
        row->Place({0, 0}, {0, 92 + static_cast<float>(i) * 44}, {1060, 44});
        row->SetColor(r.selected ? kSelected : (i % 2 ? kRowAlt : Color::Bytes(0, 0, 0, 0)));
        row->SetInteractable(r.enabled);
        const Color text = r.enabled || r.selected ? kRowText : kDisabled;
        const std::string* values[] = {&r.name, &r.overs, &r.maidens, &r.runs, &r.wickets, &r.economy};
        for (size_t c = 0; c < std::size(kColumns); ++c)
            Label(*row, kColumns[c].name, *values[c], {kColumns[c].x, 6}, {kColumns[c].width, 32}, 20, text);
        if (r.exhausted) Label(*row, "Exhausted", "quota bowled", {900, 6}, {150, 32}, 16, kDisabled);
    }
    auto* next = card->AddChild<platform::Button>("Continue", std::move(onContinue));
    next->Place({1, 1}, {-24, -20}, {200, 56});
    next->SetColor(Color::Bytes(40, 150, 80));
    Label(*next, "Label", "Continue", {0, 10}, {200, 36}, 24, kRowText, TextAlign::Center);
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
