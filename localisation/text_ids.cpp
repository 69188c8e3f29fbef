/*
 * Gathers text numbers from four kinds of source into one vector: constants named one by one,
 * inclusive ranges, a paired loop over the achievements, and the parts that composite_texts.h
 * reports for its labels. The sources are appended in whatever order is easiest to read, and a
 * final sort and duplicate removal turn them into a strictly increasing list. The work runs once,
 * on the first call, and later calls return the same stored vector. The composite functions are
 * called during that first build, so they must be ready to use by then.
 */
#include "localisation/text_ids.h"

#include "localisation/composite_texts.h"

#include <algorithm>
#include <initializer_list>

namespace cricket::textid {

// Returns a reference to a vector that lives until the program's static objects are destroyed, so
// callers may keep the reference without copying and cannot change the list. Nothing ties this
// list to the header automatically: a newly declared constant appears here only if it is named
// below, falls inside one of the ranges, or is a part of a composite.
const std::vector<int>& UsedTextNumbers() {
    // The local static makes the language run the lambda once, even when several threads make the
    // first call together. If the build throws, for instance on a failed allocation, the next call
    // starts it again. CompositeLabels and CompositeParts must not call UsedTextNumbers
    // themselves, because entering this initialisation again while it is running is undefined
    // behaviour.
    static const std::vector<int> numbers = [] {
        // The order here is free, since the sort below settles it: Loading (223) comes before
        // QuarterFinal (111) without harm. Play is 0, so zero is an ordinary text number and
        // cannot serve as a mark for "no text".
        std::vector<int> used = {Play,
                                 QuickMatch,
                                 T20Tournament,
                                 NationalLeague,
                                 WorldCup,
                                 SuperOver,
                                 SuperChase,
                                 TwoPlayer,
                                 TestMatch,
                                 Settings,
                                 Store,
                                 Batting,
                                 Bowling,
                                 Ok,
                                 Back,
                                 Continue,
                                 Achievements,
                                 OverMatch,
                                 Toss,
                                 PlayerList,
                                 SelectTeam,
                                 SelectOvers,
                                 Difficulty,
                                 Language,
                                 Free,
                                 Leaderboard,
                                 ChooseAMode,
                                 Loading,
                                 QuarterFinal,
                                 SemiFinal,
                                 Final,
                                 GroupStage,
                                 Qualifier1,
                                 Eliminator,
                                 Qualifier2,
                                 LeagueStage,
                                 Easy,
                                 Medium,
                                 Hard,
                                 UnfinishedMatchTitle,
                                 NotEnoughCoinsBody,
                                 NotEnoughTicketsBody,
                                 UnfinishedMatchMessage,
                                 RestartTournamentMessage1,
                                 RestartTournamentMessage2,
                                 NotEnoughCoinsTitle,
                                 NotEnoughTicketsTitle,
                                 Yes,
                                 No,
                                 Cancel,
                                 UpdateTitle,
                                 UpdateContent,
                                 UpdateYes,
                                 UpdateNo,
                                 TicketsAddedToast,
                                 RestartTournamentTitle,
                                 LeaveSquadWarning,
                                 UserTeamTwoCaptains,
                                 UserTeamNoCaptain,
                                 OpponentTwoCaptains,
                                 OpponentNoCaptain,
                                 UserTeamTwoKeepers,
                                 UserTeamNoKeeper,
                                 OpponentTwoKeepers,
                                 OpponentNoKeeper,
                                 UserTeamBowlerCount,
                                 OpponentBowlerCount,
                                 NameBadCharacter,
                                 NameEmpty,
                                 Coins,
                                 Ticket,
                                 Tickets,
                                 Xp,
                                 EntryFee,
                                 AchievementLevel,
                                 Heads,
                                 Tails,
                                 WonTheToss,
                                 WellCalled,
                                 Bat,
                                 Bowl,
                                 TossLostTitle,
                                 TossLostChoice,
                                 UserChaseTarget,
                                 OpponentChaseTarget,
                                 Extras,
                                 RebowlWhenBatting,
                                 RebowlWhenBowling,
                                 SixDistanceUnit,
                                 TimingPerfect,
                                 TimingTooEarly,
                                 TimingEarly,
                                 TimingGood,
                                 TimingTooLate,
                                 TimingLate,
                                 TimingSlightlyLate,
                                 ReviewsLeft,
                                 ComputerConsideringReview,
                                 ComputerReviews,
                                 ComputerReviewsEdge,
                                 ChaseTargetToWin,
                                 ReplayQuickMatch,
                                 ReplayOtherModes,
                                 PlayMatch,
                                 WonBattingFirst,
                                 WonBattingSecond,
                                 MatchTied,
                                 ManOfTheMatch,
                                 LevelTitle,
                                 GoalScoreRuns,
                                 GoalHitFours,
                                 GoalHitSixes,
                                 GoalFoursInARow,
                                 GoalSixesInARow,
                                 BowlerLineOdd,
                                 BowlerLineEven,
                                 GoalDefendRuns,
                                 OversWord,
                                 FollowOnQuestion,
                                 Stumps,
                                 MatchDrawn,
                                 OversLeftInDay,
                                 BallsLeftInDay,
                                 ComputerDeclaredFirstInnings,
                                 ComputerDeclaredSecondInnings,
                                 Tea,
                                 Break,
                                 Lunch,
                                 UpgradeAtMaximum,
                                 PowerUpgraded,
                                 DoubleRewardsWon,
                                 FreeSpinWon};
        // The match controls' texts, section by section as in the header.
        used.insert(used.end(),
                    std::initializer_list<int>{
                        HudSpeed,      HudSwing,        HudSpin,        HudTapForSpeed,   HudTapForSwing,
                        HudTapForSpin, HudDragTheSpot,  HudBowlingNow,  HudOverTheWicket, HudRoundTheWicket,
                        HudRun,        HudFreeHit,      HudTarget,      HudNeedFrom,      HudLofted,
                        HudKmh,        HudStraight,     HudCovers,      HudPoint,         HudThirdMan,
                        HudFineLeg,    HudSquareLeg,    HudMidWicket,   HudDefend,        HudLoft,
                        CardBatsman,   CardBowler,      CardRuns,       CardBalls,        CardFours,
                        CardSixes,     CardStrikeRate,  CardOvers,      CardMaidens,      CardWickets,
                        CardEconomy,   CardOversSuffix, CardQuotaBowled}); // match HUD
        // Named singly because the boundary words sit apart from the rest: WordFour and WordSix
        // are 70 and 71, while BannerOut to ReadyCue run from 687 to 698. A range over the banners
        // alone would miss the two words.
        used.insert(used.end(), std::initializer_list<int>{
                                    WordFour, WordSix, BannerOut, BannerBowled, BannerLbw, BannerCaughtBy,
                                    BannerCaughtAndBowled, BannerCaughtBehind, BannerRunOut, BannerStumped,
                                    BannerWide, BannerNoBall, BannerFreeHit, ReadyCue}); // ball feedback
        // Both ends are included: 717 to 738 gives 22 numbers. The ends are aliases of
        // GuideShotDirection and SwitchOff, so a text added after SwitchOff is picked up only once
        // GuideTextLast is moved to it.
        for (int n = GuideTextFirst; n <= GuideTextLast; ++n) // guide, pause and settings
            used.push_back(n);
        // These 29 constants fill 767 to 795 without a gap, but they are listed by name, so a new
        // one in this block has to be added by hand. CoinsWord (780) is a separate text from Coins
        // (74), and both need their entry.
        used.insert(used.end(),
                    std::initializer_list<int>{
                        ComingSoon,    EndOfOver,      RunsInTheOver,   RunRateLine, RequiredRateLine,
                        TapToContinue, BowlerLabel,    BatsmenLabel,    TargetLine,  NeedFromBalls,
                        CardNotOut,    WelcomeHeading, WelcomeGift,     CoinsWord,   CollectButton,
                        SwipeToFlip,   CallTheToss,    SecondTabNotice, ResultWin,   ResultLoss,
                        SummaryButton, PageResult,     PageEarnings,    EventFifty,  PageScorecard,
                        NextMilestone, ResultCoins,    PaidAlready,     EventCentury}); // menu words
        // The short headings have numbers of their own and do not replace the long ones:
        // CardFoursShort is 797 and CardFours is 675, and both stay in the list.
        used.insert(used.end(), std::initializer_list<int>{
                                    CardFoursShort, CardSixesShort, CardStrikeRateShort, CardMaidensShort,
                                    CardWicketsShort, CardEconomyShort}); // words that fit
        // The editor's spin and medium bowling types are not here because they share HudSpin (649)
        // and Medium (121), added further up. Dropping either of those there would drop it for the
        // editor too.
        used.insert(used.end(),
                    std::initializer_list<int>{Versus,           YourTeamCaption,   OpponentCaption,
                                               EditPlayerTitle,  EditorCaptain,     EditorKeeper,
                                               EditorBowlingArm, EditorLeft,        EditorRight,
                                               BowlingTypeNone,  BowlingTypeFast,   BowlingTypeOff,
                                               SaveButton,       InningsBreakTitle, MatchSummaryTitle,
                                               ScoreInOvers,     RoleBatter,        RoleBowler,
                                               RoleAllRounder,   RoleKeeper}); // team selection and editor
        used.insert(used.end(), std::initializer_list<int>{ProfileClosedTitle, ProfileClosedBody, ProfileStartAfresh,
                                                           ProfilePlayWithoutSaving, ProfileReadOnlyTitle,
                                                           ProfileReadOnlyBody}); // the profile's notice
        // The last level is included: 105 to 110 gives six numbers, and stopping short of the end
        // would lose 110, the longest match. The block cannot simply grow, as 111 is already
        // QuarterFinal.
        for (int n = ChaseLevelFirst; n <= ChaseLevelLast; ++n)
            used.push_back(n);
        // Twenty national sides, 420 to 439, both ends included.
        for (int n = TeamNameFirst; n <= TeamNameLast; ++n)
            used.push_back(n);
        // The count is written out because the header gives only the first number of each block.
        // Names take 313 to 327 and goals 328 to 342, so the blocks touch. With a sixteenth step
        // the name would be 313 + 15 = 328, which is the first goal, and the duplicate removal
        // below would hide the overlap.
        for (int n = 0; n < 15; ++n) {
            used.push_back(AchievementNameFirst + n);
            used.push_back(AchievementGoalFirst + n);
        }
        // Only the parts are added, not the label's own number, which gets in only if it is also a
        // part or is listed above. Asking for the parts here means that a change to a composite
        // needs no second edit in this function.
        for (int label : CompositeLabels()) {
            // Held in a named vector so that begin and end belong to the same object. Calling
            // CompositeParts once for each iterator could pair iterators of two different
            // temporaries.
            const std::vector<int> parts = CompositeParts(label);
            used.insert(used.end(), parts.begin(), parts.end());
        }
        // Must come before the next step, because std::unique drops only neighbouring equals. If a
        // composite used 52, already added as HudLoft, the two copies would lie far apart until
        // sorted.
        std::sort(used.begin(), used.end());
        // std::unique moves the kept numbers to the front and returns where they end, without
        // shrinking the vector. The erase cuts off the leftover tail, which would otherwise stay
        // as stray values after the highest number.
        used.erase(std::unique(used.begin(), used.end()), used.end());
        return used;
    }();
    return numbers;
}

} // namespace cricket::textid
