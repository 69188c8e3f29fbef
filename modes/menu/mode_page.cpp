/*
 * Runs the menu's mode page: it draws one tile per play mode, prepares the shared CONTROLLER,
 * MenuState and AutoSave fields for the chosen mode, and hands over to the next page. Build makes
 * the widgets once. Start then calls DirectLink, which turns the pending screen name into a route
 * and shows the matching page. A tap goes through OnTile to a mode entry, which calls SetUpMode
 * before it looks for a saved match, because the save slot follows the selected mode. The back key
 * has one current action, so code here that opens or closes a panel also has to set or clear it.
 */
#include "modes/menu/mode_page.h"

#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "core/save/auto_save.h"
#include "core/save/save_document.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "modes/menu/entry_fees_and_rewards.h"
#include "modes/menu/incomplete_match.h"
#include "modes/menu/menu_navigation.h"
#include "modes/menu/menu_pages.h"
#include "modes/menu/squad_page.h"
#include "modes/menu/team_selection.h"
#include "modes/xml/xml_reader.h"
#include "platform/audio.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "progression/load_player_prefs.h"
#include "progression/payment_process.h"
#include "progression/profile_keys.h"
#include "progression/profile_store.h"
#include "ui/back_key.h"
#include "ui/loading_panel.h"
#include "ui/panels.h"
#include "ui/style.h"

#include <algorithm>
#include <utility>

namespace cricket::menu {

using namespace ui;
namespace {

using platform::Color;
using platform::Vec2;

constexpr const char* kTag = "menu";
// Shown on the tiles of modes whose pages are still to come, and in the toast when one is tapped; the
// player's language where the table has it.
std::string ComingSoon() {
    return MenuText(textid::ComingSoon, "COMING SOON");
}
constexpr float kToastSeconds = 2.0f;
// Full size of a mode tile; FitToScreen derives the column count and the card from it and only
// ever scales it down.
const Vec2 kTileSize(250, 150);
// The national leagues' tiles and their countries' names.
constexpr const char* kLeagueTiles[] = {"NPLIndia", "NPLPak", "NPLAus"};
constexpr const char* kLeagueNames[] = {"INDIA", "PAKISTAN", "AUSTRALIA"};
constexpr float kTileGap = 20.0f;

// Test-match fields that every entry to the mode starts from.
void ResetTestMatchFields() {
    CONTROLLER::TMcurrentInnings = 0;
    CONTROLLER::currentSession = 0;
    CONTROLLER::ballsBowledPerDay = 0;
    CONTROLLER::followOnTarget = 1;
    CONTROLLER::currentDay = 1;
    CONTROLLER::isSkipBallsForSession = false;
    CONTROLLER::isFollowOn = false;
    CONTROLLER::TestSeriesData.clear();
    CONTROLLER::StoredTestSeriesResult.clear();
    CONTROLLER::TestTeamWonIndexStr.clear();
    CONTROLLER::CurrentTestMatch = 0;
    CONTROLLER::TotalTestMatches = 1;
    CONTROLLER::MyTestWinCount = 0;
    CONTROLLER::OppTestWinCount = 0;
}

} // namespace

// Reads the slot of CONTROLLER::PlayModeSelected, so the mode must be set before the call. This is
// more than a query: a document that cannot be used is deleted from the store on the way, and the
// answer is then false.
bool HasSavedMatch() {
    const std::string document = AutoSave::ReadFile(ProtectedPrefs());
    if (document.empty()) return false;
    // A document that is not even well formed (cut short, overwritten) can never resume: offering it would
    // only fail in the ground. It is dropped, and the mode starts afresh.
    save::Node root;
    std::string error;
    // Being well formed is not enough, since the root must also be SavedDetail. A document with
    // another root leaves `error` empty, which is why the warning has its own words for that case.
    if (save::ParseDocument(document, root, error) && root.name == "SavedDetail") return true;
    platform::LogWarning(kTag, "the saved match of mode ", CONTROLLER::PlayModeSelected, " is damaged (",
                         error.empty() ? "not a saved match" : error, "); it is discarded");
    AutoSave::DeleteFile(ProtectedPrefs());
    // The deletion is committed at once rather than left for a later save of the profile.
    CommitProfile();
    return false;
}

// The order here is the order on the page, row by row. The table is a function static that never
// changes after its first use, which the click handlers in Build rely on: they keep references to
// its entries. Each name is also the widget name by which FitToScreen and RefreshTexts find the
// tile again.
const std::vector<GameModeTWO::ModeTile>& GameModeTWO::Tiles() {
    static const std::vector<ModeTile> tiles = {
        {"QuickPlay", textid::QuickMatch, PlayMode::kQuickMatch, true},
        {"T20", textid::T20Tournament, PlayMode::kT20Tournament, false},
        {"Leagues", textid::NationalLeague, PlayMode::kNationalLeague, false},
        {"WorldCup", textid::WorldCup, PlayMode::kWorldCup, false},
        {"SuperOver", textid::SuperOver, PlayMode::kSuperOver, false},
        {"SuperChase", textid::SuperChase, PlayMode::kSuperChase, false},
        {"TestMatch", textid::TestMatch, PlayMode::kTestMatch, false},
    };
    return tiles;
}

// An empty name means that nobody asked for a page, so the title page stays in front. An unknown
// name is logged and treated like "landingPage", so a request always ends on a page that exists.
GameModeTWO::Route GameModeTWO::RouteFor(std::string_view screen) {
    if (screen.empty()) return Route::TitlePage;
    if (screen == "landingPage") return Route::ModePage;
    if (screen == "quickPlay") return Route::QuickPlay;
    if (screen == "TossPage") return Route::TossPage;
    platform::LogInfo(kTag, "the menu has no page '", screen, "' yet; opening the mode page");
    return Route::ModePage;
}

// Sets the shared fields first and reads the team file last. If the read fails the result is
// false, but the mode, match type and team type have already changed. The league code is used for
// the national league alone; the other modes leave AutoSave::tournamentType as it was.
bool GameModeTWO::SetUpMode(int playMode, std::string_view league) {
    CONTROLLER::PlayModeSelected = playMode;
    CONTROLLER::matchType = playMode == PlayMode::kTestMatch ? "test" : "oneday";
    if (playMode == PlayMode::kNationalLeague) AutoSave::tournamentType = std::string(league);
    switch (playMode) {
    case PlayMode::kNationalLeague:
        // "AUS" keeps the team type of the previous mode, and so do the quick match and the T20
        // tournament through the default case.
        if (league != "AUS") MenuState::teamType = "County";
        break;
    case PlayMode::kWorldCup:
        MenuState::teamType = "National";
        break;
    case PlayMode::kSuperOver:
    case PlayMode::kSuperChase:
        MenuState::teamType = "County";
        break;
    case PlayMode::kTestMatch:
        MenuState::teamType = "TestMatch";
        break;
    default:
        break;
    }
    // Called after PlayModeSelected is set, so the match lengths are filled in with the new mode
    // already in place.
    InitializeOvers();
    if (playMode == PlayMode::kNationalLeague) {
        // Any code other than "NPL" and "PAK", the empty default included, selects the Australian
        // file.
        const std::string_view file = league == "NPL"   ? XMLReader::NplIndia
                                      : league == "PAK" ? XMLReader::NplPak
                                                        : XMLReader::NplAus;
        return XMLReader::GetNPLIndiaTeams(file, playMode, league);
    }
    return XMLReader::GetWorldCupTeams(XMLReader::WorldCupSeries, playMode);
}

// ---- Page

void GameModeTWO::Build(platform::Widget& menuRoot) {
    page_ = AddPage(menuRoot, "Modes");
    card_ = AddCard(*page_, Vec2(1160, 600));
    AddHeading(*card_, LocalisedText(textid::ChooseAMode));
    tickets_ = AddText(*card_, "Tickets", "", 26, Vec2(0.5f, 0.0f), Vec2(0, 84), Vec2(400, 36), kGold);
    tiles_ = card_->AddChild<platform::Widget>("Tiles");
    tiles_->Stretch();
    for (const ModeTile& tile : Tiles()) {
        // The handler keeps a reference to the tile, not a copy. That works because Tiles()
        // returns the same static table for the whole run.
        auto* button = AddTileButton(*tiles_, tile.name, kTileSize, LocalisedText(tile.textId),
                                     tile.playable ? "" : ComingSoon(), [this, &tile] { OnTile(tile); });
        if (!tile.playable) {
            // Dimmed, but still tappable: a tap explains why nothing opens.
            button->SetColor(Color::Bytes(150, 140, 110));
        }
    }
    // A child of the page rather than the card, so its path stays "MainMenu/Modes/Back"; FitToScreen puts it
    // at the card's foot.
    back_ = AddButton(*page_, "Back", LocalisedText(textid::Back), Vec2(0.5f, 0.5f), Vec2(0, 0),
                      [this] { hideMe(); });
    back_->SetSize(Vec2(260, 80));

    leagues_ = AddPage(*page_, "plmodes");
    leaguesCard_ = AddCard(*leagues_, Vec2(900, 420));
    AddHeading(*leaguesCard_, LocalisedText(textid::NationalLeague));
    for (int i = 0; i < 3; ++i) {
        auto* button = AddTileButton(*leaguesCard_, kLeagueTiles[i], Vec2(250, 130), kLeagueNames[i],
                                     ComingSoon(), [this] { ShowComing(); });
        // The centres lie at -270, 0 and 270, which leaves 20 between tiles 250 wide.
        button->SetPosition(Vec2(static_cast<float>(i - 1) * 270.0f, -10.0f));
        button->SetColor(Color::Bytes(150, 140, 110));
    }
    AddButton(*leaguesCard_, "Back", LocalisedText(textid::Back), Vec2(0.5f, 1.0f), Vec2(0, -20), [this] {
        ClosePremierLeagueModes();
    })->SetSize(Vec2(260, 80));

    toast_ = AddDecor(*page_, "Toast", "UI/ButtonPill", Color{0.05f, 0.08f, 0.06f, 0.92f});
    toast_->Place(Vec2(0.5f, 1.0f), Vec2(0, -8), Vec2(520, 58));
    AddText(*toast_, "Text", "", 28, Vec2(0.5f, 0.5f), Vec2(0, -2), Vec2(500, 60), kCream);
    toast_->SetActive(false);
    // Has to come last, because it places the tiles, the Back button and the leagues card, all of
    // which must exist by then.
    FitToScreen();
}

void GameModeTWO::Start() {
    DirectLink();
}

// The canvas is checked on each frame while the page is up, so a turned phone is noticed. A change
// that happens while the page is hidden is picked up once it is shown again.
void GameModeTWO::Update() {
    if (page_ && page_->ActiveSelf()) FitToScreen();
}

// Landscape: four tiles a row; a phone held upright: two a row, with the card grown to hold them.
void GameModeTWO::FitToScreen() {
    const Vec2 canvas = CanvasSize();
    // Nothing is laid out again until the canvas size changes, which keeps the call from Update
    // cheap. The stored size starts at 0 by 0, so the first real canvas always gets a layout.
    if (canvas == fittedCanvas_) return;
    fittedCanvas_ = canvas;
    // Four columns need 4 * 250 + 3 * 20 + 80 = 1140 units of width; a narrower canvas gets two.
    const int columns = canvas.x >= 4 * kTileSize.x + 3 * kTileGap + 80 ? 4 : 2;
    const int count = static_cast<int>(Tiles().size());
    // Division rounded up: seven tiles give (7 + 3) / 4 = 2 rows in four columns and (7 + 1) / 2 =
    // 4 rows in two.
    const int rows = (count + columns - 1) / columns;
    const float gridHeight = static_cast<float>(rows) * kTileSize.y + static_cast<float>(rows - 1) * kTileGap;
    const float cardWidth = static_cast<float>(columns) * (kTileSize.x + kTileGap) + 60.0f;
    // The extra 260 leaves room for the heading, the tickets and the Back button. Two rows are 320
    // high and ask for a card of 580; four rows are 660 high and ask for 920.
    const float cardHeight = gridHeight + 260.0f;
    FitCard(*card_, Vec2(cardWidth, cardHeight));
    // Scale the tiles down when the card had to shrink below the grid.
    const float scale = std::min(1.0f, (card_->layout.sizeDelta.y - 260.0f) / gridHeight);
    // Tiles never go below half size, 125 by 75, even if the card is then too low to hold the
    // whole grid.
    const Vec2 tile = kTileSize * std::max(scale, 0.5f);
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // A short last row is centred by its own count. With four columns the first row has column
        // values -1.5 to 1.5, while the three tiles of the second have -1, 0 and 1.
        const int inRow = std::min(columns, count - row * columns);
        const float column = static_cast<float>(i % columns) - static_cast<float>(inRow - 1) * 0.5f;
        auto* button = tiles_->Find(Tiles()[static_cast<size_t>(i)].name);
        button->SetSize(tile);
        const float top =
            -(static_cast<float>(rows) * tile.y + static_cast<float>(rows - 1) * kTileGap) * 0.5f;
        // Positive y points down. At full size with two rows `top` is -160, so the row centres are
        // -160 + 75 + 10 = -75 and, 170 further down, 95.
        button->SetPosition(
            Vec2(column * (tile.x + kTileGap),
                 top + static_cast<float>(row) * (tile.y + kTileGap) + tile.y * 0.5f + 10.0f));
    }
    // Uses the height the card really got from FitCard, so the button follows the foot of a
    // shrunken card.
    back_->SetPosition(Vec2(0, card_->layout.sizeDelta.y * 0.5f - 64.0f));
    FitCard(*leaguesCard_, Vec2(900, canvas.x < 900 ? 620.0f : 420.0f));
    // On a canvas narrower than 900 the three leagues are stacked at -160, -10 and 140, which
    // leaves 20 between tiles 130 high; the card is made taller for that.
    for (int i = 0; i < 3; ++i) {
        auto* button = leaguesCard_->Find(kLeagueTiles[i]);
        if (canvas.x < 900)
            button->SetPosition(Vec2(0, static_cast<float>(i - 1) * 150.0f - 10.0f));
        else
            button->SetPosition(Vec2(static_cast<float>(i - 1) * 270.0f, -10.0f));
    }
}

// Reads the words again each time the page opens, so a language chosen after Build takes effect,
// and the ticket count is brought up to date with them. Long captions go through SetFittedLabel
// because a translation may be wider than the English text.
void GameModeTWO::RefreshTexts() {
    if (auto* heading = card_->Find<platform::Text>("Heading"))
        heading->SetText(LocalisedText(textid::ChooseAMode));
    for (const ModeTile& tile : Tiles())
        if (auto* label = tiles_->Find<platform::Text>(std::string(tile.name) + "/Label"))
            SetFittedLabel(*label, LocalisedText(tile.textId), 30);
    // The tiles of the modes still to come, and the national leagues' tiles, say so in the chosen language.
    for (const ModeTile& tile : Tiles())
        if (auto* detail = tiles_->Find<platform::Text>(std::string(tile.name) + "/Detail"))
            detail->SetText(tile.playable ? std::string() : ComingSoon());
    if (auto* label = back_->Find<platform::Text>("Label")) label->SetText(LocalisedText(textid::Back));
    for (int i = 0; i < 3; ++i)
        if (auto* label = leaguesCard_->Find<platform::Text>(std::string(kLeagueTiles[i]) + "/Label"))
            SetFittedLabel(*label, LocalisedName(kLeagueNames[i]), 30);
    for (const char* league : kLeagueTiles)
        if (auto* detail = leaguesCard_->Find<platform::Text>(std::string(league) + "/Detail"))
            detail->SetText(ComingSoon());
    tickets_->SetText(std::to_string(CONTROLLER::tickets) + " " + LocalisedText(533));
}

void GameModeTWO::showMe() {
    if (!page_) return;
    RefreshTexts();
    page_->SetActive(true);
    // The page always opens on its tiles, even if the leagues panel was up when it was last
    // hidden.
    leagues_->SetActive(false);
    MenuState::CurrentMenu = "landingpage";
    OpenPage("landingPage", "", [this] { hideMe(); });
}

// Plays the click itself, so the Back button and the back key sound alike. It also clears the back
// action, so call it before opening the next page, not after, or that page's own action would be
// lost.
void GameModeTWO::hideMe() {
    if (!page_) return;
    page_->SetActive(false);
    platform::Audio().PlayClip("UI/Click");
    // The title page is under the mode page; the back key has nothing more to close there.
    ClearBackAction();
}

void GameModeTWO::OnTile(const ModeTile& tile) {
    platform::Audio().PlayClip("UI/Click");
    // Tested before `playable`, because this tile opens its sub-menu although it is marked as not
    // playable.
    if (tile.playMode == PlayMode::kNationalLeague) {
        OpenPremierLeagueModes();
        return;
    }
    if (!tile.playable) {
        ShowComing();
        return;
    }
    switch (tile.playMode) {
    case PlayMode::kQuickMatch:
        getExhibitionState();
        break;
    case PlayMode::kT20Tournament:
        getTournamentState();
        break;
    case PlayMode::kWorldCup:
        getWorldCupState();
        break;
    case PlayMode::kSuperOver:
        getSuperOverState("bat");
        break;
    case PlayMode::kSuperChase:
        getSuperChaseState();
        break;
    case PlayMode::kTestMatch:
        GetTestMatchState();
        break;
    default:
        break;
    }
}

void GameModeTWO::ShowComing() {
    ShowToast(ComingSoon());
}

void GameModeTWO::ShowToast(std::string text) {
    if (!toast_) return;
    if (auto* label = toast_->Find<platform::Text>("Text")) label->SetText(std::move(text));
    toast_->SetActive(true);
    toast_->SetAsLastSibling();
    // Each toast starts its own timer with a new serial. If a second toast comes 1.5 seconds after
    // the first, the first timer wakes at 2.0, finds serial 2 instead of 1 and does nothing; the
    // second hides the toast at 3.5.
    StartRoutine(HideToastLater(++toastSerial_));
}

platform::Routine GameModeTWO::HideToastLater(int serial) {
    co_await platform::WaitRealSeconds(kToastSeconds);
    // A later toast restarted the clock.
    if (serial == toastSerial_ && toast_) toast_->SetActive(false);
}

// ---- Mode entries

void GameModeTWO::getExhibitionState() {
    // Must precede HasSavedMatch, which looks in the slot of the selected mode.
    SetUpMode(PlayMode::kQuickMatch);
    if (HasSavedMatch()) {
        // The prompt opens over the mode page, which stays active beneath it. Without a prompt
        // component the entry goes on as a new match.
        if (auto* prompt = IncompleteMatch::instance()) {
            prompt->showMe();
            return;
        }
    }
    MenuState::menuTitle = "TEAM SELECTION";
    hideMe();
    if (auto* overs = EntryFeesAndRewards::instance()) overs->ShowMe();
}

void GameModeTWO::getTournamentState() {
    SetUpMode(PlayMode::kT20Tournament);
    MenuState::TournamentStage = 0;
    ShowComing();
}

void GameModeTWO::getNplState() {
    SetUpMode(PlayMode::kNationalLeague, "NPL");
    ShowComing();
}

void GameModeTWO::getPakState() {
    SetUpMode(PlayMode::kNationalLeague, "PAK");
    ShowComing();
}

void GameModeTWO::getAusState() {
    SetUpMode(PlayMode::kNationalLeague, "AUS");
    ShowComing();
}

void GameModeTWO::getWorldCupState() {
    SetUpMode(PlayMode::kWorldCup);
    ShowComing();
}

void GameModeTWO::getSuperOverState(std::string mode) {
    // Any value other than "bowl" counts as "bat", so the field holds one of these two words.
    CONTROLLER::SuperOverMode = mode == "bowl" ? "bowl" : "bat";
    SetUpMode(PlayMode::kSuperOver);
    ShowComing();
}

void GameModeTWO::getSuperChaseState() {
    SetUpMode(PlayMode::kSuperChase);
    ShowComing();
}

void GameModeTWO::GetTestMatchState() {
    // A pending reset request throws away the saved Test match before anyone is offered it. The
    // mode is selected by hand here because SetUpMode has not run yet and DeleteFile works on the
    // slot of the selected mode. Removing the key makes the request count once.
    if (PlainPrefs().HasKey(prefkey::TestMatchReset)) {
        CONTROLLER::PlayModeSelected = PlayMode::kTestMatch;
        AutoSave::DeleteFile(ProtectedPrefs());
        PlainPrefs().DeleteKey(prefkey::TestMatchReset);
        CommitProfile();
    }
    ResetTestMatchFields();
    SetUpMode(PlayMode::kTestMatch);
    if (HasSavedMatch()) {
        if (auto* prompt = IncompleteMatch::instance()) {
            prompt->showMe();
            return;
        }
    }
    // Reached only when no match is being resumed, so a flag left over from an earlier resume
    // cannot mark this new match as a saved one.
    CONTROLLER::GameStartsFromSave = false;
    hideMe();
    if (auto* overs = EntryFeesAndRewards::instance()) overs->ShowMe();
}

void GameModeTWO::OpenPremierLeagueModes() {
    leagues_->SetActive(true);
    OpenPage("plmodes", "", [this] { ClosePremierLeagueModes(); });
}

// Gives the back key to the mode page again; otherwise it would go on closing a panel that is
// already hidden.
void GameModeTWO::ClosePremierLeagueModes() {
    leagues_->SetActive(false);
    OpenPage("landingPage", "", [this] { hideMe(); });
}

// The one-day modes share the mode page itself, so their group needs no panel of its own.
void GameModeTWO::OpenWorldCupModes() {
    showMe();
    MenuState::pageName = "WCModes";
}

void GameModeTWO::CloseWorldCupModes() {
    showMe();
}

void GameModeTWO::ResumeSuperOverSavedGame() {
    CONTROLLER::GameStartsFromSave = true;
    CONTROLLER::SceneIsLoading = true;
    // Switched off directly instead of through hideMe, which would also play the click.
    if (page_) page_->SetActive(false);
    MenuState::CurrentMenu.clear();
    ClearBackAction();
    PanelTransition1("Ground");
}

void GameModeTWO::DirectLink() {
    // Takes the name and empties it in one step, so the next opening of the menu shows the title
    // page unless a new name is set.
    const std::string screen = std::exchange(MenuState::screenToDisplay, std::string());
    switch (RouteFor(screen)) {
    case Route::TitlePage:
        break;
    case Route::ModePage:
        showMe();
        break;
    case Route::QuickPlay:
        // The mode page goes up first so that it is there behind the resume prompt. If there is no
        // saved match, getExhibitionState hides it again.
        showMe();
        getExhibitionState();
        break;
    case Route::TossPage:
        // Restores normal game speed before the toss page opens. If that page cannot be opened,
        // the mode page is shown so the player is not left without one.
        platform::Time().timeScale = 1.0f;
        if (!TeamSelectionTWO::OpenTossPage()) showMe();
        break;
    }
}

} // namespace cricket::menu
