// One delivery: its start, the ground's report and every figure it changes, the wicket, milestones and
// confidence, and the decision of what comes next.
#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/game_model_internal.h"
#include "core/records/play_mode.h"
#include "core/rules/scoring_rules.h"
#include "platform/log.h"
#include "platform/random.h"

#include <charconv>

namespace cricket {
namespace {

constexpr const char* kTag = "match";

// Reading stops at the first character that is not a digit, so "3x" gives 3. Text that is empty,
// does not begin with a number or overflows an int gives 0 instead of an error.
int WholeNumber(std::string_view text) {
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// A code other than "L" or "R" leaves the hand as it was set before.
void SetHand(std::string& hand, std::string_view code) {
    if (code == "L")
        hand = "left";
    else if (code == "R")
        hand = "right";
}

} // namespace

// ---- Delivery start

void GameModel::BowlNextBall() {
    // From here a delivery runs through UpdateCurrentBall, when the ground reports it, and
    // CurrentBallUpdate to CheckForOverComplete, which may call this method again. A finished
    // match stops that circle, so a late continuation cannot start another ball.
    if (gameCompleted) return;
    fromMainMenu = false;
    canShowAnimation = true;
    savedStrikerIndex = CONTROLLER::StrikerIndex;
    savedNonStrikerIndex = CONTROLLER::NonStrikerIndex;
    savedNewStrikerIndex = NewBatsmanIndex;
    selectedAngle = 0;
    shotCompleted = false;
    userAction = -1;
    // The snapshot must come before NewBall, which may clear HattrickBall, one of the values an
    // accepted rebowl puts back.
    TakeSnapshot();
    NewBall();
    SetGameDatas();
    awaitingNextStep_ = false;
    // Both flags are set before the ground is told to bowl, because ValidReport turns a report
    // away while awaitingDelivery_ is false.
    awaitingDelivery_ = true;
    const bool user = UserBats();
    // The batting side's role is the first argument and the bowling side's the second.
    services_.ground->BowlNextBall(user ? "user" : "computer", user ? "computer" : "user");
    services_.ground->RefreshLoftMeter();
    fielderPrevIndex = fielderChangeIndex;
}

void GameModel::NewBall() {
    services_.ground->ClearTrace();
    // IsWicketBall still speaks of the previous delivery here, so this test must stand before the
    // reset below. A hat-trick chance set by WicketBall thus lasts into the next ball, and it is
    // dropped at the start of a ball that does not follow a wicket.
    if (!IsWicketBall) CONTROLLER::HattrickBall = false;
    IsWicketBall = false;
    batsmanOutIndex = -1;
    services_.scorecards->ShowScoreboard(true);
    services_.ground->ShowPreviewCamera(false);
}

void GameModel::SetGameDatas() {
    if (const PlayerInfo* striker = BattingPlayer(CONTROLLER::StrikerIndex))
        SetHand(CONTROLLER::StrikerHand, striker->BatsmanList.BattingHand);
    const PlayerInfo* bowler = BowlingPlayer(CONTROLLER::CurrentBowlerIndex);
    if (bowler) SetHand(CONTROLLER::BowlerHand, bowler->BowlerList.BowlingHand);
    if (CONTROLLER::PlayModeSelected == PlayMode::kSuperOver) {
        // When the user bowls in a Super Over, BowlerType keeps its earlier value. When the user
        // bats, an even level gives type 0 and an odd one draws it at random.
        if (UserBats()) CONTROLLER::BowlerType = CONTROLLER::LevelId % 2 == 0 ? 0 : random_.Range(1, 3);
    } else if (CONTROLLER::PlayModeSelected == PlayMode::kSuperChase) {
        CONTROLLER::BowlerType = random_.Range(0, 3);
    } else if (bowler) {
        // The rank is stored as text; one that cannot be read as a number becomes type 0.
        CONTROLLER::BowlerType = WholeNumber(bowler->BowlerList.bowlingRank);
    }
}

// ---- The report

bool GameModel::ValidReport(const DeliveryReport& r) const {
    // The checks run before anything changes, and UpdateCurrentBall relies on them: it
    // dereferences the striker and the bowler without testing for null. The first problem found is
    // the one logged. The awaitingDelivery_ test also refuses a second report of a ball already
    // settled. batsmanOut is checked just for a wicket, so other reports may carry any value
    // there.
    const int batting = static_cast<int>(BattingTeamInfo().PlayerList.size());
    const int bowling = static_cast<int>(BowlingTeamInfo().PlayerList.size());
    const char* problem = nullptr;
    if (!awaitingDelivery_)
        problem = "no delivery is being bowled";
    else if (r.batsmanID < 0 || r.batsmanID >= batting)
        problem = "the striker is not in the batting side";
    else if (r.bowlerID < 0 || r.bowlerID >= bowling)
        problem = "the bowler is not in the bowling side";
    else if (r.isWicket == 1 && (r.batsmanOut < 0 || r.batsmanOut >= batting))
        problem = "the dismissed batsman is not in the batting side";
    else if ((r.validBall != 0 && r.validBall != 1) || (r.canCountBall != 0 && r.canCountBall != 1) ||
             (r.isWicket != 0 && r.isWicket != 1))
        problem = "a flag is neither 0 nor 1";
    else if (r.runsScored < 0 || r.extraRun < 0 || r.runsScored > 99 || r.extraRun > 99)
        problem = "the runs are out of range";
    else if (r.validBall == 0 && r.extraRun < 1)
        problem = "a wide or no-ball carries no penalty run";
    if (!problem) return true;
    platform::LogWarning(kTag, "delivery report ignored: ", problem, " (striker ", r.batsmanID, ", bowler ",
                         r.bowlerID, ", out ", r.batsmanOut, ", runs ", r.runsScored, "+", r.extraRun, ")");
    return false;
}

bool GameModel::UpdateCurrentBall(int validBall, int canCountBall, int runsScored, int extraRun,
                                  int batsmanID, int isWicket, int wicketType, int bowlerID, int catcherID,
                                  int batsmanOut, bool isBoundary) {
    // The values are matched to the fields of DeliveryReport by position, so a field added or
    // moved there must be added or moved here too.
    return UpdateCurrentBall(DeliveryReport{validBall, canCountBall, runsScored, extraRun, batsmanID,
                                            isWicket, wicketType, bowlerID, catcherID, batsmanOut,
                                            isBoundary});
}

// Applies the report in a fixed order: offers, confidence, figures, texts, outcome, next step.
// Later steps read what earlier ones wrote; the fall of a wicket, for example, records the team
// score with this delivery's runs in it. True means that the report was accepted, even if the edge
// review holds it and no figure has changed yet.
bool GameModel::UpdateCurrentBall(const DeliveryReport& r) {
    if (!ValidReport(r)) return false;
    MatchGround& ground = *services_.ground;
    // 1. The edge review takes the report and hands it back when decided.
    if (!ground.OverStepBall() && !CONTROLLER::isLineFreeHitBallCompleted && ground.HoldForEdgeReview(r))
        return true;

    // Cleared after the edge review has had its chance: a held report must still find
    // awaitingDelivery_ true when the ground hands it back. awaitingNextStep_ then allows a single
    // pass through CheckForOverComplete for this delivery.
    awaitingDelivery_ = false;
    awaitingNextStep_ = true;
    const int mode = CONTROLLER::PlayModeSelected;
    const bool legal = r.validBall == 1;
    const bool wicket = r.isWicket == 1;
    bool noBall = false, wide = false;
    // The ground's own flags decide between no-ball and wide. If it gives neither, a ball the
    // striker is credited with facing is taken as a no-ball and the rest as wides, so that an
    // illegal delivery always has a kind.
    if (!legal) {
        noBall = ground.OverStepBall();
        wide = ground.WideBall();
        if (!noBall && !wide) {
            noBall = r.canCountBall == 1;
            wide = !noBall;
        }
    }
    TeamInfo& team = BattingTeamInfo();
    PlayerInfo& striker = *BattingPlayer(r.batsmanID);
    BowlerInfo& bowler = BowlingPlayer(r.bowlerID)->BowlerList;
    // Score and balls are read before the figures change, since the offers compare the report with
    // the state the delivery started from.
    const int runsBefore = team.currentMatchScores;
    const int ballsBefore = team.currentMatchBalls;
    // A no-ball hit for four with a one-run penalty has runsScored 4 and extraRun 1, so total is
    // 5. The striker then gets 4, the team and the bowler 5, and the no-ball extras 1.
    const int total = r.runsScored + r.extraRun;

    // 2.-3. The delivery's text for a rebowl, and the offers on runs.
    shownRv = false;
    ground.DisableRunning();
    RvRunsScored = r.runsScored;
    templastBowledBall.assign(ground.DeliveryText());
    if (mode < PlayMode::kTwoPlayer) {
        RVStatus.clear();
        EvaluateRunsOffers(r, runsBefore, ballsBefore);
    }
    // 4. Ball-simulation view.
    if (legal) {
        // The wicket test comes first, so a run-out after two completed runs is recorded as
        // "wicket". Five or more runs count as "six", and illegal deliveries are not recorded.
        const char* kind = wicket              ? "wicket"
                           : r.runsScored >= 5 ? "six"
                           : r.runsScored == 4 ? "four"
                           : r.runsScored <= 0 ? "dot"
                                               : "run";
        ground.RecordBallForSimulation(kind);
    }
    // 5.
    services_.scorecards->HideScoreboardStrip();
    // A match that was quit still accepts the report but leaves scores, balls and wickets
    // untouched.
    if (gameQuit) return true;
    // 6. Confidence.
    if (UserBats() || CONTROLLER::isConfidenceLevel) IncreaseConfidenceLevel(r.runsScored, r.validBall);
    if (UserBats() && r.runsScored > 2) ground.LearnStrikerDirection();
    // 7. Legal balls and the ball list.
    if (legal) {
        isValidBall = true;
        // currentBall indexes the over's six ball texts, so it must stay within 0 to 5. The first
        // legal ball takes it from -1 to 0, the sixth from 4 to 5, and the guard keeps a further
        // one at 5.
        if (currentBall < 5) {
            ++currentBall;
        } else {
            platform::LogWarning(kTag,
                                 "a seventh legal ball was reported in one over; it is counted as the sixth");
        }
        ++team.currentMatchBalls;
        ++bowler.BallsBowled;
        char text[12];
        const int length = WriteNumber(text, total);
        // The text holds all runs of the ball, extras included. If a wicket falls on it,
        // WicketBall later replaces the number with "W", so this line has to run before that call.
        team.ballUpdate[static_cast<size_t>(currentBall)].assign(text, static_cast<size_t>(length));
    } else {
        isValidBall = false;
    }
    AddBallToken(r, noBall, wide);
    // 8.-9. Balls faced and runs off the bat.
    if (r.canCountBall == 1) ++striker.BatsmanList.BallsPlayed;
    bowler.RunsGiven += r.runsScored;
    team.currentMatchScores += r.runsScored;
    striker.BatsmanList.RunsScored += r.runsScored;
    // Must follow the line that adds the runs and precede checkForCelebration below, which reads
    // both the new score and this flag.
    ClearHundredPlusIfPast(striker);
    // 10. Partnership.
    if (legal || noBall) {
        // A no-ball counts as a ball of the partnership, a wide does not. These figures belong to
        // the batsman; currentPartnership, updated further down, is the total for the pair.
        striker.BatsmanList.currPatnerShipRuns += r.runsScored;
        ++striker.BatsmanList.currPatnerShipBalls;
    }
    // 11.-12. Extras.
    bowler.RunsGiven += r.extraRun;
    team.currentMatchScores += r.extraRun;
    team.currentMatchExtras += r.extraRun;
    // The card breaks the extras down by kind; the game has no leg-byes, so extras on a legal ball are byes.
    if (wide)
        team.currentMatchWideBall += r.extraRun;
    else if (noBall)
        team.currentMatchNoball += r.extraRun;
    else
        team.currentMatchbyes += r.extraRun;
    runsScoredInOver += total;
    CONTROLLER::RunsInAOver += total;
    // 13. Dot balls, wides and streaks.
    if (r.runsScored == 0 && r.extraRun == 0) {
        // ValidReport demands a penalty run on an illegal ball, so a delivery without any run
        // reaches this point only if it is legal. A wicket without a run still counts as a dot in
        // the over, but not for CounterDot, and it leaves the wicket streak to the wicket branch.
        if (legal) CONTROLLER::continousBoundaries = CONTROLLER::continousSixes = 0;
        if (!wicket) {
            CONTROLLER::continousWickets = 0;
            if (!UserBats()) {
                ++CounterDot;
                SaveCounter(&GameModel::CounterDot, "CounterDot");
            }
        }
        ++CONTROLLER::DotInAOver;
    }
    if (!wicket) CONTROLLER::continousWickets = 0;
    // A delivery that is not a ball faced and carries extras counts as a wide here, whatever the
    // ground's flags say. It ends the wicket streak even if a wicket fell on it.
    if (r.canCountBall == 0 && r.extraRun > 0) {
        CONTROLLER::continousWickets = 0;
        ++CONTROLLER::WideInAOver;
    }
    // 14.
    RebuildTexts();
    // 15. Outcome.
    MatchScorecards& cards = *services_.scorecards;
    // These fields outlive the call: CelebrationDone runs after a wait, when the report is gone,
    // and picks its next step from them.
    lastWasBoundary_ = false;
    lastWasSix_ = r.runsScored == 6;
    pendingWicketAnimation_ = 0;
    if (!wicket && !r.isBoundary) {
        // A delivery without a wicket, even a wide, breaks the bowler's run of wickets towards a
        // hat-trick. The boundary branch does the same.
        bowler.WicketsInBallCount = 0;
        cards.SetSelectedInnings(CONTROLLER::currentInnings >= 2 ? 2 : 1);
        cards.UpdateBattingCard();
        cards.UpdateBowlingCard();
        // The batsmen change ends for an odd number of runs. After the sixth legal ball
        // CurrentBallUpdate changes them once more, so a batsman who takes a single off the last
        // ball faces the next over.
        if (r.runsScored == 1 || r.runsScored == 3)
            std::swap(CONTROLLER::StrikerIndex, CONTROLLER::NonStrikerIndex);
        cards.UpdateScoreboard();
    } else if (!wicket) {
        services_.presentation->CrowdCheer();
        bowler.WicketsInBallCount = 0;
        cards.UpdateBattingCard();
        cards.UpdateBowlingCard();
        // A six ends the streak of fours and a four ends the streak of sixes. A boundary that gave
        // the striker neither, such as four byes, leaves both streaks and the counters alone but
        // still sets lastWasBoundary_.
        if (r.runsScored == 6) {
            CONTROLLER::continousBoundaries = 0;
            ++CONTROLLER::totalSixes;
            ++CONTROLLER::continousSixes;
            sixInOver = true;
            services_.presentation->Commentary("six");
            if (UserBats()) {
                services_.rewards->KitProgress(2);
                ++CounterSix;
                services_.rewards->UserHitSix();
                SaveCounter(&GameModel::CounterSix, "CounterSix");
            } else {
                ++CounterOppSix;
                SaveCounter(&GameModel::CounterOppSix, "CounterOppSix");
            }
            ++striker.BatsmanList.Sixes;
        } else if (r.runsScored == 4) {
            CONTROLLER::continousSixes = 0;
            ++CONTROLLER::totalFours;
            ++CONTROLLER::continousBoundaries;
            fourInOver = true;
            services_.presentation->Commentary("four");
            if (UserBats()) {
                services_.rewards->KitProgress(3);
                ++CounterFour;
                SaveCounter(&GameModel::CounterFour, "CounterFour");
            }
            ++striker.BatsmanList.Fours;
        }
        lastWasBoundary_ = true;
        cards.UpdateScoreboard();
    } else {
        if (!UserBats()) services_.rewards->KitProgress(4);
        if (legal) {
            CONTROLLER::continousBoundaries = CONTROLLER::continousSixes = 0;
            ++CONTROLLER::continousWickets;
        }
        // The counters can be raised before WicketBall runs because the wicket offers are made
        // just when the user bats; a wicket counted here is therefore never parked for an answer.
        // A dismissal code outside the three groups changes no counter.
        if (!UserBats()) {
            if (r.wicketType == kBowled) {
                ++CounterWicketBowled;
                SaveCounter(&GameModel::CounterWicketBowled, "CounterWicketBowled");
            } else if (r.wicketType == kCaught || r.wicketType == kCaughtBehind) {
                ++CounterWicketCatch;
                SaveCounter(&GameModel::CounterWicketCatch, "CounterWicketCatch");
            } else if (r.wicketType == kLegBeforeWicket || r.wicketType == kRunOut ||
                       r.wicketType == kStumped) {
                ++CounterWicketOthers;
                SaveCounter(&GameModel::CounterWicketOthers, "CounterWicketOthers");
            }
        }
        // WicketBall reads lastNoBall_ to decide on offers and on the animation, so it must be set
        // before the call and not just with the other last values below.
        lastNoBall_ = noBall;
        WicketBall(r.validBall, r.batsmanID, r.wicketType, r.bowlerID, r.catcherID, r.batsmanOut);
    }
    // 16.-17. Partnership of the user's side, free hit.
    if (UserBats()) currentPartnership += total;
    CONTROLLER::isFreeHitBall = noBall;
    if (noBall) CONTROLLER::noBallFacedBatsmanId = r.batsmanID;
    // 18. What comes next.
    lastNoBall_ = noBall;
    lastRuns_ = r.runsScored;
    // The milestone flags still show the state before this delivery. CurrentBallUpdate sets them
    // through MilestonesFor, so asking after it would miss a fifty or hundred reached just now.
    const bool celebration = mode != PlayMode::kTwoPlayer && checkForCelebration(r.runsScored, r.batsmanID);
    if ((r.isBoundary || wicket) && mode != PlayMode::kTwoPlayer) {
        if (celebration && !wicket) {
            StartCelebration(r);
        } else {
            if (!shownRv) {
                CurrentBallUpdate(r.canCountBall, r.extraRun);
            } else {
                // While an offer is open, the settling by CurrentBallUpdate is put off and its
                // arguments are kept here. Running it now would save the match with a delivery
                // that may yet be bowled again.
                RvCanCount = r.canCountBall;
                RvExtras = r.extraRun;
            }
            if (wicket) {
                if (!shownRv) StartWicketSequence();
            } else if (noBall) {
                // A boundary off a no-ball gets a replay in place of the boundary animation. Where
                // something is shown, the model is passed along so that the match can go on
                // afterwards; otherwise the next step is taken at once.
                if (CONTROLLER::canShowReplay) {
                    afterReplay_ = After::OverCheck;
                    services_.presentation->ShowReplay(*this);
                } else {
                    CheckForOverComplete();
                }
            } else if (canShowAnimation) {
                services_.presentation->PlayBoundaryAnimation(lastWasSix_ ? 1 : 0, *this);
            } else {
                CheckForOverComplete();
            }
        }
    } else if (celebration) {
        StartCelebration(r);
    } else {
        // CurrentBallUpdate must come first, since it sets the inningsCompleted that
        // CheckForOverComplete reads. The second call may start the next ball before it returns,
        // so the steps below can run with awaitingDelivery_ true again.
        CurrentBallUpdate(r.canCountBall, r.extraRun);
        CheckForOverComplete();
    }
    // 19. Test matches move the striker's loft meter, except after a line free hit.
    if (mode == PlayMode::kTestMatch && !CONTROLLER::isLineFreeHitBallCompleted)
        UpdateLoftMeter(r.runsScored, wicket);
    // 20. Streaks per mode, then the achievement checks.
    if (mode != PlayMode::kTwoPlayer) {
        SaveStreaks();
        services_.rewards->CheckAchievements(*this);
    } else {
        // Two-player matches save no streaks and check no achievements; the batting side's figures
        // are copied to the shared state instead.
        CONTROLLER::currentMatchBalls = team.currentMatchBalls;
        CONTROLLER::currentMatchScores = team.currentMatchScores;
        CONTROLLER::currentMatchWickets = team.currentMatchWickets;
    }
    return true;
}

void GameModel::AddBallToken(const DeliveryReport& r, bool noBall, bool wide) {
    const bool keeperMissed = services_.ground->KeeperStatus() == "catchMissed";
    const BallToken token = MakeBallToken(r.validBall, r.canCountBall, r.runsScored, r.extraRun,
                                          r.isWicket == 1, noBall, wide, keeperMissed);
    services_.scorecards->AddBall(token.Score(), token.extraInfo);
}

// ---- End of the delivery

void GameModel::CurrentBallUpdate(int /*canCountBall*/, int /*extraRun*/) {
    // Settles the delivery: innings end, milestones, over end, then the save. The innings is
    // checked once and the answer kept, because CheckForInningsComplete also grants rewards and a
    // second call would grant them again.
    inningsCompleted = CheckForInningsComplete();
    // The over is complete only after its sixth legal ball; an illegal delivery never ends it.
    if (!inningsCompleted) {
        UpdateBallCompleteResult();
        if (currentBall == 5) {
            UpdateOverCompleteResult();
            std::swap(CONTROLLER::StrikerIndex, CONTROLLER::NonStrikerIndex);
        }
    } else {
        UpdateBallCompleteResult();
        // Also called when the innings ends, so that a maiden finished with its very last ball
        // counts. The method itself refuses an over with fewer than six legal balls. The ends are
        // not changed here, as no further over follows in this innings.
        UpdateOverCompleteResult();
    }
    const TeamInfo& team = BattingTeamInfo();
    // The copy must be complete before SaveInGameMatch below. It is taken after the over check but
    // before NewOver, so after a sixth ball it still holds currentBall 5 and the finished over's
    // texts.
    saveState.currentBall = currentBall;
    saveState.runsScoredInOver = runsScoredInOver;
    saveState.WicketsInOver = WicketsInOver;
    saveState.maxRunsReached = maxRunsReached;
    saveState.maxWidesReached = maxWidesReached;
    saveState.currentPartnership = currentPartnership;
    saveState.fourInOver = fourInOver;
    saveState.sixInOver = sixInOver;
    saveState.maxSixes = maxSixes;
    saveState.ballUpdate.clear();
    for (const auto& text : team.ballUpdate)
        saveState.ballUpdate += text;

    // Read after any change of ends, so the striker's values are those of the batsman who will
    // face next.
    if (const PlayerInfo* striker = BattingPlayer(CONTROLLER::StrikerIndex)) {
        CONTROLLER::strikerPartnershipRuns = striker->BatsmanList.currPatnerShipRuns;
        CONTROLLER::strikerPartnershipBall = striker->BatsmanList.currPatnerShipBalls;
    }
    if (const PlayerInfo* other = BattingPlayer(CONTROLLER::NonStrikerIndex)) {
        CONTROLLER::NonstrikerPartnershipRuns = other->BatsmanList.currPatnerShipRuns;
        CONTROLLER::NonstrikerPartnershipBall = other->BatsmanList.currPatnerShipBalls;
    }
    const int mode = CONTROLLER::PlayModeSelected;
    // A match that is over must not be offered for continuing, so its save is deleted instead of
    // written. A test match goes on past innings 1 and keeps its save. In a Super Over the loss of
    // all the wickets of the user's side has the same effect.
    if (CONTROLLER::currentInnings == 1 && inningsCompleted && mode != PlayMode::kTestMatch) {
        services_.save->DeleteFile();
    } else if (mode == PlayMode::kSuperOver && ValidTeamIndex(CONTROLLER::myTeamIndex) &&
               CONTROLLER::TeamList[CONTROLLER::myTeamIndex].currentMatchWickets >=
                   CONTROLLER::totalWickets) {
        services_.save->DeleteFile();
    } else {
        services_.save->SaveInGameMatch(*this);
    }
}

// Both ends are checked because the batsmen may already have crossed: after a single, the one who
// reached fifty stands at the non-striker's end.
void GameModel::UpdateBallCompleteResult() {
    MilestonesFor(CONTROLLER::StrikerIndex);
    MilestonesFor(CONTROLLER::NonStrikerIndex);
}

// The reached flags are set for either side, which makes a milestone count once per batsman;
// rewards and counters go to the user's batsmen alone. A six from 48 gives 54: the flag is set,
// Fifty advances, and the next ball finds the flag and does nothing. The AlmostThere calls have no
// such flag and repeat while the score stays in range.
void GameModel::MilestonesFor(int playerId) {
    PlayerInfo* player = BattingPlayer(playerId);
    if (!player) return;
    const int runs = player->BatsmanList.RunsScored;
    const bool usersBatsman = CONTROLLER::BattingTeamIndex == CONTROLLER::myTeamIndex;
    if (runs > 49 && !player->reachedHalfCentury) {
        player->reachedHalfCentury = true;
        if (usersBatsman) {
            services_.rewards->Advance(MatchAchievement::Fifty);
            ++CounterFifty;
            SaveCounter(&GameModel::CounterFifty, "CounterFifty");
        }
    }
    if (runs > 99 && !player->reachedCentury) {
        player->reachedCentury = true;
        if (usersBatsman) {
            services_.rewards->Advance(MatchAchievement::Century);
            ++CounterCentury;
            SaveCounter(&GameModel::CounterCentury, "CounterCentury");
        }
    }
    if (usersBatsman) {
        if (runs >= 45 && runs <= 49) services_.rewards->AlmostThere(MatchAchievement::Fifty);
        if (runs >= 90 && runs <= 99) services_.rewards->AlmostThere(MatchAchievement::Century);
    }
}

// runsScoredInOver includes extras, so one wide or bye is enough to spoil a maiden.
void GameModel::UpdateOverCompleteResult() {
    // A maiden needs all six legal balls without a run; an over cut short by the end of the innings is none.
    if (runsScoredInOver > 0 || currentBall < 5) return;
    if (!UserBats()) {
        bool wicketMaiden = false;
        for (const auto& text : BattingTeamInfo().ballUpdate)
            wicketMaiden = wicketMaiden || text == "W";
        // A single "W" among the six ball texts makes it a wicket maiden, which advances that
        // achievement in place of the plain one. CounterMaiden counts both kinds.
        services_.rewards->Advance(wicketMaiden ? MatchAchievement::WicketMaiden : MatchAchievement::Maiden);
        ++CounterMaiden;
        SaveCounter(&GameModel::CounterMaiden, "CounterMaiden");
    }
    // The bowler's own figure is raised for either side, unlike the rewards above.
    if (PlayerInfo* bowler = BowlingPlayer(CONTROLLER::CurrentBowlerIndex)) ++bowler->BowlerList.Maiden;
    services_.scorecards->UpdateBowlingCard();
}

// Chooses what follows a settled delivery: the next ball, a new over, or the end of the innings or
// level. CurrentBallUpdate must have run for the delivery, because inningsCompleted is only read
// here.
void GameModel::CheckForOverComplete() {
    // An offer is still open, so nothing may go on until the user has answered it.
    if (rebowlStatus == -1) return;
    rebowlStatus = 2;
    // Several steps may end a delivery (an animation and an answered offer); only the first goes on.
    if (!awaitingNextStep_) return;
    awaitingNextStep_ = false;
    const int mode = CONTROLLER::PlayModeSelected;
    if (mode == PlayMode::kSuperOver) {
        // A Super Over level goes on while it is open, fewer than six legal balls are bowled and
        // wickets remain. If one of these fails, the level ends here without FinishInnings.
        const bool open = services_.results->SuperOverLevelOpen(*this);
        if (open && !inningsCompleted && currentBall < 5 &&
            BattingTeamInfo().currentMatchWickets < CONTROLLER::totalWickets) {
            BowlNextBall();
            return;
        }
        levelCompleted = true;
        services_.save->DeleteFile();
        // The result must be worked out before ResetCurrentMatchDetails clears the figures it is
        // given through the model.
        services_.results->SuperOverResult(*this);
        gameCompleted = true;
        ResetCurrentMatchDetails();
        return;
    }
    if (!inningsCompleted) {
        if (currentBall != 5) {
            // In two-player mode neither the next ball nor the next over is started from here.
            if (mode == PlayMode::kTwoPlayer) return;
            if (mode == PlayMode::kSuperChase) services_.results->RefreshChaseText();
            BowlNextBall();
            return;
        }
        if (mode == PlayMode::kTwoPlayer) return;
        services_.rewards->KitProgress(1);
        if (mode != PlayMode::kSuperChase) {
            ++CounterPerOversPlayed;
            SaveCounter(&GameModel::CounterPerOversPlayed, "CounterPerOversPlayed");
        }
        services_.ground->ShowPreviewCamera(false);
        NewOver();
        return;
    }
    FinishInnings();
}

void GameModel::StopPlayForInningsEnd() {
    awaitingDelivery_ = false;
    CanPauseGame = false;
    services_.ground->PrepareEndOfPlay();
    fielderChangeIndex = 1;
    computerFielderChangeIndex = 0;
    services_.scorecards->ShowScoreboard(false);
}

void GameModel::FinishInnings() {
    const int mode = CONTROLLER::PlayModeSelected;
    StopPlayForInningsEnd();
    services_.ground->ShowPreviewCamera(false);
    if (mode == PlayMode::kSuperChase) {
        services_.save->DeleteFile();
        services_.scorecards->InningsCompleted();
        // The outcome comes from chaseSucceeded_, which CheckForInningsComplete set. As in the
        // Super Over, the result is shown before the figures are cleared.
        services_.results->SuperChaseResult(chaseSucceeded_);
        gameCompleted = true;
        ResetCurrentMatchDetails();
        return;
    }
    if (mode != PlayMode::kTwoPlayer) CONTROLLER::InningsCompleted = true;
    services_.scorecards->InningsCompleted();
    if (CONTROLLER::currentInnings == 0) {
        if (mode != PlayMode::kTwoPlayer) ShowBattingScoreCard();
    } else {
        ShowGameOverOnce();
    }
}

// Tells whether the innings is over, but also grants rewards and records the outcome of a Super
// Chase, so it should be called once per settled delivery.
bool GameModel::CheckForInningsComplete() {
    const int mode = CONTROLLER::PlayModeSelected;
    if (mode == PlayMode::kTwoPlayer) return false;
    if (inningsClosedEarly_) return true;
    const TeamInfo& team = BattingTeamInfo();
    // The innings length is the one the innings was set up with (the Super Chase level's in mode 5).
    const int ballLimit = CONTROLLER::totalOvers * 6;
    if (mode == PlayMode::kSuperChase) {
        // The target is tested before the ball limit, so reaching it with the last ball counts as
        // a success. With 2 overs the limit is 12 balls. This mode always allows ten wickets,
        // whatever totalWickets says.
        if (team.currentMatchScores >= CONTROLLER::TargetToChase) {
            chaseSucceeded_ = true;
            return true;
        }
        if (team.currentMatchBalls >= ballLimit || team.currentMatchWickets >= 10) {
            chaseSucceeded_ = false;
            return true;
        }
        return false;
    }
    const bool userBats = CONTROLLER::BattingTeamIndex == CONTROLLER::myTeamIndex;
    // TargetToChase is the score that wins, not the one to beat: with a target of 151 the innings
    // goes on at 150 and ends at 151.
    if (CONTROLLER::currentInnings == 1 && team.currentMatchScores >= CONTROLLER::TargetToChase) {
        if (userBats && team.currentMatchWickets == 0)
            services_.rewards->Advance(MatchAchievement::WinWithoutLoss);
        return true;
    }
    if (team.currentMatchBalls >= ballLimit) return true;
    if (team.currentMatchWickets >= CONTROLLER::totalWickets) {
        if (!userBats) services_.rewards->Advance(MatchAchievement::BowlOut);
        return true;
    }
    // Nine tenths of the target, compared in whole numbers to avoid rounding. For a target of 151
    // the right side is 1359, so 136 runs (1360) are enough and 135 (1350) are not.
    if (userBats && CONTROLLER::currentInnings == 1 && team.currentMatchWickets == 0 &&
        team.currentMatchScores * 10 >= CONTROLLER::TargetToChase * 9)
        services_.rewards->AlmostThere(MatchAchievement::WinWithoutLoss);
    if (!userBats && team.currentMatchWickets == CONTROLLER::totalWickets - 1)
        services_.rewards->AlmostThere(MatchAchievement::BowlOut);
    return false;
}

// ---- Wicket

void GameModel::WicketBall(int validBall, int batsmanID, int wicketType, int bowlerID, int catcherID,
                           int batsmanOut) {
    const int mode = CONTROLLER::PlayModeSelected;
    // lastNoBall_ was set by UpdateCurrentBall just before the call. Wickets on wides and no-balls
    // get no offer.
    const bool legal = validBall == 1 && !lastNoBall_;
    // 1. The wicket offers park the wicket until the user answers.
    if (legal && mode < PlayMode::kTwoPlayer && !services_.ground->EdgeCutscenePlaying() &&
        rebowlStatus != 0 && UserBats() && EvaluateWicketOffers(validBall, batsmanOut)) {
        // The wicket is parked with no wicket figure changed. shownRv tells UpdateCurrentBall to
        // hold back both the settling and the wicket sequence. A declined offer leaves
        // rebowlStatus at 0, which keeps the condition above from offering the same wicket again.
        shownRv = true;
        WicketChance(validBall, batsmanID, wicketType, bowlerID, catcherID, batsmanOut);
        return;
    }
    TeamInfo& team = BattingTeamInfo();
    PlayerInfo* out = BattingPlayer(batsmanOut);
    PlayerInfo* bowler = BowlingPlayer(bowlerID);
    if (!out || !bowler) {
        platform::LogWarning(kTag, "wicket ignored: batsman ", batsmanOut, " or bowler ", bowlerID,
                             " unknown");
        return;
    }
    // 2.
    CONTROLLER::wicketType = wicketType;
    services_.profile->DeleteKey(kPartnershipXpKey);
    currentPartnership = 0;
    CanPauseGame = false;
    // 3. The next batsman in the order, while there is one.
    const int listSize = static_cast<int>(team.PlayerList.size());
    // Copies of both ends are needed because the slots are rewritten further down while the
    // dismissed batsman is still compared with the old positions.
    const int striker = CONTROLLER::StrikerIndex;
    const int nonStriker = CONTROLLER::NonStrikerIndex;
    int incoming = -1;
    // With eleven players and position 9 the next batsman is 10. At position 10 nobody is left:
    // incoming stays -1, the index becomes 11 and the ends are not touched.
    if (NewBatsmanIndex < listSize - 1) {
        ++NewBatsmanIndex;
        incoming = NewBatsmanIndex;
        PlayerInfo& next = team.PlayerList[static_cast<size_t>(incoming)];
        next.BatsmanList.Status = "not out";
        // A new partnership starts from nothing for both batsmen, so the survivor's figures are
        // cleared along with those of the dismissed one.
        const int partner = batsmanOut == striker ? nonStriker : striker;
        for (const int id : {batsmanOut, partner}) {
            if (PlayerInfo* p = BattingPlayer(id))
                p->BatsmanList.currPatnerShipRuns = p->BatsmanList.currPatnerShipBalls = 0;
        }
    } else {
        NewBatsmanIndex = listSize;
    }
    // 4.-6.
    batsmanOutIndex = batsmanOut;
    IsWicketBall = true;
    // Overwrites the run count UpdateCurrentBall stored, so a run-out after one run turns "1" into
    // "W". An illegal delivery has no text of its own; writing here would change the previous
    // ball's.
    if (validBall == 1 && currentBall >= 0) team.ballUpdate[static_cast<size_t>(currentBall)].assign(1, 'W');
    ++team.currentMatchWickets;
    out->BatsmanList.FOW = team.currentMatchScores;
    // 7. Bowler's credit.
    BowlerInfo& figures = bowler->BowlerList;
    // A dismissal not credited to the bowler still counts for the team, but it sets his run of
    // wickets back to 0.
    if (CreditsBowler(wicketType)) {
        ++WicketsInOver;
        ++figures.Wicket;
        ++figures.WicketsInBallCount;
    } else {
        figures.WicketsInBallCount = 0;
    }
    // True when one more wicket would complete a set of three: at counts 2 and 5, but not at 3.
    // NewBall keeps the flag for the next delivery because IsWicketBall is set.
    CONTROLLER::HattrickBall = figures.WicketsInBallCount > 0 && figures.WicketsInBallCount % 3 == 2;
    // 8. Status line.
    bool caughtByBowler = false;
    // catcherID is a position in the field, not a player, so it has to be looked up in
    // FieldersArray before it can be compared with the bowler's id.
    if (wicketType == kCaught && catcherID >= 0 &&
        catcherID < static_cast<int>(CONTROLLER::FieldersArray.size()))
        caughtByBowler = CONTROLLER::FieldersArray[static_cast<size_t>(catcherID)] == bowlerID;
    WriteDismissalStatus(out->BatsmanList.Status, wicketType, bowler->ScoreboardName, caughtByBowler);
    // 9. The incoming batsman takes the right end.
    if (incoming >= 0) {
        int& strikerSlot = CONTROLLER::StrikerIndex;
        int& otherSlot = CONTROLLER::NonStrikerIndex;
        if (wicketType != kRunOut) {
            if (batsmanOut == striker) {
                // Take striker 3, non-striker 4 and newcomer 5. If 3 is caught while StrikerZ is
                // below 0, batsman 4 takes strike and 5 goes to the other end; otherwise 5 takes
                // strike and 4 stays.
                if (wicketType == kCaught && services_.ground->StrikerZ() < 0) {
                    strikerSlot = nonStriker;
                    otherSlot = incoming;
                } else {
                    strikerSlot = incoming;
                }
            } else if (batsmanOut == nonStriker) {
                otherSlot = incoming;
            }
        } else if (catcherID == 1) {
            // In a run-out the newcomer goes to the end where the wicket fell. At end 1, with 3
            // and 4 batting and 5 coming in, 4 faces if 3 is out, and 3 keeps strike if 4 is out.
            if (batsmanOut == striker) {
                strikerSlot = nonStriker;
                otherSlot = incoming;
            } else if (batsmanOut == nonStriker) {
                otherSlot = incoming;
            }
        } else {
            if (catcherID != 0)
                platform::LogWarning(kTag, "run-out at unknown end ", catcherID,
                                     "; taken as the striker's end");
            if (batsmanOut == striker) {
                strikerSlot = incoming;
            } else if (batsmanOut == nonStriker) {
                // The non-striker was run out at the striker's end, so the old striker belongs at
                // the other end and the newcomer faces: 3 and 4 become 5 on strike and 3 opposite.
                otherSlot = striker;
                strikerSlot = incoming;
            }
        }
    }
    // Kept for StartNewBatsman, which may run only after an animation or a replay.
    lastOutId_ = batsmanOut;
    lastIncomingId_ = incoming;
    // 10. Animation, played once the delivery's bookkeeping is done.
    pendingWicketAnimation_ = 0;
    // The third wicket in a row, or the sixth, asks for the hat-trick animation. Other wickets get
    // the plain one, except on a no-ball, where none is pending and StartWicketSequence moves on
    // directly.
    if (canShowAnimation) {
        if (figures.WicketsInBallCount > 0 && figures.WicketsInBallCount % 3 == 0)
            pendingWicketAnimation_ = 3;
        else if (!lastNoBall_)
            pendingWicketAnimation_ = 2;
    }
    // 11.
    RebuildTexts();
}

void GameModel::StartWicketSequence() {
    if (pendingWicketAnimation_ != 0) {
        const int kind = pendingWicketAnimation_;
        // Cleared before the animation starts, so the same wicket cannot play it twice.
        pendingWicketAnimation_ = 0;
        services_.presentation->PlayWicketAnimation(kind, *this);
        return;
    }
    Resume(MatchStep::WicketAnimationDone);
}

void GameModel::AfterReplay() {
    if (afterReplay_ == After::NewBatsman) {
        // Reset before going on, because the next step may start a new delivery that sets its own
        // follow-up.
        afterReplay_ = After::Nothing;
        StartNewBatsman();
        return;
    }
    afterReplay_ = After::Nothing;
    CheckForOverComplete();
}

void GameModel::StartNewBatsman() {
    MatchScorecards& cards = *services_.scorecards;
    cards.UpdateScoreboard();
    cards.UpdateBattingCard();
    cards.UpdateBowlingCard();
    cards.UpdateWicket();
    // No newcomer is announced when the side is all out or the innings has ended for another
    // reason, such as the last ball. inningsCompleted must therefore be up to date before this
    // runs.
    const int incoming = CheckForAllOut() || inningsCompleted ? -1 : lastIncomingId_;
    services_.presentation->PlayNewBatsman(lastOutId_, incoming, *this);
}

// ---- Milestones and confidence

bool GameModel::checkForCelebration(int /*runs*/, int playerID) const {
    // The decision rests on the batsman's total, which already includes this delivery, and not on
    // the runs passed in.
    const PlayerInfo* player = BattingPlayer(playerID);
    if (!player) return false;
    return CelebrationDue(player->BatsmanList.RunsScored, player->reachedHalfCentury, player->reachedCentury,
                          player->scoredHundredPlus);
}

void GameModel::ClearHundredPlusIfPast(PlayerInfo& player) {
    if (CONTROLLER::PlayModeSelected != PlayMode::kNationalLeague &&
        HundredPlusReleased(player.BatsmanList.RunsScored))
        player.scoredHundredPlus = false;
}

// Works the flag out anew from the stored score: it is set from 150 on unless HundredPlusReleased
// says that the score is past the point where it is dropped.
void GameModel::scoreMoreThanCentury(int batsmanId) {
    PlayerInfo* player = BattingPlayer(batsmanId);
    if (!player) return;
    const int runs = player->BatsmanList.RunsScored;
    player->scoredHundredPlus = runs >= 150 && !HundredPlusReleased(runs);
}

void GameModel::StartCelebration(const DeliveryReport& r) {
    // Both batsmen are looked at, so the players are found by their present ends and not by the
    // report.
    for (const int id : {CONTROLLER::StrikerIndex, CONTROLLER::NonStrikerIndex}) {
        PlayerInfo* player = BattingPlayer(id);
        if (!player) continue;
        const int runs = player->BatsmanList.RunsScored;
        // The reached flags are only read here. A six from 96 gives 102 with the fifty flag
        // already set, so the second branch celebrates the century.
        if (runs > 49 && !player->reachedHalfCentury) {
            services_.presentation->Celebrate(id, "halfcentury");
        } else if (runs > 99 && !player->reachedCentury) {
            services_.presentation->Celebrate(id, "century");
        } else if (player->reachedHalfCentury && player->reachedCentury &&
                   CelebrationDue(runs, true, true, player->scoredHundredPlus)) {
            services_.presentation->Celebrate(id, "century");
            // Marks a later milestone as celebrated, so the following balls do not repeat it while
            // the score stays near; ClearHundredPlusIfPast drops the mark again.
            player->scoredHundredPlus = true;
        }
    }
    // Must follow the loop, because it sets the reached flags that the loop tests.
    CurrentBallUpdate(r.canCountBall, r.extraRun);
    services_.presentation->WaitAfterCelebration(3.0, *this);
}

// Continues from the last values kept by UpdateCurrentBall. After a legal four or six the boundary
// animation still has to play, and after a no-ball the replay takes its place; with neither due,
// the over check follows directly.
void GameModel::CelebrationDone() {
    if (!lastNoBall_) {
        if ((lastRuns_ == 6 || lastRuns_ == 4) && lastWasBoundary_ && canShowAnimation) {
            services_.presentation->PlayBoundaryAnimation(lastRuns_ == 6 ? 1 : 0, *this);
            return;
        }
        CheckForOverComplete();
        return;
    }
    if ((lastRuns_ == 4 || lastRuns_ == 6) && CONTROLLER::canShowReplay) {
        afterReplay_ = After::OverCheck;
        services_.presentation->ShowReplay(*this);
        return;
    }
    CheckForOverComplete();
}

// Acts on whoever is at the striker's end, so UpdateCurrentBall calls it before the batsmen cross
// or a wicket changes the ends. Wides and no-balls raise nothing.
void GameModel::IncreaseConfidenceLevel(int runsScored, int validBall) {
    if (validBall != 1) return;
    PlayerInfo* striker = BattingPlayer(CONTROLLER::StrikerIndex);
    if (!striker) return;
    striker->ConfidenceVal =
        RaisedConfidence(striker->ConfidenceVal, striker->ConfidenceInc, CONTROLLER::totalOvers, runsScored);
}

void GameModel::DecreaseConfidenceLevel() {
    PlayerInfo* striker = BattingPlayer(CONTROLLER::StrikerIndex);
    if (!striker) return;
    striker->ConfidenceVal =
        LoweredConfidence(striker->ConfidenceVal, striker->ConfidenceDec, CONTROLLER::totalOvers);
}

} // namespace cricket
