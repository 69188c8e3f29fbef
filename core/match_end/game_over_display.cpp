/*
 * Shows the finished match on a card of pages and, on the way, pays out what it earned. ShowMe is
 * the entry: it snapshots the match facts, builds the widgets afresh, then ScreenOneDetails fills
 * the result and leads into ScreenTwoDetails, which applies the page decision, pays through
 * PayMatchOnce and fills the earnings. Widgets are found by path below root_, so the names given
 * in Build and the paths used by the fill methods must agree. The page buttons only switch which
 * page is active, while the scorecard is rebuilt each time its page opens.
 */
#include "core/match_end/game_over_display.h"

#include "core/controller/controller.h"
#include "core/match_end/game_over_screen.h"
#include "core/match_end/match_summary.h"
#include "core/match_end/result_look.h"
#include "core/match_end/tournament_records.h"
#include "core/match_services.h"
#include "core/records/play_mode.h"
#include "core/save/auto_save.h"
#include "core/scorecards/scorecard_widgets.h"
#include "core/scorecards/scorecards.h"
#include "localisation/text_ids.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/earnings/xp_details.h"
#include "progression/payment_process.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "progression/save_player_prefs.h"
#include "ui/style.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <utility>

namespace cricket {
namespace {

using platform::TextAlign;
using platform::Vec2;
using namespace result_look;

constexpr std::string_view kTag = "gameover";
constexpr Vec2 kCard{1040, 640};

// Returns a pointer into CONTROLLER::TeamList itself, not a copy, or null when the index is out of
// range (such as -1 for no team). Callers have to test the result.
const TeamInfo* TeamAt(int index) {
    if (index < 0 || index >= static_cast<int>(CONTROLLER::TeamList.size())) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(index)];
}

// %g drops trailing zeros, so 2.0 is shown as "2" and 1.5 as "1.5". The longest text a float gives
// this way, such as "-1.23457e+38", fits the 16 bytes with its terminator.
std::string Multiplier(float value) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

platform::Text* TextAt(platform::Widget* root, std::string_view path) {
    return root ? root->Find<platform::Text>(path) : nullptr;
}

// A null root or a path that leads to no text is skipped silently. A path that no longer matches a
// name in Build therefore gives a blank label, not an error.
void SetText(platform::Widget* root, std::string_view path, std::string text) {
    if (platform::Text* t = TextAt(root, path)) t->SetText(std::move(text));
}

void SetActive(platform::Widget* root, std::string_view path, bool active) {
    if (platform::Widget* w = root ? root->Find(path) : nullptr) w->SetActive(active);
}

// The XP total the profile holds (what memory holds when the store has none).
int StoredXP() {
    // The total in memory is only the fallback, with a negative one counted as 0. The limits 0 and
    // INT_MAX keep the result usable as a bar's numerator.
    return CheckedInt(ProtectedPrefs(), prefkey::userXP, CONTROLLER::XPs < 0 ? 0 : CONTROLLER::XPs, 0,
                      INT_MAX);
}

// Any status other than the two exact words gets the tie colour.
platform::Color StatusColour(std::string_view status) {
    if (status == "Win") return kWin;
    if (status == "Loss") return kLoss;
    return kTie;
}

// One side on the result page: a badge with the abbreviation, the name and the score.
void TeamRow(platform::Widget& page, std::string name, Vec2 at, float width) {
    auto* row = page.AddChild<platform::Widget>(std::move(name));
    row->Place({0, 0}, at, {width, 84});
    Band(*row, "Back", {0, 0}, {width, 84}, kRowBack, "UI/ButtonRounded");
    Band(*row, "Badge", {14, 10}, {64, 64}, kTitleBar, "UI/Circle");
    Label(*row, "Abbrev", "", {14, 10}, {64, 64}, 20, kGoldText, TextAlign::Center, true);
    // The score takes 40% of the row but at most 260, and the name gets what is left. At width 800
    // the score is 260 wide and the name 800 - 96 - 260 - 20 = 424, ending at 520 where the score
    // starts; at width 350 they are 140 and 94, meeting at 190.
    const float scoreWidth = std::min(260.0f, width * 0.4f);
    Label(*row, "Name", "", {96, 0}, {width - 96 - scoreWidth - 20, 84}, 30, kText, TextAlign::Left, true);
    Label(*row, "Score", "", {width - scoreWidth - 20, 0}, {scoreWidth, 84}, 34, kGoldText, TextAlign::Right,
          true);
}

void FillTeamRow(platform::Widget* root, std::string_view row, const TeamInfo* team) {
    // With no team the row's labels stay as Build left them, empty.
    if (!team) return;
    const std::string base(row);
    SetText(root, base + "/Abbrev", team->abbrevation);
    SetText(root, base + "/Name", team->teamName);
    SetText(root, base + "/Score",
            TeamScoreText(team->currentMatchScores, team->currentMatchWickets) + " (" +
                OversText(team->currentMatchBalls) + ")");
}

// One line of the earnings page. The pointers to members tie a row to its counter and its coins,
// so a single loop fills every line and a new event needs only a new table entry, plus room in the
// layout.
struct EventRow {
    // Also the name of the row's widget under Card/Page2/Events, so it has to be unique in the
    // table.
    const char* name;
    const char* description;
    // The table's word for the event, and that word's English.
    int text;
    // Compared with the table's word to tell whether the table speaks English, so it must equal
    // that word letter for letter. If the two differ, the short word is shown in place of the
    // description.
    const char* english;
    int MatchCounters::*counter;
    int EventCoins::*coins;
};

// The order here is the order on the page. Build reserves the height of nine rows when it stacks
// the totals below the list, so a change in the number of rows means changing that sum too.
constexpr EventRow kEventRows[] = {
    {"Fours", "Four Scored", textid::WordFour, "Four", &MatchCounters::CounterFour,
     &EventCoins::CoinsFromFour},
    {"Sixes", "Six Scored", textid::WordSix, "Six", &MatchCounters::CounterSix, &EventCoins::CoinsFromSix},
    {"Dots", "Dot Ball Bowled", 79, "Dot ball", &MatchCounters::CounterDot, &EventCoins::CoinsFromDot},
    {"Maidens", "Maiden Over Bowled", 81, "Maiden over", &MatchCounters::CounterMaiden,
     &EventCoins::CoinsFromMaiden},
    {"Bowled", "Bowled", textid::BannerBowled, "Bowled", &MatchCounters::CounterWicketBowled,
     &EventCoins::CoinsFromBowled},
    {"Caught", "Caught", 82, "Catch", &MatchCounters::CounterWicketCatch, &EventCoins::CoinsFromCatch},
    {"Others", "RunOut", textid::BannerRunOut, "Run out", &MatchCounters::CounterWicketOthers,
     &EventCoins::CoinsFromOthers},
    {"Fifties", "Fifty", textid::EventFifty, "Fifty", &MatchCounters::CounterFifty,
     &EventCoins::CoinsFromFifty},
    {"Centuries", "Century", textid::EventCentury, "Century", &MatchCounters::CounterCentury,
     &EventCoins::CoinsFromCentury},
};

// The row's words: the table's word in the player's language, and the full description where the table
// speaks English (or has no word).
std::string EventWords(const MatchTexts& texts, const EventRow& row) {
    // For the dots row, a table word of "Dot ball" equals the English one and gives "Dot Ball
    // Bowled". A word in another language differs and is shown as it is, and an empty one falls
    // back to the description.
    const std::string_view text = texts.GetText(row.text);
    return std::string(text.empty() || text == row.english ? std::string_view(row.description) : text);
}

// The match's text in the player's language, or the English one where the table has none.
std::string TextOr(const MatchTexts& texts, int index, std::string_view english) {
    const std::string_view text = texts.GetText(index);
    return std::string(text.empty() ? english : text);
}

} // namespace

// Describes the match by its own data alone, with no clock or random part, so showing the same
// finished match again gives the same token and PayMatchOnce can recognise it. Adding, dropping or
// reordering a field changes the token of a match that may already have been paid.
std::string FinishedMatchToken(const MatchEndFacts& f, const MatchCounters& c) {
    std::string d = "m" + std::to_string(f.mode) + "|" + CONTROLLER::difficultyMode + "|" +
                    std::to_string(CONTROLLER::oversSelectedIndex) + "|" +
                    std::to_string(CONTROLLER::totalOvers);
    // The user's team always comes first, so the same two sides give the same text whichever of
    // them batted first.
    for (const int teamIndex : {f.myTeamIndex, f.opponentTeamIndex}) {
        const TeamInfo* team = TeamAt(teamIndex);
        // The index is written before the team is tested, so a missing team still leaves its mark
        // in the text.
        d += "|t" + std::to_string(teamIndex);
        if (!team) continue;
        d += team->teamName + ":" + std::to_string(team->currentMatchScores) + "/" +
             std::to_string(team->currentMatchWickets) + "/" + std::to_string(team->currentMatchBalls) + "/" +
             std::to_string(team->currentMatchExtras);
        // Each player adds seven values behind a comma, with dots between them. The separators
        // matter: without them 1 run off 23 balls and 12 runs off 3 would both read 123.
        for (const PlayerInfo& p : team->PlayerList) {
            const BatsmenInfo& b = p.BatsmanList;
            const BowlerInfo& w = p.BowlerList;
            d += "," + std::to_string(b.RunsScored) + "." + std::to_string(b.BallsPlayed) + "." +
                 std::to_string(b.FOW) + "." + b.Status + "." + std::to_string(w.BallsBowled) + "." +
                 std::to_string(w.RunsGiven) + "." + std::to_string(w.Wicket);
        }
    }
    // The event counters are part of the identity as well, so two matches with equal scorecards
    // but different events get different descriptions.
    for (const int v : {c.CounterFour, c.CounterSix, c.CounterDot, c.CounterMaiden, c.CounterWicketBowled,
                        c.CounterWicketCatch, c.CounterWicketOthers, c.CounterFifty, c.CounterCentury,
                        c.CounterPerOversPlayed})
        d += "|" + std::to_string(v);
    return MatchToken(d);
}

// No widget is made here. ShowMe calls Build, so the layout follows the canvas size at the time
// the page opens. The constructor sets no screen_, and each use of it below tests for null first.
GameOverDisplay::GameOverDisplay(platform::Widget& parent, const MatchTexts& texts,
                                 TournamentRecords& records)
    : parent_(parent), texts_(texts), records_(records) {}

void GameOverDisplay::Build() {
    // A second showing replaces the whole tree. Pointers to widgets of the earlier one must not be
    // kept across this call, which is why the fill methods look theirs up again each time.
    if (root_) root_->Destroy();
    // A phone held upright gets a tall, narrow card: the pages' blocks stack and the buttons go two by two.
    const Vec2 canvas = CanvasSizeOf(parent_);
    // The wide card needs its 1040 plus a margin of 20 on each side, so a canvas under 1080 is
    // narrow. A canvas of 720 x 1280 gives a card 720 - 24 = 696 wide and min(1240, 1180) = 1180
    // high.
    const bool narrow = canvas.x < kCard.x + 40;
    const float cw = narrow ? canvas.x - 24 : kCard.x;
    const float ch = narrow ? std::min(canvas.y - 40, 1180.0f) : kCard.y;
    const float cx = cw / 2;
    platform::Image* card = nullptr;
    root_ = Page(parent_, "GameOver", {cw, ch}, &card);
    card_ = card;
    Band(*card, "TitleBar", {0, 0}, {cw, 70}, kTitleBar, "UI/ButtonRounded");
    Label(*card, "Title", "", {0, 0}, {cw, 70}, 32, kGoldText, TextAlign::Center, true);
    Label(*card, "PageNumber", "", {cw - 120, 0}, {100, 70}, 20, kSoftText, TextAlign::Right);

    // Page 1: the result.
    auto* one = card->AddChild<platform::Widget>("Page1");
    one->Stretch();
    const float bannerWidth = std::min(600.0f, cw - 80);
    auto* banner = Band(*one, "Banner", {cx - bannerWidth / 2, 92}, {bannerWidth, 80}, kTie, "UI/ButtonPill");
    Label(*banner, "Status", "", {0, 0}, {bannerWidth, 80}, 40, kText, TextAlign::Center, true);
    const float rowWidth = std::min(800.0f, cw - 40);
    TeamRow(*one, "MyTeam", {cx - rowWidth / 2, 196}, rowWidth);
    TeamRow(*one, "OppTeam", {cx - rowWidth / 2, 292}, rowWidth);
    auto* marginLabel = Label(*one, "MarginLabel", "", {cx - rowWidth / 2, 394}, {rowWidth, 44}, 28,
                              kGoldText, TextAlign::Center, true);
    marginLabel->SetWrap(true);
    auto* margin =
        Label(*one, "Margin", "", {cx - rowWidth / 2, 440}, {rowWidth, 80}, 26, kText, TextAlign::Top);
    margin->SetWrap(true);

    // Page 2: the earnings.
    auto* two = card->AddChild<platform::Widget>("Page2");
    two->Stretch();
    const float listWidth = std::min(560.0f, cw - 40);
    auto* events = two->AddChild<platform::Widget>("Events");
    // The list is centred on a narrow card and stands at the left on a wide one, where the totals
    // start at 630, to the right of its end at 40 + 560 = 600.
    events->Place({0, 0}, {narrow ? cx - listWidth / 2 : 40, 84}, {listWidth, 400});
    for (size_t i = 0; i < std::size(kEventRows); ++i) {
        auto* row = events->AddChild<platform::Widget>(kEventRows[i].name);
        row->Place({0, 0}, {0, static_cast<float>(i) * 42}, {listWidth, 38});
        Band(*row, "Back", {0, 0}, {listWidth, 38}, kRowBack);
        // The words are settled here because they don't depend on the match, while the counts and
        // coins stay empty until FillEarningsPage.
        Label(*row, "Event", EventWords(texts_, kEventRows[i]), {14, 0}, {listWidth - 260, 38}, 19, kText);
        Label(*row, "Count", "", {listWidth - 250, 0}, {100, 38}, 19, kSoftText, TextAlign::Right);
        Label(*row, "Coins", "", {listWidth - 140, 0}, {126, 38}, 20, kGoldText, TextAlign::Right, true);
    }
    auto* totals = two->AddChild<platform::Widget>("Totals");
    // On a narrow card the totals go below the list: nine rows at a step of 42 end at 84 + 378 =
    // 462, and a gap of 12 puts the block at 474. Its height of 452 then takes it to 926, above
    // the buttons of a card 1180 high, which start at 1020.
    totals->Place({0, 0}, narrow ? Vec2{cx - 185, 84 + 9 * 42 + 12} : Vec2{630, 84}, {370, 452});
    Band(*totals, "Back", {0, 0}, {370, 452}, kRowBack, "UI/Panel");
    Label(*totals, "ResultTitle", TextOr(texts_, textid::ResultCoins, "Result coins"), {20, 10}, {330, 30},
          19, kSoftText, TextAlign::Left, true);
    Label(*totals, "ResultCoins", "", {20, 40}, {330, 40}, 30, kGoldText, TextAlign::Left, true);
    Label(*totals, "Multipliers", "", {20, 82}, {330, 30}, 18, kSoftText);
    // Built for every match; FillEarningsPage hides it unless the reward is doubled.
    auto* doubled = Band(*totals, "DoubleRewards", {20, 118}, {330, 34}, kGoldText, "UI/ButtonPill");
    Label(*doubled, "Label", "x2", {0, 0}, {330, 34}, 20, kTitleBar, TextAlign::Center, true);
    Label(*totals, "TotalTitle", TextOr(texts_, textid::CoinsWord, "Coins"), {20, 162}, {330, 30}, 19,
          kSoftText, TextAlign::Left, true);
    Label(*totals, "TotalCoins", "", {20, 192}, {330, 46}, 38, kGoldText, TextAlign::Left, true);
    Label(*totals, "TicketsTitle", ResultText(texts_, 533), {20, 246}, {160, 30}, 19, kSoftText,
          TextAlign::Left, true);
    Label(*totals, "Tickets", "", {20, 276}, {160, 40}, 30, kText, TextAlign::Left, true);
    Label(*totals, "XPTitle", ResultText(texts_, 173), {190, 246}, {160, 30}, 19, kSoftText, TextAlign::Left,
          true);
    Label(*totals, "XP", "", {190, 276}, {160, 40}, 30, kText, TextAlign::Left, true);
    Band(*totals, "XPBarBack", {20, 340}, {330, 28}, kShade, "UI/ButtonPill");
    // Has the same place and size as the band behind it, so the part the fill leaves open shows
    // how much is still to earn.
    auto* bar = Band(*totals, "XPBar", {20, 340}, {330, 28}, kWin, "UI/ButtonPill");
    bar->SetFillMethod(platform::FillMethod::Horizontal);
    Label(*totals, "XPBarText", "", {20, 372}, {330, 30}, 18, kSoftText, TextAlign::Right);
    Label(*totals, "Paid", "", {20, 410}, {330, 40}, 17, kSoftText, TextAlign::Center);

    // Page 3: the experience milestone.
    auto* three = card->AddChild<platform::Widget>("Page3");
    three->Stretch();
    const float barWidth = std::min(600.0f, cw - 80);
    Label(*three, "MilestoneTitle", TextOr(texts_, textid::NextMilestone, "Next milestone"),
          {cx - rowWidth / 2, 120}, {rowWidth, 40}, 24, kSoftText, TextAlign::Center);
    Label(*three, "Milestone", "", {cx - rowWidth / 2, 164}, {rowWidth, 70}, 56, kGoldText, TextAlign::Center,
          true);
    Band(*three, "BarBack", {cx - barWidth / 2, 260}, {barWidth, 36}, kShade, "UI/ButtonPill");
    auto* milestoneBar = Band(*three, "Bar", {cx - barWidth / 2, 260}, {barWidth, 36}, kWin, "UI/ButtonPill");
    milestoneBar->SetFillMethod(platform::FillMethod::Horizontal);
    Label(*three, "Progress", "", {cx - rowWidth / 2, 304}, {rowWidth, 36}, 22, kText, TextAlign::Center);
    Label(*three, "Reward", "", {cx - rowWidth / 2, 360}, {rowWidth, 40}, 24, kGoldText, TextAlign::Center,
          true);
    // Always built, but FillMilestonePage shows it only while the milestone can be claimed.
    GoldButton(*three, "Claim", TextOr(texts_, textid::CollectButton, "CLAIM"), {cx - 130, 416}, 260,
               lifetime_.Guard([this] { ClaimMilestone(); }));

    // Page 4: the scorecards, scrolling where the card is taller than the page. The card is as wide as the
    // page: on a narrow one its columns narrow (and the least needed ones leave) rather than run off the
    // edge.
    const float buttonsHeight = narrow ? 160 : 86;
    auto* four = card->AddChild<platform::Widget>("Page4");
    four->Stretch();
    // On the wide card the scorecard is 704 wide and starts at 520 - 352 = 168, clear of the team
    // button that spans 40 to 150. A narrow card has no room beside it, so the button sits on top
    // at 78 and the scorecard starts at 150.
    const float scoreWidth = std::min(704.0f, cw - 24);
    const float scoreTop = narrow ? 150 : 78;
    auto* scroll = four->AddChild<platform::ScrollView>("Card", false, true);
    // The height is what remains between the top edge and the buttons, less a gap of 8: on the
    // wide card 640 - 86 - 78 - 8 = 468.
    scroll->Place({0, 0}, {cx - scoreWidth / 2, scoreTop}, {scoreWidth, ch - buttonsHeight - scoreTop - 8});
    GoldButton(*four, "SwitchTeam", "", narrow ? Vec2{cx - 55, 78} : Vec2{40, 88}, 110,
               lifetime_.Guard([this] {
                   // Toggles between the two sides. ScreenFourDetails stores the team it shows in
                   // scorecardTeam, which makes the next tap go back.
                   ScreenFourDetails(scorecardTeam == facts_.myTeamIndex ? facts_.opponentTeamIndex
                                                                         : facts_.myTeamIndex);
               }));

    // The buttons under every page: one row, or two by two.
    auto* buttons = card->AddChild<platform::Widget>("Buttons");
    buttons->Place({0, 0}, {0, ch - buttonsHeight}, {cw, buttonsHeight});
    const float bw = narrow ? (cw - 60) / 2 : 220;
    // Gives the place of slots 0 to 3. Wide, they step by 250 in one row, so slot 3 is at 780.
    // Narrow, slots 0 and 1 share the first row; on a card 696 wide a button is (696 - 60) / 2 =
    // 318, and slot 3 lands at x 358 and y 84, ending 20 short of the edge.
    const auto at = [&](int slot) {
        if (!narrow) return Vec2{30 + static_cast<float>(slot) * 250, 10};
        return Vec2{20 + static_cast<float>(slot % 2) * (bw + 20), 10 + static_cast<float>(slot / 2) * 74};
    };
    GoldButton(*buttons, "Previous", ResultText(texts_, 14), at(0), bw,
               lifetime_.Guard([this] { MoveToPreviousPage(); }));
    GoldButton(*buttons, "Summary", TextOr(texts_, textid::SummaryButton, "SUMMARY"), at(1), bw,
               lifetime_.Guard([this] {
                   if (screen_) screen_->openMatchSummary();
               }));
    // Has no label yet, since the wording depends on the mode; ShowMe sets it.
    GoldButton(*buttons, "Replay", "", at(2), bw, lifetime_.Guard([this] { ReplayMatch(); }));
    GoldButton(*buttons, "Next", ResultText(texts_, 15), at(3), bw,
               lifetime_.Guard([this] { MoveToNextPage(); }));
}

// The order matters: the facts come first because the later steps read them, Build must run before
// anything is filled, and ShowPage comes last because it applies replayVisible, which the page
// decision may have changed. The match is paid during this call, not when the earnings page is
// opened.
void GameOverDisplay::ShowMe(const MatchCounters& counters) {
    counters_ = counters;
    facts_ = FactsFromController();
    pageNumber = 1;
    CONTROLLER::pageName.clear();
    const int mode = facts_.mode;
    // The count belongs to one match, so it is dropped as soon as that match is over, for this
    // mode only.
    ProtectedPrefs().DeleteKey(IndexedKey(indexkey::perMatchEdgeCount, mode));
    SavePlayerPrefs::SaveSixCount();
    myTeamScore = facts_.myScore;
    oppTeamScore = facts_.oppScore;
    myTeamWicket = facts_.myWickets;
    oppTeamWicket = facts_.oppWickets;
    matchStatus = std::string(MatchStatus(facts_));
    scorecardTeam = facts_.myTeamIndex;
    Build();
    // This is only the starting value. ApplyPageDecision can turn it off afterwards but never on,
    // so setting it later would undo that decision.
    replayVisible = GameOverScreen::stage != 3;
    SetText(root_, "Card/Buttons/Replay/Label",
            ResultText(texts_, mode == PlayMode::kQuickMatch ? 276 : 416));
    SetActive(root_, "Card/Page1/Banner", true);
    ScreenOneDetails();
    ShowPage(1);
}

void GameOverDisplay::HideMe() {
    // Only hides the tree, which stays until the next Build destroys it. ReplayMatch relies on the
    // inactive root to ignore a second tap.
    if (root_) root_->SetActive(false);
}

// Needs the tree from Build, as root_ is used without a test. It ends by calling ScreenTwoDetails,
// so filling the result page also settles the decision and the payment.
void GameOverDisplay::ScreenOneDetails() {
    // The two numbers are joined as text, not added: mode 2 at stage 3 gives "23".
    index = std::to_string(facts_.mode) + std::to_string(GameOverScreen::stage);
    if (facts_.mode == PlayMode::kQuickMatch && screen_ && screen_->hooks().logEvent)
        screen_->hooks().logEvent(matchStatus == "Win" ? "Quick_Won" : "Quick_Loss");
    if (platform::Image* banner = root_->Find<platform::Image>("Card/Page1/Banner")) {
        banner->SetSprite("UI/ButtonPill");
        banner->SetColor(StatusColour(matchStatus));
    }
    SetText(root_, "Card/Page1/Banner/Status",
            matchStatus == "Tie"   ? ResultText(texts_, 524)
            : matchStatus == "Win" ? TextOr(texts_, textid::ResultWin, "WIN")
                                   : TextOr(texts_, textid::ResultLoss, "LOSS"));
    FillTeamRow(root_, "Card/Page1/MyTeam", TeamAt(facts_.myTeamIndex));
    FillTeamRow(root_, "Card/Page1/OppTeam", TeamAt(facts_.opponentTeamIndex));
    MatchWonBy(MatchWonByText(facts_));
    SetText(root_, "Card/Page1/Margin", SummaryResultLine(facts_, texts_).line);
    FillMilestonePage();
    ScreenTwoDetails();
}

void GameOverDisplay::MatchWonBy(int textIndex) {
    // An index of 0 or less means there is no label, and the text is cleared.
    SetText(root_, "Card/Page1/MarginLabel", textIndex > 0 ? ResultText(texts_, textIndex) : std::string());
}

// Collects the state the decision depends on, leaves the choice to the free function of the same
// name, then carries it out. Nothing in the profile changes until ApplyPageDecision.
void GameOverDisplay::DecidePageToShow() {
    PageDecisionInput in;
    in.mode = facts_.mode;
    in.stage = GameOverScreen::stage;
    in.nplPlayoffs = GameOverScreen::nplPlayoffs;
    in.matchStatus = matchStatus;
    // Strictly less, so level scores don't count as a loss.
    in.userLost = facts_.myScore < facts_.oppScore;
    in.failurePopupPending = records_.FailurePopupPending();
    in.tournamentType = AutoSave::tournamentType.empty() ? std::string_view("NPL")
                                                         : std::string_view(AutoSave::tournamentType);
    // The namespace is needed: inside the class the plain name finds this method, which takes no
    // argument.
    pageDecision = cricket::DecidePageToShow(in);
    ApplyPageDecision();
}

void GameOverDisplay::ApplyPageDecision() {
    const PageDecision& d = pageDecision;
    platform::PrefStore& prot = ProtectedPrefs();
    if (d.clearPaidFlag) {
        const std::string key =
            PaymentProcess::PaidKey(facts_.mode, AutoSave::tournamentType.empty() ? std::string_view("NPL")
                                                                                  : AutoSave::tournamentType);
        // An empty key means there is no paid flag to clear for this mode and tournament, and
        // writing it would store a value under an empty name.
        if (!key.empty()) prot.SetInt(key, 0);
    }
    if (d.deleteTour) prot.DeleteKey(prefkey::tour);
    if (!d.teamsSelectedKey.empty()) prot.SetInt(d.teamsSelectedKey, 0);
    // One commit covers the three profile changes above, so a new one belongs before this line.
    CommitProfile();
    if (d.hideReplay) replayVisible = false;
    if (d.resetStage) records_.ResetStage(facts_.mode);
    if (d.armFailurePopup) records_.ArmFailurePopup(facts_.mode);
    CONTROLLER::screenToDisplay = d.screenToDisplay;
}

// Works out the earnings, pays them and keeps the XP before and after for display. The figures are
// calculated on every showing, also when the match was paid before, so the page can still list
// them.
void GameOverDisplay::ScreenTwoDetails() {
    DecidePageToShow();
    MatchEarningsInput in;
    in.mode = facts_.mode;
    in.stage = GameOverScreen::stage;
    in.playoffMatch = GameOverScreen::nplPlayoffs;
    in.result = matchStatus;
    in.difficulty = CONTROLLER::difficultyMode;
    in.oversSelectedIndex = CONTROLLER::oversSelectedIndex;
    // The overs actually set for the match win. Without them the selected entry of the table is
    // used, and an index outside 0 to 9 falls back to entry 0 rather than reading past the table:
    // totalOvers 0 with index 12 gives Overs[0].
    in.overs = CONTROLLER::totalOvers > 0
                   ? CONTROLLER::totalOvers
                   : CONTROLLER::Overs[static_cast<size_t>(CONTROLLER::oversSelectedIndex >= 0 &&
                                                                   CONTROLLER::oversSelectedIndex < 10
                                                               ? CONTROLLER::oversSelectedIndex
                                                               : 0)];
    in.rewardMultiplier = screen_ ? screen_->rewardMultiplier : 1;
    in.counters = counters_;
    earnings = CalculateMatchEarnings(in);
    matchToken = FinishedMatchToken(facts_, counters_);
    // Has to be read before the payment, as the payment may raise the stored total.
    const int before = StoredXP();
    payout = PayMatchOnce(matchToken, earnings.payment());
    alreadySavedXP = true;
    endingXP = StoredXP();
    // When this call paid, or tried to and could not write, the start is the total from before. In
    // the other cases start and end are equal, so no gain is shown twice: a profile at 500 that
    // was already paid starts and ends at 500.
    startingXP = payout == PayoutStatus::Paid || payout == PayoutStatus::NotWritten ? before : endingXP;
    // Kept between 0 and the last entry because FillEarningsPage uses it to index xpAmount without
    // a test of its own.
    milestoneIndex = CheckedInt(ProtectedPrefs(), prefkey::XPMilestoneIndex, 0, 0,
                                static_cast<int>(SavePlayerPrefs::xpAmount.size()) - 1);
    FillEarningsPage();
    // Filled again here, as ScreenOneDetails filled it before the payment and the XP may have
    // grown since.
    FillMilestonePage();
}

void GameOverDisplay::FillEarningsPage() {
    for (const EventRow& row : kEventRows) {
        const std::string base = std::string("Card/Page2/Events/") + row.name;
        SetText(root_, base + "/Count", "x" + std::to_string(counters_.*row.counter));
        SetText(root_, base + "/Coins", std::to_string(earnings.eventCoins.*row.coins));
    }
    const EarningsMultipliers& m = earnings.multipliers;
    SetText(root_, "Card/Page2/Totals/ResultCoins", std::to_string(earnings.resultCoins));
    // Spells out how the result coins came about, for example "100 x 1.5 x 2" for a base of 100.
    // The last factor is added only when the reward multiplier is exactly 2, the same test that
    // shows the doubled band.
    SetText(root_, "Card/Page2/Totals/Multipliers",
            std::to_string(earnings.baseValue) + " x " + Multiplier(m.difficultyMultiplier) + " x " +
                Multiplier(m.oversMultiplier) + (m.rewardMultiplier == 2 ? " x 2" : ""));
    SetActive(root_, "Card/Page2/Totals/DoubleRewards", m.rewardMultiplier == 2);
    SetText(root_, "Card/Page2/Totals/TotalCoins", "+" + std::to_string(earnings.TotalCoins()));
    SetText(root_, "Card/Page2/Totals/Tickets", "+" + std::to_string(earnings.tickets));
    SetText(root_, "Card/Page2/Totals/XP", "+" + std::to_string(earnings.xp));
    const int threshold = SavePlayerPrefs::xpAmount[static_cast<size_t>(milestoneIndex)];
    // A threshold of 0 gives an empty bar instead of a division by zero.
    if (platform::Image* bar = root_->Find<platform::Image>("Card/Page2/Totals/XPBar"))
        bar->SetFillAmount(threshold > 0 ? static_cast<float>(endingXP) / static_cast<float>(threshold)
                                         : 0.0f);
    SetText(root_, "Card/Page2/Totals/XPBarText",
            std::to_string(endingXP) + " / " + std::to_string(threshold));
    SetText(root_, "Card/Page2/Totals/Paid",
            payout == PayoutStatus::AlreadyPaid ? TextOr(texts_, textid::PaidAlready, "Paid already") : "");
}

void GameOverDisplay::FillMilestonePage() {
    // The milestone is looked up anew on every call, so after a claim the page shows whatever
    // applies then.
    const MilestoneRow row = ValidateXPMilestones();
    SetText(root_, "Card/Page3/Milestone", std::to_string(row.milestone) + " " + ResultText(texts_, 173));
    if (platform::Image* bar = root_->Find<platform::Image>("Card/Page3/Bar"))
        bar->SetFillAmount(
            row.milestone > 0 ? static_cast<float>(StoredXP()) / static_cast<float>(row.milestone) : 0.0f);
    SetText(root_, "Card/Page3/Progress", std::to_string(StoredXP()) + " / " + std::to_string(row.milestone));
    SetText(root_, "Card/Page3/Reward",
            row.claimable ? "+" + std::to_string(row.coinAmount) + " coins to claim" : std::string());
    SetActive(root_, "Card/Page3/Claim", row.claimable);
}

void GameOverDisplay::ClaimMilestone() {
    // The claim checks its conditions again inside the profile commit: a second tap pays nothing.
    XPDetails details;
    // Only a claim that succeeds adds to the sum. The page is refilled either way, so the button
    // follows the profile's state and not the tap.
    if (details.Claim()) milestoneCoinsClaimed += details.coinsClaimed;
    FillMilestonePage();
}

void GameOverDisplay::ShowPage(int page) {
    // The limits come first because page - 1 indexes the titles below: page 0 becomes 1, and
    // anything above kPages becomes the last page.
    if (page < 1) page = 1;
    if (page > kPages) page = kPages;
    pageNumber = page;
    // The third page is the achievements' milestone: its title is the achievements' word.
    static const std::pair<int, const char*> kTitles[] = {{textid::PageResult, "RESULT"},
                                                          {textid::PageEarnings, "EARNINGS"},
                                                          {16, "ACHIEVEMENTS"},
                                                          {textid::PageScorecard, "SCORECARD"}};
    const auto& [title, english] = kTitles[page - 1];
    SetText(root_, "Card/Title", page == 3 ? ResultText(texts_, 16) : TextOr(texts_, title, english));
    SetText(root_, "Card/PageNumber", std::to_string(page) + " / " + std::to_string(kPages));
    // Goes through all the pages, so exactly one is active whichever was shown before.
    for (int i = 1; i <= kPages; ++i)
        SetActive(root_, "Card/Page" + std::to_string(i), i == page);
    SetActive(root_, "Card/Buttons/Previous", page > 1);
    SetActive(root_, "Card/Buttons/Replay", replayVisible);
    // The last page's forward button leaves for the menu.
    SetText(root_, "Card/Buttons/Next/Label", ResultText(texts_, 15));
    // The scorecard is built only when its page opens, for the team last looked at; ShowMe starts
    // with the user's own.
    if (page == 4) ScreenFourDetails(scorecardTeam);
}

void GameOverDisplay::MoveToNextPage() {
    if (pageNumber >= kPages) {
        if (screen_) screen_->GameQuit(0);
        return;
    }
    ShowPage(pageNumber + 1);
}

void GameOverDisplay::MoveToPreviousPage() {
    if (pageNumber > 1) ShowPage(pageNumber - 1);
}

// Replaces the card with that of the given team. If the team or the holder is missing, it returns
// before touching anything, so the card on view and scorecardTeam still belong together.
void GameOverDisplay::ScreenFourDetails(int teamIndex) {
    const TeamInfo* team = TeamAt(teamIndex);
    auto* holder = root_ ? root_->Find<platform::ScrollView>("Card/Page4/Card") : nullptr;
    if (!team || !holder) {
        platform::LogWarning(kTag, "no scorecard for team ", teamIndex);
        return;
    }
    scorecardTeam = teamIndex;
    // Eleven rows are taller than the page: the card scrolls.
    holder->Content()->DestroyChildren();
    // The inner call gathers the rows from the team and the outer one of the same name makes the
    // widgets from them.
    platform::Widget* card =
        BuildBattingCard(*holder->Content(), TeamNameInLanguage(team->teamName, texts_),
                         BuildBattingCard(*team, ResultText(texts_, 235)), CardHeadersIn(texts_));
    card->Place({0.5f, 0}, {0, 0}, card->layout.sizeDelta);
    // The content takes the card's own size, so the scroll reaches the last row however tall the
    // card turns out.
    holder->SetContentSize({card->layout.sizeDelta.x, card->layout.sizeDelta.y});
    // Without this the new card would open at the scroll position left by the previous team.
    holder->SetNormalizedPosition({0, 0});
    const TeamInfo* other =
        TeamAt(teamIndex == facts_.myTeamIndex ? facts_.opponentTeamIndex : facts_.myTeamIndex);
    // The button carries the side it would switch to, not the one on view.
    SetText(root_, "Card/Page4/SwitchTeam/Label", other ? other->abbrevation : std::string());
}

void GameOverDisplay::ReplayMatch() {
    // Only a quick match can be played again from here. In the other modes the same button simply
    // leaves the page.
    if (facts_.mode != PlayMode::kQuickMatch) {
        if (screen_) screen_->GameQuit(0);
        return;
    }
    // HideMe below makes the root inactive, so a repeated tap stops here, before the entry is
    // marked as paid again or the match reset twice.
    if (!root_ || !root_->ActiveSelf()) return; // a second tap after the page closed
    // The same teams and overs again from the toss; the entry paid for this match carries over.
    ProtectedPrefs().SetInt(prefkey::QPPaid, 1);
    CommitProfile();
    CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
    if (screen_ && screen_->hooks().resetMatch) screen_->hooks().resetMatch();
    HideMe();
    if (screen_ && screen_->hooks().setTimeScale) screen_->hooks().setTimeScale(1.0f);
    // Replaces the screen that ApplyPageDecision chose when the page opened, so it must be set
    // before GameQuit leaves.
    CONTROLLER::screenToDisplay = "TossPage";
    CONTROLLER::NewInnings = true;
    CONTROLLER::InningsCompleted = false;
    if (screen_) screen_->GameQuit(0);
}

} // namespace cricket
