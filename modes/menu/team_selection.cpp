/*
 * Lets the player pick teams and a difficulty before a match, and keeps the choice in the profile
 * between visits. The static rules work on CONTROLLER::TeamList and the shared indices myTeamIndex
 * and opponentTeamIndex, which the arrows change through CycleTeam and RefreshTeams draws. Build
 * must run before showMe, which restores the stored teams, fills in the localised texts and lays
 * out the card. Continue and Back both store the teams again; Continue then opens the squad page
 * for quick and test matches, while other modes return to the mode page.
 */
#include "modes/menu/team_selection.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/save/auto_save.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/entry_fees_and_rewards.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/menu_pages.h"
#include "modes/menu/mode_page.h"
#include "modes/menu/reselect_overs.h"
#include "modes/menu/squad_page.h"
#include "modes/menu/toss_page.h"
#include "modes/xml/xml_reader.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"
#include "progression/payment_process.h"
#include "progression/profile_store.h"
#include "ui/panels.h"
#include "ui/style.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

namespace cricket::menu {

using namespace ui;
namespace {

using platform::Color;
using platform::Vec2;

constexpr const char* kTag = "menu";
// What an unset or damaged choice falls back to (the match block's own defaults).
constexpr int kDefaultMyTeam = 4;
constexpr int kDefaultOpponent = 1;

int TeamCount() {
    return static_cast<int>(CONTROLLER::TeamList.size());
}

// Accepts the text only when the whole of it is one int: the check on ptr refuses a tail, so "7"
// gives 7 while "7x", "", " 7" and an overflowing number give nothing. A minus sign passes, so
// TakeIndex checks the range itself.
std::optional<int> ParseIndex(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string Upper(std::string text) {
    // std::toupper is defined only for EOF and values an unsigned char can hold; a plain char
    // above 127 may be negative, hence the cast.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The stored fields of a remembered-teams key: an int, or a text of indices joined by '|'.
std::vector<std::string> StoredFields(const platform::PrefStore& store, const std::string& key) {
    if (!store.HasKey(key)) return {};
    if (const std::optional<int> value = StoredInt(store, key)) return {std::to_string(*value)};
    std::vector<std::string> fields;
    const std::string text = store.GetString(key);
    size_t start = 0;
    // "4|1" gives {"4", "1"} and "4|" gives {"4", ""}. The piece after the last bar is always
    // pushed, so even an empty text yields one empty field, which TakeIndex refuses as not a
    // number.
    while (true) {
        const size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    return fields;
}

// A remembered index taken when it is a team of the table.
void TakeIndex(const std::vector<std::string>& fields, size_t field, int& index, const std::string& key) {
    // A missing field leaves the index as it was, while a field that is present but unusable sets
    // it to -1 below. RestoreRememberedTeams relies on that difference, because it replaces only
    // an index outside the table by a default.
    if (field >= fields.size()) return;
    const std::optional<int> value = ParseIndex(fields[field]);
    if (value && *value >= 0 && *value < TeamCount()) {
        index = *value;
        return;
    }
    platform::LogWarning(kTag, "'", key, "' field ", field, " ('", fields[field],
                         "') is not a team; using the default");
    index = -1;
}

// A team's shown name: upper case, in the player's language when the texts know the name.
std::string ShownName(const TeamInfo& team) {
    return LocalisedName(Upper(team.teamName));
}

Color TeamColour(const TeamInfo& team) {
    // A steady colour per team from its abbreviation, so each badge looks its own.
    unsigned hash = 2166136261u;
    // This is the FNV-1a hash, xor first and then multiply, with unsigned overflow wrapping as the
    // language defines. It depends on the letters alone, so a team keeps its colour when its place
    // in the table changes.
    for (char c : team.abbrevation)
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    static const Color palette[] = {Color::Bytes(30, 90, 170),  Color::Bytes(170, 40, 50),
                                    Color::Bytes(20, 120, 80),  Color::Bytes(120, 60, 150),
                                    Color::Bytes(200, 120, 30), Color::Bytes(40, 140, 160),
                                    Color::Bytes(90, 90, 100),  Color::Bytes(160, 150, 40)};
    // The divisor must equal the palette's length, or the read could run past the end or miss
    // colours. Different teams can share a colour; an empty abbreviation leaves the start value,
    // and 2166136261 % 8 = 5 picks the sixth entry.
    return palette[hash % 8];
}

// ShowTeam and showMe look these children up by name, and "Abbreviation" hangs under "Badge"
// rather than the panel, so renaming or moving one means changing those lookups too.
platform::Widget* AddTeamPanel(platform::Widget& card, std::string name, std::function<void()> left,
                               std::function<void()> right) {
    auto* panel = card.AddChild<platform::Widget>(std::move(name));
    panel->Place(Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(480, 260));
    AddText(*panel, "Caption", "", 26, Vec2(0.5f, 0.0f), Vec2(0, 0), Vec2(460, 44), kGold);
    auto* badge = AddDecor(*panel, "Badge", "UI/Circle", kCardGreen);
    badge->Place(Vec2(0.5f, 0.5f), Vec2(0, -10), Vec2(130, 130));
    AddText(*badge, "Abbreviation", "", 40, Vec2(0.5f, 0.5f), Vec2(0, -2), Vec2(130, 60), kCream)
        ->SetBold(true);
    auto* teamName = AddText(*panel, "Name", "", 32, Vec2(0.5f, 1.0f), Vec2(0, -22), Vec2(460, 54), kCream);
    teamName->SetBold(true);
    AddArrowButton(*panel, "Left", false, std::move(left))->SetPosition(Vec2(-190, -10));
    AddArrowButton(*panel, "Right", true, std::move(right))->SetPosition(Vec2(190, -10));
    return panel;
}

void ShowTeam(platform::Widget& panel, int index) {
    const TeamInfo* team = XMLReader::Team(index);
    auto* badge = panel.Find<platform::Image>("Badge");
    panel.Find<platform::Text>("Name")->SetText(team ? ShownName(*team) : "");
    badge->Find<platform::Text>("Abbreviation")->SetText(team ? Upper(team->abbrevation) : "");
    badge->SetColor(team ? TeamColour(*team) : kCardGreen);
}

} // namespace

// ---- Rules

bool TeamSelectionTWO::IsTwoTeamMode(int playMode) {
    return playMode == PlayMode::kQuickMatch || playMode == PlayMode::kSuperOver ||
           playMode == PlayMode::kSuperChase || playMode == PlayMode::kTestMatch;
}

bool TeamSelectionTWO::IsSkippedInTestMatch(std::string_view abbreviation) {
    const std::string upper = Upper(std::string(abbreviation));
    return upper == "KEN" || upper == "NED" || upper == "SCO" || upper == "UAE";
}

int TeamSelectionTWO::CycleTeam(int from, int step, int playMode, int other) {
    const int count = TeamCount();
    if (count <= 0) return from;
    const bool twoTeams = IsTwoTeamMode(playMode);
    int index = from;
    // After count steps of one the walk is back at `from`, so this bound tries each team once and
    // ends even when none qualifies.
    for (int tries = 0; tries < count; ++tries) {
        // The second modulo brings a step to the left back into range: with 10 teams, 0 - 1 gives
        // -1 % 10 = -1, then (-1 + 10) % 10 = 9.
        index = ((index + step) % count + count) % count;
        // With 5 teams, from 3, step 1 and other 4, a two-team mode passes over 4 and returns 0.
        // The remaining modes ignore `other`, so callers can pass it regardless.
        if (twoTeams && index == other) continue;
        if (playMode == PlayMode::kTestMatch &&
            IsSkippedInTestMatch(CONTROLLER::TeamList[static_cast<size_t>(index)].abbrevation))
            continue;
        return index;
    }
    return from;
}

// The league counts only in the national league and is compared in its exact case; for an unknown
// one the key is empty and the store is left alone. The strings name saved data, so changing one
// makes the teams stored under it unreachable.
std::string TeamSelectionTWO::RememberedTeamsKey(int playMode, std::string_view league) {
    switch (playMode) {
    case PlayMode::kQuickMatch:
        return "ETM";
    case PlayMode::kT20Tournament:
        return "TTM";
    case PlayMode::kNationalLeague:
        if (league == "NPL") return "nplindiamti";
        if (league == "PAK") return "pakmti";
        if (league == "AUS") return "ausmti";
        return {};
    case PlayMode::kWorldCup:
        return "wmti";
    case PlayMode::kSuperOver:
        return "somti";
    case PlayMode::kSuperChase:
        return "scmti";
    case PlayMode::kTestMatch:
        return "TMTI";
    default:
        return {};
    }
}

// Super Over, Super Chase and the test match fall to the default and have no key, so SetDifficulty
// changes their running choice without saving it.
std::string TeamSelectionTWO::DifficultyKey(int playMode, std::string_view league) {
    switch (playMode) {
    case PlayMode::kQuickMatch:
        return "exdiff";
    case PlayMode::kT20Tournament:
        return "tourdiff";
    case PlayMode::kNationalLeague:
        if (league == "NPL") return "npldiff";
        if (league == "PAK") return "pakdiff";
        if (league == "AUS") return "ausdiff";
        return {};
    case PlayMode::kWorldCup:
        return "wcdiff";
    default:
        return {};
    }
}

std::string TeamSelectionTWO::StoredDifficulty(int playMode, std::string_view league) {
    const std::string key = DifficultyKey(playMode, league);
    // An empty key is never looked up. The comparison below is case-sensitive, so a stored "Hard"
    // also gives "medium".
    const std::string stored = key.empty() ? std::string() : ProtectedPrefs().GetString(key);
    if (stored == "easy" || stored == "medium" || stored == "hard") return stored;
    return "medium";
}

// Works in place on the shared indices, in an order that matters: read the stored fields, bring
// both indices into range, replace teams the test match skips, then separate equal teams. The
// range check has to come before TeamList is indexed.
void TeamSelectionTWO::RestoreRememberedTeams(int playMode, std::string_view league) {
    const int count = TeamCount();
    // With 3 teams the default 4 does not fit, so the user gets team 0; the opponent still gets 1,
    // or 0 when there are fewer than two teams.
    const auto defaultOr = [count](int def, int fallback) { return def < count ? def : fallback; };
    const std::string key = RememberedTeamsKey(playMode, league);
    int& mine = CONTROLLER::myTeamIndex;
    int& theirs = CONTROLLER::opponentTeamIndex;
    if (!key.empty()) {
        const std::vector<std::string> fields = StoredFields(ProtectedPrefs(), key);
        TakeIndex(fields, 0, mine, key);
        if (IsTwoTeamMode(playMode)) TakeIndex(fields, 1, theirs, key);
    }
    // Indices kept from another mode's table may not fit this one.
    if (mine < 0 || mine >= count) mine = defaultOr(kDefaultMyTeam, 0);
    if (theirs < 0 || theirs >= count) theirs = defaultOr(kDefaultOpponent, count > 1 ? 1 : 0);
    // With fewer than two teams there is nowhere to move: separating 0 and 0 would set the
    // opponent to 1, past the end of the table.
    if (!IsTwoTeamMode(playMode) || count < 2) return;
    if (playMode == PlayMode::kTestMatch) {
        if (IsSkippedInTestMatch(CONTROLLER::TeamList[static_cast<size_t>(mine)].abbrevation))
            mine = CycleTeam(mine, 1, playMode, theirs);
        if (IsSkippedInTestMatch(CONTROLLER::TeamList[static_cast<size_t>(theirs)].abbrevation))
            theirs = CycleTeam(theirs, 1, playMode, mine);
    }
    // Equal indices 4 and 4 become 4 and 3; 0 and 0 become 0 and 1. In the test match the new
    // opponent may itself be a skipped team, so the walk goes on downwards from there, still
    // avoiding the user's team.
    if (mine == theirs) {
        // One down, or to 1 from the first team.
        theirs = theirs == 0 ? 1 : theirs - 1;
        if (playMode == PlayMode::kTestMatch &&
            IsSkippedInTestMatch(CONTROLLER::TeamList[static_cast<size_t>(theirs)].abbrevation))
            theirs = CycleTeam(theirs, -1, playMode, mine);
    }
}

// The stored form has to match what StoredFields reads: a two-team mode with 4 against 1 is saved
// as the text "4|1", another mode as the int 4. Modes without a key save nothing.
void TeamSelectionTWO::setTeams() {
    const int mode = CONTROLLER::PlayModeSelected;
    const std::string key = RememberedTeamsKey(mode, AutoSave::tournamentType);
    if (key.empty()) return;
    platform::PrefStore& store = ProtectedPrefs();
    if (IsTwoTeamMode(mode))
        store.SetString(key, std::to_string(CONTROLLER::myTeamIndex) + "|" +
                                 std::to_string(CONTROLLER::opponentTeamIndex));
    else
        store.SetInt(key, CONTROLLER::myTeamIndex);
    CommitProfile();
}

// The rank is text counting from 1 while teamId counts from 0, so teamId 0 finds the team ranked
// "1". A rank that is not a plain number is passed over, and the first match wins when ranks
// repeat.
int TeamSelectionTWO::getCorrectTeam(int teamId) {
    for (int i = 0; i < TeamCount(); ++i) {
        const std::optional<int> rank = ParseIndex(CONTROLLER::TeamList[static_cast<size_t>(i)].rank);
        if (rank && *rank == teamId + 1) return i;
    }
    return -1;
}

// The result matters to PaidContinue, which keeps the selection page open on false because nothing
// has opened to take its place.
bool TeamSelectionTWO::OpenSquadPage() {
    auto* squad = SquadPageTWO::instance();
    if (!squad) {
        platform::LogWarning(kTag, "the menu has no squad page");
        return false;
    }
    squad->ShowMe();
    return true;
}

bool TeamSelectionTWO::OpenTossPage() {
    auto* toss = TossPageTWO::instance();
    if (!toss) {
        platform::LogWarning(kTag, "the menu has no toss page");
        return false;
    }
    toss->showMe();
    return true;
}

// ---- Page

void TeamSelectionTWO::Build(platform::Widget& menuRoot) {
    page_ = AddPage(menuRoot, "TeamSelection");
    card_ = AddCard(*page_, Vec2(1160, 640));
    AddHeading(*card_, "");
    myTeam_ = AddTeamPanel(
        *card_, "MyTeam", [this] { myTeamSelectionLeftButton(); }, [this] { myTeamSelectionRightButton(); });
    oppTeam_ = AddTeamPanel(
        *card_, "OppTeam", [this] { oppTeamSelectionLeftArrow(); }, [this] { oppTeamSelectionRightArrow(); });
    versus_ = AddText(*card_, "Versus", "VS", 44, Vec2(0.5f, 0.5f), Vec2(0, -40), Vec2(120, 60), kGold);
    versus_->SetBold(true);

    // The caption must stay the first child: FitToScreen reaches the difficulty buttons as
    // children 1 to 3, while RefreshDifficulty finds them by their names.
    difficulty_ = card_->AddChild<platform::Widget>("Difficulty");
    difficulty_->Place(Vec2(0.5f, 0.5f), Vec2(0, 130), Vec2(700, 140));
    AddText(*difficulty_, "Caption", "", 26, Vec2(0.5f, 0.0f), Vec2(0, 0), Vec2(600, 36), kGold);
    const char* names[] = {"Easy", "Medium", "Hard"};
    for (int i = 0; i < 3; ++i) {
        auto* button = AddTileButton(*difficulty_, names[i], Vec2(200, 72), "", "", [this, i] {
            if (i == 0) EasyButtonOnClicked();
            if (i == 1) MediumButtonOnClicked();
            if (i == 2) HardButtonOnClicked();
        });
        button->SetPosition(Vec2(static_cast<float>(i - 1) * 220.0f, 30));
    }

    AddButton(*card_, "Back", "", Vec2(0.5f, 1.0f), Vec2(-380, -24), [this] {
        Back();
    })->SetSize(Vec2(260, 80));
    AddButton(*card_, "Overs", "", Vec2(0.5f, 1.0f), Vec2(0, -24), [this] {
        ReselectOver();
    })->SetSize(Vec2(300, 80));
    AddButton(*card_, "Continue", "", Vec2(0.5f, 1.0f), Vec2(380, -24), [this] {
        Continue();
    })->SetSize(Vec2(300, 80));
    // The captions are fitted to the buttons' own width.
    for (const char* name : {"Back", "Overs", "Continue"}) {
        auto* button = card_->Find(name);
        button->Find("Label")->SetSize(Vec2(button->layout.sizeDelta.x - 28.0f, 80));
    }
}

void TeamSelectionTWO::Update() {
    if (page_ && page_->ActiveSelf()) FitToScreen();
}

// Side by side on a wide screen; one above the other on a phone held upright.
void TeamSelectionTWO::FitToScreen() {
    const Vec2 canvas = CanvasSize();
    const bool twoTeams = oppTeam_->ActiveSelf();
    // Both inputs of the layout are remembered, since a change between one and two teams needs a
    // new layout even on the same canvas.
    if (canvas == fittedCanvas_ && twoTeams == fittedTwoTeams_) return;
    fittedCanvas_ = canvas;
    fittedTwoTeams_ = twoTeams;
    const bool narrow = canvas.x < 1000.0f;
    if (!narrow) {
        FitCard(*card_, Vec2(1160, 640));
        myTeam_->SetPosition(Vec2(twoTeams ? -300.0f : 0.0f, -70));
        oppTeam_->SetPosition(Vec2(300, -70));
        versus_->SetPosition(Vec2(0, -80));
        difficulty_->SetPosition(Vec2(0, 120));
        card_->Find("Back")->SetPosition(Vec2(-380, -24));
        card_->Find("Overs")->SetPosition(Vec2(0, -24));
        card_->Find("Continue")->SetPosition(Vec2(380, -24));
        // Sizes that the narrow layout changes have to be put back here, or a phone turned to the
        // wide layout would keep the narrow ones.
        card_->Find("Overs")->SetSize(Vec2(300, 80));
        card_->Find("Overs/Label")->SetSize(Vec2(272, 80));
        for (int i = 0; i < 3; ++i) {
            platform::Widget* button = difficulty_->Child(static_cast<size_t>(i) + 1);
            button->SetSize(Vec2(200, 72));
            button->SetPosition(Vec2(static_cast<float>(i - 1) * 220.0f, 30));
        }
        return;
    }
    const float height = twoTeams ? 1240.0f : 980.0f;
    FitCard(*card_, Vec2(620, height));
    // Positions count from the card's centre with y growing downwards, so minus half the height is
    // the top edge. For a card 1240 high, top is -620, which puts the user's team at -390, the
    // opponent at -60 and the difficulty at 170.
    const float top = -card_->layout.sizeDelta.y * 0.5f;
    myTeam_->SetPosition(Vec2(0, top + 230));
    versus_->SetPosition(Vec2(0, top + 380));
    oppTeam_->SetPosition(Vec2(0, top + 560));
    difficulty_->SetPosition(Vec2(0, top + (twoTeams ? 790.0f : 470.0f)));
    // Buttons 180 wide at steps of 195 span 570 and fit a card 620 wide; the wide layout's span of
    // 640 would not.
    for (int i = 0; i < 3; ++i)
        difficulty_->Child(static_cast<size_t>(i) + 1)->SetSize(Vec2(180, 72));
    for (int i = 0; i < 3; ++i)
        difficulty_->Child(static_cast<size_t>(i) + 1)
            ->SetPosition(Vec2(static_cast<float>(i - 1) * 195.0f, 30));
    card_->Find("Continue")->SetPosition(Vec2(0, -220));
    card_->Find("Overs")->SetPosition(Vec2(-150, -24));
    card_->Find("Back")->SetPosition(Vec2(150, -24));
    card_->Find("Overs")->SetSize(Vec2(280, 80));
    card_->Find("Overs/Label")->SetSize(Vec2(252, 80));
    card_->Find("Back")->SetSize(Vec2(260, 80));
}

void TeamSelectionTWO::showMe() {
    if (!page_) return;
    const int mode = CONTROLLER::PlayModeSelected;
    OpenPage("teamSelection", "TEAM SELECTION", [this] { Back(); });
    CONTROLLER::GameStartsFromSave = false;
    InitializeOvers();
    const bool twoTeams = IsTwoTeamMode(mode);
    // The panel's active flag has to be set first: RefreshTeams and FitToScreen below both read it
    // to tell whether there is an opponent.
    oppTeam_->SetActive(twoTeams);
    versus_->SetActive(twoTeams);
    RestoreRememberedTeams(mode, AutoSave::tournamentType);

    card_->Find<platform::Text>("Heading")->SetText(LocalisedText(textid::SelectTeam));
    myTeam_->Find<platform::Text>("Caption")->SetText(twoTeams ? LocalisedText(textid::YourTeamCaption) : "");
    oppTeam_->Find<platform::Text>("Caption")->SetText(LocalisedText(textid::OpponentCaption));
    versus_->SetText(LocalisedText(textid::Versus));
    difficulty_->Find<platform::Text>("Caption")->SetText(LocalisedText(textid::Difficulty));
    difficulty_->Find<platform::Text>("Easy/Label")->SetText(LocalisedText(textid::Easy));
    difficulty_->Find<platform::Text>("Medium/Label")->SetText(LocalisedText(textid::Medium));
    difficulty_->Find<platform::Text>("Hard/Label")->SetText(LocalisedText(textid::Hard));
    SetFittedLabel(*card_->Find<platform::Text>("Back/Label"), LocalisedText(textid::Back), 40);
    SetFittedLabel(*card_->Find<platform::Text>("Overs/Label"), LocalisedText(textid::SelectOvers), 40);
    SetFittedLabel(*card_->Find<platform::Text>("Continue/Label"), LocalisedText(textid::Continue), 40);
    // The overs are reselected only in the modes that chose them on the overs page.
    card_->Find("Overs")->SetActive(!EntryFeesAndRewards::OversChoicesFor(mode).empty());

    RefreshTeams();
    // Every visit starts at Medium; the stored key keeps its value until a button is pressed.
    CONTROLLER::difficultyMode = "medium";
    RefreshDifficulty();
    FitToScreen();
    page_->SetActive(true);
}

void TeamSelectionTWO::hideMe() {
    if (page_) page_->SetActive(false);
}

void TeamSelectionTWO::RefreshTeams() {
    ShowTeam(*myTeam_, CONTROLLER::myTeamIndex);
    if (oppTeam_->ActiveSelf()) ShowTeam(*oppTeam_, CONTROLLER::opponentTeamIndex);
}

void TeamSelectionTWO::RefreshDifficulty() {
    const std::string& mode = CONTROLLER::difficultyMode;
    const char* names[] = {"Easy", "Medium", "Hard"};
    const char* values[] = {"easy", "medium", "hard"};
    for (int i = 0; i < 3; ++i) {
        auto* button = difficulty_->Find<platform::Button>(names[i]);
        button->SetColor(mode == values[i] ? kGold : Color::Bytes(120, 130, 120));
    }
}

// Each side's arrows pass the other side's index to CycleTeam, so in a two-team mode they step
// over the team opposite. When no other team qualifies the index stays as it is, though the click
// still sounds.
void TeamSelectionTWO::myTeamSelectionLeftButton() {
    const int mode = CONTROLLER::PlayModeSelected;
    CONTROLLER::myTeamIndex = CycleTeam(CONTROLLER::myTeamIndex, -1, mode, CONTROLLER::opponentTeamIndex);
    platform::Audio().PlayClip("UI/Click");
    RefreshTeams();
}

void TeamSelectionTWO::myTeamSelectionRightButton() {
    const int mode = CONTROLLER::PlayModeSelected;
    CONTROLLER::myTeamIndex = CycleTeam(CONTROLLER::myTeamIndex, 1, mode, CONTROLLER::opponentTeamIndex);
    platform::Audio().PlayClip("UI/Click");
    RefreshTeams();
}

void TeamSelectionTWO::oppTeamSelectionLeftArrow() {
    const int mode = CONTROLLER::PlayModeSelected;
    CONTROLLER::opponentTeamIndex =
        CycleTeam(CONTROLLER::opponentTeamIndex, -1, mode, CONTROLLER::myTeamIndex);
    platform::Audio().PlayClip("UI/Click");
    RefreshTeams();
}

void TeamSelectionTWO::oppTeamSelectionRightArrow() {
    const int mode = CONTROLLER::PlayModeSelected;
    CONTROLLER::opponentTeamIndex =
        CycleTeam(CONTROLLER::opponentTeamIndex, 1, mode, CONTROLLER::myTeamIndex);
    platform::Audio().PlayClip("UI/Click");
    RefreshTeams();
}

// The running value and the highlight change before the key is looked at, so a press also counts
// in modes without a key, until showMe sets "medium" again. The text must be one that
// StoredDifficulty accepts, or it would be read back as "medium".
void TeamSelectionTWO::SetDifficulty(const char* difficulty) {
    platform::Audio().PlayClip("UI/Click");
    CONTROLLER::difficultyMode = difficulty;
    RefreshDifficulty();
    const std::string key = DifficultyKey(CONTROLLER::PlayModeSelected, AutoSave::tournamentType);
    if (key.empty()) return;
    ProtectedPrefs().SetString(key, difficulty);
    CommitProfile();
}

void TeamSelectionTWO::EasyButtonOnClicked() {
    SetDifficulty("easy");
}

void TeamSelectionTWO::MediumButtonOnClicked() {
    SetDifficulty("medium");
}

void TeamSelectionTWO::HardButtonOnClicked() {
    SetDifficulty("hard");
}

void TeamSelectionTWO::Continue() {
    platform::Audio().PlayClip("UI/Click");
    PaidContinue();
}

void TeamSelectionTWO::PaidContinue() {
    const int mode = CONTROLLER::PlayModeSelected;
    // 0 means the mode is not recorded, and the value already under the key stays as it is.
    const int lastPlayed = mode == PlayMode::kQuickMatch      ? 1
                           : mode == PlayMode::kT20Tournament ? 2
                           : mode == PlayMode::kWorldCup      ? 3
                                                              : 0;
    if (lastPlayed != 0) PlainPrefs().SetInt("userLastPlayed", lastPlayed);
    CONTROLLER::oversSelectedIndex = PaymentProcess::StoredOversChoice(mode, AutoSave::tournamentType);
    setTeams();
    if (mode == PlayMode::kQuickMatch || mode == PlayMode::kTestMatch) {
        // setTeams has already run, so the teams are saved even when the squad page cannot open
        // and the player stays here.
        if (!OpenSquadPage()) return;
        hideMe();
        return;
    }
    // The tournament and level pages are still to come: the mode page says so.
    platform::LogInfo(kTag, "mode ", mode, " continues to a page the menu does not have yet");
    hideMe();
    if (auto* modes = GameModeTWO::instance()) {
        modes->showMe();
        modes->ShowToast(MenuText(textid::ComingSoon, "COMING SOON"));
    }
}

void TeamSelectionTWO::ReselectOver() {
    platform::Audio().PlayClip("UI/Click");
    if (auto* reselect = ReselectOvers::instance()) reselect->ShowMe();
}

void TeamSelectionTWO::Back() {
    platform::Audio().PlayClip("UI/Click");
    // Teams browsed with the arrows are kept even when the player goes back. The key depends on
    // PlayModeSelected, so this has to run while that still names the mode being left.
    setTeams();
    hideMe();
    const int mode = CONTROLLER::PlayModeSelected;
    // This test relies on the numeric order of the play modes. Modes outside the range, and a menu
    // without the overs page, go back to the mode page instead.
    if (mode >= PlayMode::kQuickMatch && mode <= PlayMode::kWorldCup) {
        if (auto* overs = EntryFeesAndRewards::instance()) {
            overs->ShowMe();
            return;
        }
    }
    if (auto* modes = GameModeTWO::instance()) modes->showMe();
}

void TeamSelectionTWO::ChooseOtherLeague(int index) {
    // The new table may differ in length or order, so the teams are restored and range-checked
    // against it before RefreshTeams draws them.
    XMLReader::LoadTeams(index == 0 ? 1 : 0, CONTROLLER::PlayModeSelected);
    RestoreRememberedTeams(CONTROLLER::PlayModeSelected, AutoSave::tournamentType);
    RefreshTeams();
}

} // namespace cricket::menu
