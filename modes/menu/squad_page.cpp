/*
 * Runs the squad page, from the rows of both squads to the moment the toss page or the ground
 * opens. ShowMe fills the columns from CONTROLLER::TeamList; the continue button then leads
 * through ValidateTeam, OnClickContinueButton, Continue and ConfigureGameBeforeToss, and after a
 * timed wait to GoNextPage. A failed check or an unpaid fee stops that path with the error popup
 * on the same page. The rules on captains, keepers, bowlers and roles are free functions without
 * widgets, while the page methods share the CONTROLLER fields and the widgets that Build creates.
 * Build must therefore come first.
 */
#include "modes/menu/squad_page.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/records/team_info.h"
#include "core/save/auto_save.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/data/player_name.h"
#include "modes/menu/entry_fee_confirmation.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/menu_pages.h"
#include "modes/menu/player_editor.h"
#include "modes/menu/team_selection.h"
#include "modes/menu/toss_page.h"
#include "modes/menu/toss_warning.h"
#include "modes/xml/xml_reader.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "progression/payment_process.h"
#include "ui/back_key.h"
#include "ui/loading_panel.h"
#include "ui/style.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

namespace cricket::menu {

using namespace ui;
namespace {

using platform::Color;
using platform::Vec2;

constexpr const char* kTag = "squads";

// The pointer refers to the entry in TeamList itself, so a write through it changes the team's
// record. An index outside the list gives null, which callers test before use.
TeamInfo* TeamAt(int index) {
    if (index < 0 || index >= static_cast<int>(CONTROLLER::TeamList.size())) return nullptr;
    return &CONTROLLER::TeamList[static_cast<size_t>(index)];
}

// Squads may hold more or fewer players than the page has rows: with 15 players the checks look at
// the first 11, with 9 at those 9.
int SlotCount(const TeamInfo& team) {
    return std::min(kSquadSlots, static_cast<int>(team.PlayerList.size()));
}

// The counts tell whether a side is valid; the two slots are meaningful only when the matching
// count is exactly 1, since a later captain or keeper overwrites an earlier one. With none found
// the slot stays -1.
struct SideCheck {
    int captains = 0, keepers = 0, bowlers = 0;
    int captain = -1, keeper = -1;
};

SideCheck CheckSide(const TeamInfo& team) {
    SideCheck check;
    for (int slot = 0; slot < SlotCount(team); ++slot) {
        const PlayerInfo& player = team.PlayerList[static_cast<size_t>(slot)];
        if (player.isCaptain) {
            ++check.captains;
            check.captain = slot;
        }
        if (player.isKeeper) {
            ++check.keepers;
            check.keeper = slot;
        }
        // A bowling rank alone makes a bowler here, whatever role the row shows: all-rounders
        // count, and so does a keeper who has a rank.
        if (!player.BowlerList.bowlingRank.empty()) ++check.bowlers;
    }
    return check;
}

// Call it only with a check that passed, or CaptainIndex and KeeperIndex could become -1 or one of
// several candidates. Ranked players in slots 2, 6, 8, 9 and 10 get bowlingOrder 1 to 5; players
// without a rank keep the order they had.
void ApplySide(TeamInfo& team, const SideCheck& check) {
    team.CaptainIndex = check.captain;
    team.KeeperIndex = check.keeper;
    int order = 0;
    for (int slot = 0; slot < SlotCount(team); ++slot) {
        BowlerInfo& bowler = team.PlayerList[static_cast<size_t>(slot)].BowlerList;
        if (!bowler.bowlingRank.empty()) bowler.bowlingOrder = ++order;
    }
}

// Both limits are allowed: 5 and 7 bowlers pass, 4 and 8 fail.
bool BowlersOutOfRange(const SideCheck& check) {
    return check.bowlers < 5 || check.bowlers > 7;
}

// A team's rank from the team file, read as a whole number; a text that is not one reads as no rank.
bool RankBelowNine(const TeamInfo& team) {
    // strtol leaves `end` at the start of the text when it finds no number. That tells an
    // unreadable rank from a real 0, which would otherwise pass as below nine.
    char* end = nullptr;
    const long rank = std::strtol(team.rank.c_str(), &end, 10);
    if (team.rank.empty() || end == team.rank.c_str()) return false;
    return rank < 9;
}

// The tallest a row gets, in canvas units; Layout makes rows lower when the screen is short.
constexpr float kRowHeight = 40.0f;

} // namespace

// The fields are references to the CONTROLLER members of the same names, so this resets the values
// the rest of the game reads, not copies.
void SquadSetup::Reset() {
    GoodMatch = false;
    EditTeamIndex = 0;
    EditPlayerIndex = 0;
    TeamEdited = false;
    PlayOffStage = false;
}

// The range test relies on the mode numbers from kQuickMatch to kWorldCup being consecutive; a
// mode numbered between them would show and check an opponent too.
bool ShowsOpponentSquad(int playMode) {
    return (playMode >= PlayMode::kQuickMatch && playMode <= PlayMode::kWorldCup) ||
           playMode == PlayMode::kTestMatch;
}

// The order of the tests matters: a keeper with a bowling rank is still shown as keeper. A ranked
// player in slot 6 is an all-rounder, the same player in slot 7 a bowler.
SquadRole RoleOf(const PlayerInfo& player, int slot) {
    if (player.isKeeper) return SquadRole::Keeper;
    if (!player.BowlerList.bowlingRank.empty()) return slot >= 7 ? SquadRole::Bowler : SquadRole::AllRounder;
    return SquadRole::Batsman;
}

// The switch names each role and has no default, so a compiler that checks enum switches can warn
// when a role is added. The return after it serves Batsman and any value outside the enum.
std::string_view RoleLabel(SquadRole role) {
    switch (role) {
    case SquadRole::Keeper:
        return "WK";
    case SquadRole::Bowler:
        return "BOWL";
    case SquadRole::AllRounder:
        return "AR";
    case SquadRole::Batsman:
        break;
    }
    return "BAT";
}

// A team's name in the player's language; in English the stored capitals stay.
static std::string ShownTeamName(const std::string& stored) {
    const std::string shown = LocalisedName(stored);
    // Compares without regard to case, and texts of different length are unequal. If the localised
    // name is "India" and the record holds "INDIA", the record's capitals are shown; a name in
    // another script differs and is shown as localised.
    const bool sameWord =
        std::equal(shown.begin(), shown.end(), stored.begin(), stored.end(), [](char a, char b) {
            // tolower is defined only for unsigned char values and EOF, so the bytes of non-Latin
            // names, which may be negative as char, are cast first.
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    return sameWord ? stored : shown;
}

// Must give the same role the same meaning as RoleLabel, because FillColumn uses that label as the
// fallback for this text number.
int RoleTextNumber(SquadRole role) {
    switch (role) {
    case SquadRole::Keeper:
        return textid::RoleKeeper;
    case SquadRole::Bowler:
        return textid::RoleBowler;
    case SquadRole::AllRounder:
        return textid::RoleAllRounder;
    case SquadRole::Batsman:
        break;
    }
    return textid::RoleBatter;
}

// Works on a copy, so the capitals and the " (C)" mark stay out of the player's record.
std::string ShownName(const PlayerInfo& player) {
    std::string name = player.PlayerName;
    // Only ASCII letters change: a byte of a multi-byte sequence is never touched.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (player.isCaptain) name += " (C)";
    return name;
}

// The checks run in pairs, user before opponent, and the first failure wins: a user's side with no
// captain and 3 bowlers returns 2, not 9. Both sides are written only after the last check, so a
// fault in the opponent's side leaves the user's record unchanged as well.
int ValidateSquads(TeamInfo& user, TeamInfo* opponent) {
    const SideCheck mine = CheckSide(user);
    // Without an opponent these figures describe a side that would pass. Each test and the final
    // write also ask for `opponent`, so they are not applied to a team.
    const SideCheck theirs = opponent ? CheckSide(*opponent) : SideCheck{1, 1, 5, 0, 0};
    if (mine.captains > 1) return 1;
    if (mine.captains == 0) return 2;
    if (opponent && theirs.captains > 1) return 3;
    if (opponent && theirs.captains == 0) return 4;
    if (mine.keepers > 1) return 5;
    if (mine.keepers == 0) return 6;
    if (opponent && theirs.keepers > 1) return 7;
    if (opponent && theirs.keepers == 0) return 8;
    if (BowlersOutOfRange(mine)) return 9;
    if (opponent && BowlersOutOfRange(theirs)) return 10;
    ApplySide(user, mine);
    if (opponent) ApplySide(*opponent, theirs);
    return 0;
}

int SquadErrorText(int id) {
    // Entry id - 1 belongs to the failure ValidateSquads returns as id, so id 1 gives 644 and id
    // 10 gives 645. The order must also match the English sentences in ShowError.
    static constexpr std::array<int, 10> kTexts = {644, 141, 142, 143, 144, 145, 146, 147, 148, 645};
    if (id < 1 || id > 10) return -1;
    return kTexts[static_cast<size_t>(id - 1)];
}

// An empty localised text counts as missing too, so a gap in a language shows the fallback instead
// of a blank label.
std::string MenuText(int index, std::string_view fallback) {
    if (auto* texts = LocalizationData::instance()) {
        const std::string& text = texts->getText(index);
        if (!text.empty()) return text;
    }
    return std::string(fallback);
}

void FitRowToWidth(std::initializer_list<platform::Widget*> widgets, float maxWidth, float available,
                   float gap) {
    // A null widget still counts and keeps its place in the row, leaving a gap there. An empty
    // list returns early, before the division by the count.
    const float count = static_cast<float>(widgets.size());
    if (count == 0) return;
    // Two buttons with maxWidth 340, available 1200 and gap 40 could be 580 wide and are held to
    // 340. With 344 available each gets (344 - 40) / 2 = 152. The floor of 40 comes last, so in a
    // very narrow space the row may be wider than `available`.
    const float width = std::max(40.0f, std::min(maxWidth, (available - gap * (count - 1)) / count));
    // Centre of the first widget, measured from the middle of the row. Two widgets of 340 with gap
    // 40 span 720, so the centres are -360 + 170 = -190 and then 190.
    float x = -(width * count + gap * (count - 1)) / 2 + width / 2;
    for (platform::Widget* widget : widgets) {
        if (widget) {
            widget->SetPosition(Vec2(x, widget->layout.anchoredPosition.y));
            widget->SetSize(Vec2(width, widget->layout.sizeDelta.y));
            if (auto* label = widget->Find<platform::Text>("Label"))
                label->SetSize(Vec2(width, label->layout.sizeDelta.y));
        }
        x += width + gap;
    }
}

float CanvasWidthOf(const platform::Widget& widget) {
    const platform::Ui* ui = widget.GetUi();
    return ui ? ui->CanvasSize().x : 1280.0f;
}

// ---- The page.

SquadPageTWO::Column SquadPageTWO::BuildColumn(platform::Widget& parent, std::string name, int firstSlot) {
    Column column;
    auto* panel = AddDecor(parent, std::move(name), "UI/Panel", Color::Bytes(10, 34, 24, 230));
    column.panel = panel;
    column.name = AddText(*panel, "Team", "", 30, Vec2(0.5f, 0.0f), Vec2(0, 4), Vec2(560, 50), kGold);
    column.name->SetBold(true);
    for (int slot = 0; slot < kSquadSlots; ++slot) {
        // `firstSlot` turns the row into the page-wide index that editTeam splits again: row 3 of
        // the opponent's column calls editTeam(14).
        auto* row = panel->AddChild<platform::Button>(
            "Row" + std::to_string(slot), [this, firstSlot, slot] { editTeam(firstSlot + slot); });
        row->SetSprite("UI/ButtonRounded");
        row->SetColor(slot % 2 ? Color::Bytes(30, 78, 52) : Color::Bytes(24, 66, 44));
        auto* label = AddText(*row, "Name", "", 24, Vec2(0.0f, 0.5f), Vec2(14, 0), Vec2(400, 36), kCream);
        label->SetAlignment(platform::TextAlign::Left);
        // The pivot is on the same side as the anchor, so when Layout changes the label's width
        // the left edge stays 14 units inside the row.
        label->SetPivot(Vec2(0.0f, 0.5f));
        // Room for the longest role word of the Indic languages ("all-rounder") at a readable size.
        auto* role = AddText(*row, "Role", "", 20, Vec2(1.0f, 0.5f), Vec2(-12, 0), Vec2(150, 36), kGold);
        role->SetAlignment(platform::TextAlign::Right);
        role->SetPivot(Vec2(1.0f, 0.5f));
        role->SetBold(true);
        column.rows[static_cast<size_t>(slot)] = row;
    }
    return column;
}

void SquadPageTWO::Build(platform::Widget& menuRoot) {
    auto* page = menuRoot.AddChild<platform::Image>("Squads");
    page->Stretch();
    page->SetColor(Color{0.0f, 0.0f, 0.0f, 0.55f});
    page_ = page;
    card_ = AddDecor(*page, "Card", "UI/Panel", kCardGreen);
    title_ = AddText(*page, "Title", "PLAYER LIST", 40, Vec2(0.5f, 0.0f), Vec2(0, 14), Vec2(900, 56), kCream);
    title_->SetBold(true);
    mine_ = BuildColumn(*page, "MyTeam", 0);
    theirs_ = BuildColumn(*page, "Opponent", kSquadSlots);
    back_ = AddButton(*page, "Back", "BACK", Vec2(0.5f, 1.0f), Vec2(-190, -16), [this] { Back(); });
    continue_ = AddButton(*page, "Continue", "CONTINUE", Vec2(0.5f, 1.0f), Vec2(190, -16),
                          [this] { ValidateTeam(); });

    // The popup is a child of the page, so hiding the page hides it too. showMe still switches it
    // off, or it would come back with the page.
    auto* error = page->AddChild<platform::Image>("Error");
    error->Stretch();
    error->SetColor(Color{0.0f, 0.0f, 0.0f, 0.6f});
    AddDecor(*error, "Card", "UI/Panel", kCardGreen)->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(640, 300));
    errorText_ = AddText(*error, "Message", "", 30, Vec2(0.5f, 0.5f), Vec2(0, -50), Vec2(580, 140), kCream);
    errorText_->SetWrap(true);
    AddButton(*error, "Ok", "OK", Vec2(0.5f, 0.5f), Vec2(0, 80), [this] { CloseError(); });
    error->SetActive(false);
    error_ = error;

    // The loading panel hangs on the menu root, not on the page, because it has to stay visible
    // after ConfigureGameBeforeToss hides the page.
    auto* loading = menuRoot.AddChild<platform::Image>("SquadLoading");
    loading->Stretch();
    loading->SetColor(kInk);
    AddText(*loading, "Loading", "Loading...", 34, Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(600, 60), kCream);
    loading->SetActive(false);
    loading_ = loading;

    page->SetActive(false);
}

void SquadPageTWO::Update() {
    // Laying out again on each update while the page is active lets it follow a canvas that
    // changes size, such as a turned phone.
    if (page_ && page_->ActiveSelf()) Layout();
}

// Side by side on a wide screen; one above the other on an upright phone. Rows shrink to fit a short screen.
void SquadPageTWO::Layout() {
    auto* ui = page_->GetUi();
    const Vec2 canvas = ui ? ui->CanvasSize() : Vec2(1280, 720);
    // Reads the panel's active flag, not the play mode, so showMe has to set that flag before it
    // calls Layout.
    const bool both = theirs_.panel->ActiveSelf();
    const bool stacked = both && canvas.x < 1000.0f;
    const float top = 76.0f, bottom = 124.0f;
    // The floor of 200 keeps row heights positive on a very low canvas: stacked, 200 / 24 - 2 is
    // still about 6.3.
    const float room = std::max(200.0f, canvas.y - top - bottom);
    // One more than the slots in each column, which leaves space for the team's name above the
    // rows.
    const int rowsDown = stacked ? 2 * (kSquadSlots + 1) : kSquadSlots + 1;
    // On a 1280 by 720 canvas with two columns the room is 520, and 520 / 12 - 2 = 41.3 is held to
    // 40. The column is then 46 + 11 * 42 = 508 high. The 2 units are the gap below each row,
    // added back wherever rows are placed.
    const float rowHeight = std::min(kRowHeight, room / static_cast<float>(rowsDown) - 2.0f);
    const float columnHeight = 46.0f + static_cast<float>(kSquadSlots) * (rowHeight + 2.0f);
    const float cardWidth = std::min(1240.0f, canvas.x - 16.0f);
    // Side by side, the 36 units are three gaps of 12: at both card edges and between the columns.
    // A card of 1240 gives columns of 602, with centres at -307 and 307.
    const float columnWidth =
        stacked || !both ? std::min(620.0f, cardWidth - 24.0f) : (cardWidth - 36.0f) / 2;

    card_->Place(Vec2(0.5f, 0.0f), Vec2(0, 6), Vec2(cardWidth, canvas.y - 12.0f));
    auto place = [&](Column& column, Vec2 position) {
        column.panel->Place(Vec2(0.5f, 0.0f), position, Vec2(columnWidth, columnHeight));
        column.name->SetSize(Vec2(columnWidth - 20.0f, 50));
        for (int slot = 0; slot < kSquadSlots; ++slot) {
            auto* row = column.rows[static_cast<size_t>(slot)];
            row->Place(Vec2(0.5f, 0.0f), Vec2(0, 46.0f + static_cast<float>(slot) * (rowHeight + 2.0f)),
                       Vec2(columnWidth - 16.0f, rowHeight));
            if (auto* name = row->Find<platform::Text>("Name")) {
                name->SetSize(Vec2(columnWidth - 120.0f, rowHeight));
                // The font follows the row: 24 at the full height of 40, and not below 14, which
                // is reached when rows are lower than about 23 units.
                name->SetFontSize(static_cast<int>(std::max(14.0f, rowHeight * 0.6f)));
            }
        }
    };
    if (!both) {
        place(mine_, Vec2(0, top));
    } else if (stacked) {
        place(mine_, Vec2(0, top));
        place(theirs_, Vec2(0, top + columnHeight + 8.0f));
    } else {
        place(mine_, Vec2(-(columnWidth + 12.0f) / 2, top));
        place(theirs_, Vec2((columnWidth + 12.0f) / 2, top));
    }
    FitRowToWidth({back_, continue_}, 340.0f, cardWidth - 40.0f, 40.0f);
}

void SquadPageTWO::ShowMe() {
    showMe(CONTROLLER::myTeamIndex);
}

void SetCaption(platform::Widget* widget, const std::string& text) {
    if (!widget) return;
    if (auto* label = widget->Find<platform::Text>("Label")) label->SetText(text);
}

// Can be called again at any time after Build. It reads the words, squads and mode afresh on each
// opening, so a changed language or an edited player shows up. The captions are set here because
// Build gives them English words.
void SquadPageTWO::showMe(int /*teamIndex*/) {
    if (!page_) return;
    // The page's words in the player's language, as it opens.
    title_->SetText(MenuText(textid::PlayerList, "PLAYER LIST"));
    SetCaption(back_, MenuText(textid::Back, "BACK"));
    SetCaption(continue_, MenuText(textid::Continue, "CONTINUE"));
    SetCaption(error_->Find("Ok"), MenuText(textid::Ok, "OK"));
    if (auto* loading = loading_->Find<platform::Text>("Loading"))
        loading->SetText(MenuText(textid::Loading, "Loading..."));
    // Has to come before Layout, which chooses between one and two columns by this flag.
    theirs_.panel->SetActive(ShowsOpponentSquad(CONTROLLER::PlayModeSelected));
    SetSquadPage();
    error_->SetActive(false);
    page_->SetActive(true);
    page_->SetAsLastSibling();
    Layout();
    OpenPage("squads", "PLAYER LIST", [this] { Back(); });
}

void SquadPageTWO::HideMe() {
    if (page_) page_->SetActive(false);
}

// Rows beyond the squad's size are hidden, and with a team index outside the list the heading is
// empty and the whole column of rows is hidden.
void SquadPageTWO::FillColumn(Column& column, int teamIndex) {
    TeamInfo* team = TeamAt(teamIndex);
    column.name->SetText(team ? ShownTeamName(team->teamName) : std::string());
    for (int slot = 0; slot < kSquadSlots; ++slot) {
        auto* row = column.rows[static_cast<size_t>(slot)];
        const bool present = team && slot < static_cast<int>(team->PlayerList.size());
        row->SetActive(present);
        if (!present) continue;
        PlayerInfo& player = team->PlayerList[static_cast<size_t>(slot)];
        // The result goes back into the team record, so later readers of PlayerName get this form
        // and not the one before it. The capitals added by ShownName on the next line are for
        // display only.
        player.PlayerName = SquadPageName(player.PlayerName);
        row->Find<platform::Text>("Name")->SetText(ShownName(player));
        {
            const SquadRole role = RoleOf(player, slot);
            row->Find<platform::Text>("Role")->SetText(MenuText(RoleTextNumber(role), RoleLabel(role)));
        }
    }
}

void SquadPageTWO::SetSquadPage() {
    FillColumn(mine_, CONTROLLER::myTeamIndex);
    if (ShowsOpponentSquad(CONTROLLER::PlayModeSelected)) FillColumn(theirs_, CONTROLLER::opponentTeamIndex);
}

// A missing user team, or an opponent that is missing or the same record as the user's, is logged
// and leaves the page as it is. These are set-up errors the player cannot mend by editing a squad,
// so no popup opens.
void SquadPageTWO::ValidateTeam() {
    platform::Audio().PlayClip("UI/Click");
    TeamInfo* user = TeamAt(CONTROLLER::myTeamIndex);
    if (!user) {
        platform::LogError(kTag, "the user's team ", CONTROLLER::myTeamIndex, " is not in the team list");
        return;
    }
    TeamInfo* opponent = nullptr;
    if (ShowsOpponentSquad(CONTROLLER::PlayModeSelected)) {
        opponent = TeamAt(CONTROLLER::opponentTeamIndex);
        if (!opponent || opponent == user) {
            platform::LogError(kTag, "the opponent ", CONTROLLER::opponentTeamIndex, " is not a valid team");
            return;
        }
    }
    // On success this has already stored the captain, the keeper and the bowling order in the
    // records, so the steps after it can rely on them.
    const int id = ValidateSquads(*user, opponent);
    if (id == 0) {
        OnClickContinueButton();
    } else {
        ShowError(id);
    }
}

void SquadPageTWO::ShowError(int id) {
    static constexpr std::array<const char*, 10> kEnglish = {
        "Your team has more than one captain.",
        "Your team has no captain.",
        "The opponents have more than one captain.",
        "The opponents have no captain.",
        "Your team has more than one wicket-keeper.",
        "Your team has no wicket-keeper.",
        "The opponents have more than one wicket-keeper.",
        "The opponents have no wicket-keeper.",
        "Your team needs 5 to 7 bowlers.",
        "The opponents need 5 to 7 bowlers."};
    const int text = SquadErrorText(id);
    // An id outside 1 to 10 gives -1 and returns here, which also keeps the index id - 1 below
    // within the ten sentences.
    if (text < 0 || !error_) return;
    errorText_->SetText(MenuText(text, kEnglish[static_cast<size_t>(id - 1)]));
    error_->SetActive(true);
    // While the popup is open the back key closes just the popup; CloseError then gives the key
    // back to the page.
    SetBackAction([this] { CloseError(); });
}

void SquadPageTWO::CloseError() {
    if (error_) error_->SetActive(false);
    SetBackAction([this] { Back(); });
}

void SquadPageTWO::OnClickContinueButton() {
    // The quick match and the test match go on at once, as do league and World Cup play-offs; the other
    // modes confirm their entry fee first.
    const int mode = CONTROLLER::PlayModeSelected;
    const bool playOff =
        (mode == PlayMode::kNationalLeague || mode == PlayMode::kWorldCup) && SquadSetup::PlayOffStage;
    auto* confirmation = EntryFeeConfirmation::instance();
    // When no confirmation page exists the flow goes straight on to Continue, so the game can
    // still start.
    if (mode >= PlayMode::kT20Tournament && mode <= PlayMode::kSuperChase && !playOff && confirmation) {
        confirmation->ShowMe([this] { Continue(); });
        return;
    }
    Continue();
}

// Runs either directly or as the confirmation's callback, so it first closes the confirmation if
// that is still showing. Otherwise the ticket message below could open while the confirmation is
// up.
void SquadPageTWO::Continue() {
    if (auto* confirmation = EntryFeeConfirmation::instance(); confirmation && confirmation->Showing())
        confirmation->HideMe();
    const int mode = CONTROLLER::PlayModeSelected;
    // The fee is taken for modes up to kWorldCup outside the play-off stage, and for a test match
    // whatever that flag says. The confirmation range in OnClickContinueButton reaches further, to
    // kSuperChase.
    const bool pays =
        ((mode >= PlayMode::kT20Tournament && mode <= PlayMode::kWorldCup) && !SquadSetup::PlayOffStage) ||
        mode == PlayMode::kTestMatch;
    // The order of the operands matters: MakePayment is called only for a mode that pays here.
    if (pays && !PaymentProcess::MakePayment(mode)) {
        // Never enter for fewer tickets than the fee: the match does not start.
        platform::LogInfo(kTag, "the entry fee of mode ", mode, " could not be paid");
        errorText_->SetText(MenuText(124, "You do not have enough tickets for this match") + "!");
        error_->SetActive(true);
        SetBackAction([this] { CloseError(); });
        return;
    }
    // Reached only when the fee is paid or none is due, so a refused payment leaves the flag as it
    // was.
    CONTROLLER::GameStartsFromSave = false;
    ConfigureGameBeforeToss();
}

void SquadPageTWO::ConfigureGameBeforeToss() {
    const TeamInfo* user = TeamAt(CONTROLLER::myTeamIndex);
    const TeamInfo* opponent = TeamAt(CONTROLLER::opponentTeamIndex);
    // Both teams must exist and have a readable rank: ranks 3 and 8 make a good match, 3 and 9 do
    // not.
    SquadSetup::GoodMatch = user && opponent && RankBelowNine(*user) && RankBelowNine(*opponent);
    loading_->SetActive(true);
    loading_->SetAsLastSibling();
    HideMe();
    // The page is hidden from here on, so its name and its back action are dropped; otherwise Back
    // could still act on it during the wait.
    MenuState::pageName.clear();
    ClearBackAction();
    SetTeamIndex();
    // Fills the rows once more before SetTeamList, so the names FillColumn writes to the records
    // are in place when the list is handed over. A failure there is logged and does not stop the
    // match.
    SetSquadPage();
    if (!XMLReader::SetTeamList(CONTROLLER::PlayModeSelected, AutoSave::tournamentType))
        platform::LogInfo(kTag, "the team list of mode ", CONTROLLER::PlayModeSelected, " was not stored");
    // A second call during the wait does not start another routine, so GoNextPage runs once for
    // each wait.
    if (!waiting_) {
        waiting_ = true;
        StartRoutine(WaitThenGoNextPage());
    }
}

platform::Routine SquadPageTWO::WaitThenGoNextPage() {
    co_await platform::WaitSeconds(kLoadingSeconds);
    // Cleared before GoNextPage, so the next pass through the set-up can start its own wait.
    waiting_ = false;
    GoNextPage();
}

void SquadPageTWO::SetTeamIndex() {
    // The user bats in the first innings when meFirstBatting is 1, and in a later innings when it
    // is not. With meFirstBatting 1 and currentInnings 1 the comparison is false == true, so the
    // opponent bats.
    const bool userBats = (CONTROLLER::currentInnings == 0) == (CONTROLLER::meFirstBatting == 1);
    CONTROLLER::BattingTeamIndex = userBats ? CONTROLLER::myTeamIndex : CONTROLLER::opponentTeamIndex;
    CONTROLLER::BowlingTeamIndex = userBats ? CONTROLLER::opponentTeamIndex : CONTROLLER::myTeamIndex;
}

void SquadPageTWO::GoNextPage() {
    const int mode = CONTROLLER::PlayModeSelected;
    if (mode == PlayMode::kSuperOver || mode == PlayMode::kSuperChase) {
        // The level modes have no toss: straight to the ground, as the toss page would load it.
        if (auto* toss = TossPageTWO::instance()) {
            toss->GotoGroundScene();
        } else {
            // Without a toss page the scene change is started here. The flag is set before the
            // transition begins, and the loading panel stays on in both ways to the ground.
            CONTROLLER::SceneIsLoading = true;
            PanelTransition1("Ground");
        }
        return;
    }
    if (auto* toss = TossPageTWO::instance()) toss->showMe();
    // The loading panel goes off after the toss page has been opened, so the menu beneath does not
    // show between the two.
    loading_->SetActive(false);
}

// Index 14 is slot 14 - 11 = 3 of the opponent's team. An index outside 0 to 21, or a slot beyond
// the squad's size, does nothing.
void SquadPageTWO::editTeam(int index) {
    if (index < 0 || index >= 2 * kSquadSlots) return;
    const bool mine = index < kSquadSlots;
    const int team = mine ? CONTROLLER::myTeamIndex : CONTROLLER::opponentTeamIndex;
    const int slot = mine ? index : index - kSquadSlots;
    const TeamInfo* info = TeamAt(team);
    if (!info || slot >= static_cast<int>(info->PlayerList.size())) return;
    // EditPlayerInfo takes no arguments, so the team and slot must be stored before it is called.
    SquadSetup::EditTeamIndex = team;
    SquadSetup::EditPlayerIndex = slot;
    platform::Audio().PlayClip("UI/Click");
    // The page hides only when there is an editor to open; without one it stays usable.
    if (auto* editor = EditPlayersTWO::instance()) {
        HideMe();
        editor->EditPlayerInfo();
    }
}

// Hides the page before LeaveSetUp, which may open this same page again when there is no other
// page to go to.
void SquadPageTWO::Back() {
    platform::Audio().PlayClip("UI/Click");
    HideMe();
    LeaveSetUp();
}

// Each step falls through to the next when its page does not exist: a quick match without a team
// selection gets the warning, and without a warning the squad page opens again, so the player is
// not left without a page.
void LeaveSetUp() {
    // A quick match goes back to its team selection; the other modes ask before the set-up is given up.
    if (CONTROLLER::PlayModeSelected == PlayMode::kQuickMatch) {
        if (auto* teams = TeamSelectionTWO::instance()) {
            teams->showMe();
            return;
        }
    }
    if (auto* warning = WarningTossTWO::instance()) {
        warning->showMe();
    } else if (auto* squads = SquadPageTWO::instance()) {
        squads->ShowMe();
    }
}

} // namespace cricket::menu
