#pragma once

#include "platform/math.h"
#include "platform/singleton.h"

#include <string>
#include <string_view>

namespace platform {
class Widget;
class Image;
class Text;
class Button;
} // namespace platform

// Team selection: the user's team (and in the two-team modes the opponent) chosen with arrows, and the
// difficulty. Continue hands the set-up to the squad page.
namespace cricket::menu {

class TeamSelectionTWO : public platform::Singleton<TeamSelectionTWO> {
public:
    // ---- Rules, on CONTROLLER::TeamList.
    // Quick match, Super Over, Super Chase and test match pick both teams; the tournaments only the user's.
    static bool IsTwoTeamMode(int playMode);
    // Teams the test match never offers (abbreviation, any case: "KEN", "NED", "SCO", "UAE").
    static bool IsSkippedInTestMatch(std::string_view abbreviation);
    // The team `step` (+1 right, -1 left) from `from`, wrapping at both ends, that is not `other` (-1 for
    // none) and, in the test match, not a skipped team. Takes at most as many steps as there are teams;
    // `from` when no other team qualifies.
    static int CycleTeam(int from, int step, int playMode, int other);

    // The profile keys of the remembered teams and of the difficulty; empty for modes without one.
    static std::string RememberedTeamsKey(int playMode, std::string_view league);
    static std::string DifficultyKey(int playMode, std::string_view league);
    // Reads the mode's remembered teams into CONTROLLER::myTeamIndex and opponentTeamIndex, range-checked:
    // a field that is missing keeps the current index, one that is not a number or not a team of the table
    // falls back to the defaults; the two-team modes never end with one team on both sides.
    static void RestoreRememberedTeams(int playMode, std::string_view league);
    // Stores the current choice under the mode's key.
    static void setTeams();
    // The index of the team whose rank is teamId + 1; -1 when none.
    static int getCorrectTeam(int teamId);
    // The difficulty the mode's key holds ("easy", "medium", "hard"); "medium" when missing or unknown.
    static std::string StoredDifficulty(int playMode, std::string_view league);

    // The hand-over to the squad page and to the toss page; false (with a log line) when the menu has none.
    static bool OpenSquadPage();
    static bool OpenTossPage();

    void Build(platform::Widget& menuRoot);
    void Update() override;

    void showMe();
    void hideMe();

    void myTeamSelectionLeftButton();
    void myTeamSelectionRightButton();
    void oppTeamSelectionLeftArrow();
    void oppTeamSelectionRightArrow();
    void EasyButtonOnClicked();
    void MediumButtonOnClicked();
    void HardButtonOnClicked();
    void Continue();
    void PaidContinue();
    void ReselectOver();
    void Back();
    void ChooseOtherLeague(int index);

    platform::Image* page() const { return page_; }

private:
    void SetDifficulty(const char* difficulty);
    void RefreshTeams();
    void RefreshDifficulty();
    void FitToScreen();

    platform::Image* page_ = nullptr;
    platform::Image* card_ = nullptr;
    platform::Widget* myTeam_ = nullptr;
    platform::Widget* oppTeam_ = nullptr;
    platform::Text* versus_ = nullptr;
    platform::Widget* difficulty_ = nullptr;
    platform::Vec2 fittedCanvas_{0, 0};
    bool fittedTwoTeams_ = false;
};

} // namespace cricket::menu
