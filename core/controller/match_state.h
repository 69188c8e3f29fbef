/*
 * Keeps the state of the running match in one set of static variables that code reaches by name,
 * with no object handed around. One macro list is expanded twice: once to declare the fields, and
 * once inside the reset to assign the defaults again. A caller resets first, then fills in the
 * teams, overs and team indexes, and only then begins the match; a reset after the set-up would
 * wipe it. As the process has a single copy, two matches cannot be held side by side, and a later
 * match starts from whatever the earlier one left unless a reset runs between them.
 */
#pragma once

#include "core/records/play_mode.h"
#include "core/records/team_info.h"
#include "platform/math.h"

#include <array>
#include <string>
#include <vector>

namespace platform {
// A forward declaration is enough here because GetRandomScoreForOppTeam only takes the generator
// by reference. It keeps platform/random.h out of each file that includes the match state. Code
// that creates a generator or calls its methods has to include that header itself, and so would
// this one if the body of GetRandomScoreForOppTeam were moved inline. The generator belongs to the
// caller, so the number drawn depends on the state of the object passed in, and nothing about it
// is kept among these fields.
class Random;
}

namespace cricket {

// The CONTROLLER fields of the match core: team table, play mode, overs, innings, scores, striker and bowler.
//
// Every field is listed once, with its default, in CRICKET_MATCH_STATE_FIELDS: the same list declares the
// fields and restores them, so a default can never differ between first use and a reset.
struct ControllerMatchState {
    using TeamTable = std::vector<TeamInfo>;
    using IntArray4 = std::array<int, 4>;
    using IntArray10 = std::array<int, 10>;
    using IntArray11 = std::array<int, 11>;
    using BallTexts = std::array<std::string, 6>;
    using IntList = std::vector<int>;
    using FloatList = std::vector<float>;
    using Vec3List = std::vector<platform::Vec3>;
    using Vec3 = platform::Vec3;

    // Panels are hidden by moving them beyond the reference canvas (1280 x 720).
    static constexpr float kHiddenX = 1280 + 500;
    // Works out at -1220, as kHiddenX works out at 1780: the canvas size plus a margin of 500
    // units on each axis, with y taken in the negative direction. HIDEPOS is built from the pair
    // as (1780, -1220, -10), while SHOWPOS is the origin. Both constants have to stand above the
    // expansion of the field list, because the initializer of a static member written inside the
    // class can only use members already declared. They are constexpr and outside the list, so a
    // reset leaves them alone but does rebuild HIDEPOS from them.
    static constexpr float kHiddenY = -720 - 500;

// X(type, name, default...)
#define CRICKET_MATCH_STATE_FIELDS(X)                                                                        \
    /* Mode and format */                                                                                    \
    X(int, PlayModeSelected, PlayMode::kQuickMatch)                                                          \
    X(std::string, gameMode, "")                                                                             \
    X(std::string, matchType, "oneday")                                                                      \
    X(std::string, tournamentStatus, "LEAGUE MATCH")                                                         \
    X(std::string, difficultyMode, "medium")                                                                 \
    /* Teams */                                                                                              \
    X(TeamTable, TeamList, TeamTable{})                                                                      \
    X(int, totalTeams, 16)                                                                                   \
    X(int, myTeamIndex, 4)                                                                                   \
    X(int, opponentTeamIndex, 1)                                                                             \
    X(int, meFirstBatting, 1)                                                                                \
    /* Overs, wickets and innings */                                                                         \
    X(IntArray10, Overs, IntArray10{})                                                                       \
    X(int, oversSelectedIndex, 0)                                                                            \
    X(int, totalOvers, 0)                                                                                    \
    X(int, totalWickets, 100)                                                                                \
    X(int, currentInnings, 0)                                                                                \
    X(int, BattingTeamIndex, 0)                                                                              \
    X(int, BowlingTeamIndex, 0)                                                                              \
    X(std::string, BattingTeamName, "")                                                                      \
    X(std::string, BowlingTeamName, "")                                                                      \
    X(IntArray4, BattingTeam, IntArray4{})                                                                   \
    X(IntArray4, BowlingTeam, IntArray4{})                                                                   \
    X(int, BatTeamIndex, 0)                                                                                  \
    X(int, BowlTeamIndex, 1)                                                                                 \
    /* Batsmen and bowler */                                                                                 \
    X(int, StrikerIndex, 0)                                                                                  \
    X(int, NonStrikerIndex, 1)                                                                               \
    X(std::string, StrikerHand, "")                                                                          \
    X(int, strikerPartnershipRuns, 0)                                                                        \
    X(int, strikerPartnershipBall, 0)                                                                        \
    X(int, NonstrikerPartnershipRuns, 0)                                                                     \
    X(int, NonstrikerPartnershipBall, 0)                                                                     \
    X(bool, canShowPartnerShip, true)                                                                        \
    X(int, CurrentBowlerIndex, 0)                                                                            \
    X(int, BowlerType, 0)                                                                                    \
    X(std::string, BowlerHand, "")                                                                           \
    X(std::string, BowlerSide, "")                                                                           \
    X(int, wickerKeeperIndex, 0)                                                                             \
    /* Field position to player id of the bowling side, filled by the fielding placement. */                 \
    X(IntArray11, FieldersArray, IntArray11{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})                               \
    X(int, wicketType, 0)                                                                                    \
    /* Targets, rates and the current over */                                                                \
    X(int, TargetToChase, 0)                                                                                 \
    X(float, RunRate, 0.0f)                                                                                  \
    X(float, ReqRunRate, 0.0f)                                                                               \
    X(int, RunsInAOver, 0)                                                                                   \
    X(int, WideInAOver, 0)                                                                                   \
    X(int, DotInAOver, 0)                                                                                    \
    X(bool, NewOver, false)                                                                                  \
    X(bool, InBetweenOvers, false)                                                                           \
    X(bool, NewInnings, true)                                                                                \
    X(bool, InningsCompleted, false)                                                                         \
    X(bool, MPInningsCompleted, false)                                                                       \
    X(bool, PowerPlay, true)                                                                                 \
    X(bool, SlogOvers, false)                                                                                \
    /* Free hit and hat-trick */                                                                             \
    X(bool, isFreeHit, false)                                                                                \
    X(bool, isFreeHitBall, false)                                                                            \
    X(bool, isLineFreeHitBallCompleted, false)                                                               \
    X(int, noBallFacedBatsmanId, -1)                                                                         \
    X(bool, HattrickBall, false)                                                                             \
    X(int, CurrentBall, -1)                                                                                  \
    /* Mirror of the batting side's score for the two-player scoreboard */                                   \
    X(int, currentMatchScores, 0)                                                                            \
    X(int, currentMatchWickets, 0)                                                                           \
    X(int, currentMatchBalls, 0)                                                                             \
    X(BallTexts, ballUpdate, BallTexts{})                                                                    \
    /* Boundaries and streaks */                                                                             \
    X(int, totalFours, 0)                                                                                    \
    X(int, totalSixes, 0)                                                                                    \
    X(int, continousBoundaries, 0)                                                                           \
    X(int, continousSixes, 0)                                                                                \
    X(int, continousWickets, 0)                                                                              \
    X(bool, isConfidenceLevel, false)                                                                        \
    X(bool, prevPowerShot, false)                                                                            \
    /* Simulated overs, saves and replays */                                                                 \
    X(bool, isAutoplay, false)                                                                               \
    X(bool, isFromAutoPlay, false)                                                                           \
    X(bool, TMisFromAutoPlay, false)                                                                         \
    X(bool, isAutoPlayed, false)                                                                             \
    X(bool, GameStartsFromSave, false)                                                                       \
    X(bool, isReplayGame, false)                                                                             \
    X(bool, canShowReplay, false)                                                                            \
    X(bool, ReplayShowing, false)                                                                            \
    X(bool, reviewReplay, false)                                                                             \
    /* Super Over and Super Chase levels */                                                                  \
    X(std::string, SuperOverMode, "bat")                                                                     \
    X(int, LevelId, 0)                                                                                       \
    X(int, CurrentLevelCompleted, 0)                                                                         \
    X(int, totalLevels, 18)                                                                                  \
    X(int, LevelFailed, 0)                                                                                   \
    X(int, CTLevelId, 0)                                                                                     \
    X(int, CTSubLevelId, 0)                                                                                  \
    X(int, CTWonMatch, 0)                                                                                    \
    X(int, TargetRun, 0)                                                                                     \
    /* Wagon wheel */                                                                                        \
    X(int, TotalMatchBalls, 0)                                                                               \
    X(int, WagonWheelRuns, 0)                                                                                \
    X(IntList, Wagon_PlayedBy, IntList{})                                                                    \
    X(IntList, Wagon_RunScored, IntList{})                                                                   \
    X(IntList, Wagon_NoOfBounce, IntList{})                                                                  \
    X(FloatList, Wagon_BallAngle, FloatList{})                                                               \
    X(FloatList, Wagon_FirstPitchHeight, FloatList{})                                                        \
    X(FloatList, Wagon_SecondPitchHeight, FloatList{})                                                       \
    X(FloatList, Wagon_ThirdPitchHeight, FloatList{})                                                        \
    X(Vec3List, Wagon_FirstPitchPoint, Vec3List{})                                                           \
    X(Vec3List, Wagon_SecondPitchPoint, Vec3List{})                                                          \
    X(Vec3List, Wagon_ThirdPitchPoint, Vec3List{})                                                           \
    X(Vec3List, Wagon_FinalPitchPoint, Vec3List{})                                                           \
    X(std::string, WagonString_PlayedBy, "")                                                                 \
    X(std::string, WagonString_RunScored, "")                                                                \
    X(std::string, WagonString_NoOfBounce, "")                                                               \
    X(std::string, WagonString_BallAngle, "")                                                                \
    X(std::string, WagonString_FirstPitchHeight, "")                                                         \
    X(std::string, WagonString_SecondPitchHeight, "")                                                        \
    X(std::string, WagonString_ThirdPitchHeight, "")                                                         \
    X(std::string, WagonString_FirstPitchPoint, "")                                                          \
    X(std::string, WagonString_SecondPitchPoint, "")                                                         \
    X(std::string, WagonString_ThirdPitchPoint, "")                                                          \
    X(std::string, WagonString_FinalPitchPoint, "")                                                          \
    X(Vec3, HIDEPOS, Vec3(kHiddenX, kHiddenY, -10.0f))                                                       \
    X(Vec3, SHOWPOS, Vec3(0.0f, 0.0f, 0.0f))                                                                 \
    /* Test matches */                                                                                       \
    X(bool, ShowTMGameOver, false)                                                                           \
    X(int, followOnTarget, 1)                                                                                \
    X(bool, isFollowOn, false)                                                                               \
    X(bool, declareMode, false)                                                                              \
    X(int, tempBattingTeamIndex, 0)                                                                          \
    X(bool, TMNewInnings, false)                                                                             \
    X(int, TMcurrentInnings, 0)                                                                              \
    X(std::string, isFollowOnShown, "0")                                                                     \
    X(int, noOfOvers, 0)                                                                                     \
    X(int, ballsBowledPerDay, 0)                                                                             \
    X(int, noOfSession, 3)                                                                                   \
    X(int, currentSession, 0)                                                                                \
    X(IntArray4, currentTestInnings, IntArray4{})                                                            \
    X(IntArray4, currentTMPlayingInnings, IntArray4{})                                                       \
    X(int, currentDay, 1)                                                                                    \
    X(int, MaxDays, 5)                                                                                       \
    X(int, inningsLead, 0)                                                                                   \
    X(std::string, sessionName, "")                                                                          \
    X(int, AIFirstInningsDeclareRuns, 0)                                                                     \
    X(int, AIFirstInningsDeclareBalls, 0)                                                                    \
    X(int, AiFirstInngsLeadDeclareRuns, 0)                                                                   \
    X(int, AiTargetDeclareRuns, 0)                                                                           \
    X(bool, isSkipBallsForSession, false)                                                                    \
    X(std::string, TestSeriesData, "")                                                                       \
    X(std::string, StoredTestSeriesResult, "")                                                               \
    X(std::string, TestTeamWonIndexStr, "")                                                                  \
    X(int, CurrentTestMatch, 0)                                                                              \
    X(int, TotalTestMatches, 1)                                                                              \
    X(int, MyTestWinCount, 0)                                                                                \
    X(int, OppTestWinCount, 0)                                                                               \
    X(int, maxBallsPerDay, 18)                                                                               \
    /* The menu's pages: the one open, its header title, the page the menu opens on when it loads (set by    \
       the result screens), the shared popup's content, the menu a popup was opened over, the team kind. */  \
    X(std::string, pageName, "landingPage")                                                                  \
    X(std::string, menuTitle, "")                                                                            \
    X(std::string, screenToDisplay, "")                                                                      \
    X(std::string, PopupName, "")                                                                            \
    X(std::string, CurrentMenu, "")                                                                          \
    X(std::string, teamType, "National")                                                                    \
    /* The menu chain's set-up that the match and the result pages read: the national league's code          \
       ("NPL", "PAK", "AUS", which also names its save slot), the T20 stage and its stored progress, the team \
       and player the editor works on, and the flags of the squad and play-off pages. */                     \
    X(std::string, tournamentType, "")                                                                       \
    X(int, TournamentStage, 0)                                                                               \
    X(std::string, tournamentStr, "")                                                                        \
    X(bool, GoodMatch, false)                                                                                \
    X(int, EditTeamIndex, 0)                                                                                 \
    X(int, EditPlayerIndex, 0)                                                                               \
    X(bool, TeamEdited, false)                                                                               \
    X(bool, PlayOffStage, false)                                                                             \
    /* The result pages: the stage of the match just played, the league's play-off and stage numbers, the   \
       page shown and whether the user's team won (read by the menu when it opens again). */                \
    X(int, resultStage, 0)                                                                                   \
    X(int, nplPlayoffs, 0)                                                                                   \
    X(int, LeagueStage, 0)                                                                                   \
    X(int, resultPageNumber, 1)                                                                              \
    X(bool, wonMatch, false)                                                                                 \
    /* The parts of the match save that no record keeps (the scoreboard's ball list, the over trace). */    \
    X(std::string, ballListInfo, "")                                                                         \
    X(std::string, ballextras, "")                                                                           \
    X(std::string, simulatedBallAngle, "")                                                                   \
    X(std::string, simulatedBallHorizontalSpeed, "")                                                         \
    X(std::string, simulatedBallProjectileHeight, "")                                                        \
    X(std::string, simulatedBallSpotLength, "")                                                              \
    X(std::string, simulatedBallSwingValue, "")                                                              \
    X(std::string, simulatedBallSpinValue, "")                                                               \
    X(std::string, currentBowlerType, "")                                                                    \
    X(std::string, currentBowlerHand, "")                                                                    \
    X(std::string, bowlerSide, "")                                                                           \
    X(std::string, ballScoreData, "")                                                                        \
    X(std::string, noOfBallDataSetted, "0")

#define CRICKET_DECLARE_MATCH_FIELD(type, name, ...) static inline type name = __VA_ARGS__;
    // Turns each X entry into one static inline member, for example "static inline int myTeamIndex
    // = 4;". Being inline, a field has one definition shared by all source files that include this
    // header, so no .cpp file has to define it. The container types go through aliases such as
    // IntArray4 because the preprocessor would split std::array<int, 4> at its comma and take "4>"
    // for the next argument. The aliases must therefore stay above this line. Entries are declared
    // in list order, so a default that reads another field may only name one listed earlier.
    CRICKET_MATCH_STATE_FIELDS(CRICKET_DECLARE_MATCH_FIELD)
#undef CRICKET_DECLARE_MATCH_FIELD

    static void ResetMatchStateDefaults() {
// Uses the name and the default of an entry and ignores its type, since the field already exists
// and only needs assigning. The default arrives as __VA_ARGS__ because braces do not protect
// commas from the preprocessor: IntArray11{0, 1, 2, ...} reaches the macro as eleven separate
// arguments and is put back together here with its commas. A plain third parameter would work for
// 0 or "" but not for that entry. The macro is undefined right after its use, as macros ignore
// class scope and would otherwise be visible in each file that includes this header.
#define CRICKET_RESET_MATCH_FIELD(type, name, ...) name = __VA_ARGS__;
        // Becomes one assignment per entry, run in list order, so a field added to the list is
        // reset with no change here, while one declared by hand outside it would keep its old
        // value. TeamList is replaced by an empty table, which ends the life of the TeamInfo
        // records in it; pointers, references and iterators to them must not be used afterwards.
        // The indexes return to their defaults too: myTeamIndex is 4 and opponentTeamIndex is 1
        // while the table has no teams and all ten Overs are 0. Both tables must be filled before
        // those indexes are used to look anything up.
        CRICKET_MATCH_STATE_FIELDS(CRICKET_RESET_MATCH_FIELD)
#undef CRICKET_RESET_MATCH_FIELD
    }

    // The same text with every word capitalised: split at single spaces, empty pieces skipped, each piece's
    // first character upper-cased and the rest lower-cased, joined by one space.
    static std::string FirstLetterCaps(const std::string& str);
    // Sets TargetToChase to a whole number from StartRange to EndRange - 1.
    static void GetRandomScoreForOppTeam(platform::Random& random, int StartRange, int EndRange);
};

#undef CRICKET_MATCH_STATE_FIELDS

} // namespace cricket
