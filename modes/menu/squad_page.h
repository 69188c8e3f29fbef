#pragma once

#include "core/controller/controller.h"
#include "platform/singleton.h"

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {
class Widget;
class Image;
class Text;
class Button;
} // namespace platform

namespace cricket {
struct PlayerInfo;
struct TeamInfo;
} // namespace cricket

// The squad page: both squads of the match (only the user's in the level modes), the checks of captains,
// keepers and bowlers before the toss, the player editor behind each row, and the hand-over to the toss.
namespace cricket::menu {

// The set-up fields of the squad page and the player editor that the match and the result screens read.
struct SquadSetup {
    SquadSetup() = delete;

    // Both teams are of the top eight (their ranks read below 9).
    static inline bool& GoodMatch = CONTROLLER::GoodMatch;
    // The team (index into CONTROLLER::TeamList) and the player (slot) the editor works on.
    static inline int& EditTeamIndex = CONTROLLER::EditTeamIndex;
    static inline int& EditPlayerIndex = CONTROLLER::EditPlayerIndex;
    // A player was edited since the team list was loaded.
    static inline bool& TeamEdited = CONTROLLER::TeamEdited;
    // A national league or World Cup match of the play-off stage: entered without a fee. The play-off pages
    // set it.
    static inline bool& PlayOffStage = CONTROLLER::PlayOffStage;

    static void Reset();
};

// Slots of a squad shown on the page (the playing eleven).
inline constexpr int kSquadSlots = 11;

// ---- The rules of the page, apart from its widgets.

// Whether the mode plays against a chosen opponent whose squad is shown and checked (modes 0 to 3 and 7).
bool ShowsOpponentSquad(int playMode);

enum class SquadRole { Keeper, Bowler, AllRounder, Batsman };
// The icon of a row: keeper; else bowler (slot 7 on) or all-rounder (before slot 7) for a player with a
// bowling rank; else batsman.
SquadRole RoleOf(const PlayerInfo& player, int slot);
// Short text of the role for the row ("WK", "BOWL", "AR", "BAT").
std::string_view RoleLabel(SquadRole role);
// The text number of the role's tag in the player's language.
int RoleTextNumber(SquadRole role);
// The row's name: upper case (Latin letters; other scripts have no case), " (C)" after the captain's.
std::string ShownName(const PlayerInfo& player);

// Checks the squads in the page's order and returns the first failure (1 to 10), or 0 when both are valid.
// `opponent` is null in the modes that check only the user's team. On success each checked side's
// CaptainIndex and KeeperIndex are set to its single captain and keeper and its bowlers (a non-empty
// bowling rank, in slot order) are numbered 1, 2, 3 ... in bowlingOrder; a failed check changes nothing.
int ValidateSquads(TeamInfo& user, TeamInfo* opponent);
// The localised text number of a failure id (1 to 10); -1 for any other id.
int SquadErrorText(int id);

// The back key of the squad and toss pages: a quick match returns to its team selection, the other modes
// open the leave warning.
void LeaveSetUp();

// Lays `widgets` out as one centred row at their present heights: each takes at most `maxWidth`, and the row
// at most `available` with `gap` between neighbours (a child "Label" follows its button's width).
void FitRowToWidth(std::initializer_list<platform::Widget*> widgets, float maxWidth, float available,
                   float gap);
// The width of the canvas `widget` is drawn on, in reference units (1280 outside a running UI).
float CanvasWidthOf(const platform::Widget& widget);

// Sets the "Label" text of a button (nothing for a null widget).
void SetCaption(platform::Widget* widget, const std::string& text);

// The localised text `index`, or `fallback` when no texts are loaded (tools, tests without a start-up).
std::string MenuText(int index, std::string_view fallback = {});

class SquadPageTWO : public platform::Singleton<SquadPageTWO> {
public:
    // Seconds the loading panel shows before the toss opens.
    static constexpr float kLoadingSeconds = 5.0f;

    // Builds the page (hidden) under the menu's root widget.
    void Build(platform::Widget& menuRoot);
    void Update() override;

    // Opens the page on the current set-up (CONTROLLER::myTeamIndex and opponentTeamIndex). `teamIndex` names
    // the side the player comes back to from the editor; the page always shows every side of the mode.
    void ShowMe();
    void showMe(int teamIndex);
    void HideMe();

    // Fills the rows from the records; long names are cut in the records themselves.
    void SetSquadPage();
    // The continue button: checks the squads, then OnClickContinueButton or the error popup.
    void ValidateTeam();
    void ShowError(int id);
    void OnClickContinueButton();
    void Continue();
    void ConfigureGameBeforeToss();
    void SetTeamIndex();
    void GoNextPage();
    // Slots 0 to 10 edit the user's team, 11 to 21 the opponent's.
    void editTeam(int index);
    void Back();

    platform::Widget* page() const { return page_; }

private:
    struct Column {
        platform::Widget* panel = nullptr;
        platform::Text* name = nullptr;
        std::array<platform::Button*, kSquadSlots> rows{};
    };
    Column BuildColumn(platform::Widget& parent, std::string name, int firstSlot);
    void FillColumn(Column& column, int teamIndex);
    void Layout();
    void CloseError();
    platform::Routine WaitThenGoNextPage();

    platform::Widget* page_ = nullptr;
    platform::Widget* card_ = nullptr;
    platform::Text* title_ = nullptr;
    Column mine_, theirs_;
    platform::Button* back_ = nullptr;
    platform::Button* continue_ = nullptr;
    platform::Widget* error_ = nullptr;
    platform::Text* errorText_ = nullptr;
    platform::Widget* loading_ = nullptr;
    bool waiting_ = false;
};

} // namespace cricket::menu
