#pragma once

#include <string_view>

// What the result screens hand to the tournament records and read back from them: the stage of the match
// just played, the table updates, and the popup shown when a tournament is lost. The tournament modes fill
// this in; until they do, NoTournamentRecords records nothing and every match is a first-stage match.
namespace cricket {

class TournamentRecords {
public:
    virtual ~TournamentRecords() = default;

    // T20 knock-out stage (0 opening round ... 3 final).
    virtual int TournamentStage() const { return 0; }
    // National league: stage, the league or play-off match number, and the user's match number.
    virtual int NPLIndiaTournamentStage() const { return 0; }
    virtual int NPLIndiaLeagueMatchIndex() const { return 0; }
    virtual int NPLIndiaMyCurrentMatchIndex() const { return 0; }
    // World Cup: stage and the user's match number.
    virtual int WCTournamentStage() const { return 0; }
    virtual int WCMyCurrentMatchIndex() const { return 0; }

    // The knock-out's update: `winner` (a team index) goes through; `tie` marks level scores.
    virtual void UpdateT20TournamentData(int /*winner*/, bool /*tie*/) {}
    virtual void UpdateNPLIndiaTournamentData(std::string_view /*result*/, int /*teamWon*/) {}
    virtual void UpdateWorldCupTournamentData(std::string_view /*result*/, int /*teamWon*/) {}
    // Modes 2 and 3 go back to their first stage once the menu page is chosen.
    virtual void ResetStage(int /*mode*/) {}

    // The tournament-failed popup is armed (the quit to the menu shows it instead of loading the menu).
    virtual bool FailurePopupPending() const { return false; }
    virtual void ArmFailurePopup(int /*mode*/) {}
};

class NoTournamentRecords final : public TournamentRecords {};

} // namespace cricket
