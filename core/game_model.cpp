// The match flow: match and innings set-up, the innings-opening sequence, the hand-over between overs and
// innings, and the small helpers and texts. Deliveries are in game_model_delivery.cpp, the rebowl offers in
// game_model_rebowl.cpp.
#include "core/game_model.h"

#include "core/controller/controller.h"
#include "core/game_model_internal.h"
#include "core/records/play_mode.h"
#include "core/rules/player_names.h"
#include "core/rules/scoring_rules.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "progression/earnings/match_payout.h"

#include <cmath>
#include <cstring>

namespace cricket {
namespace {

constexpr const char* kTag = "match";

// Stand-ins for services a caller forgot to give: the match never dereferences a null service, it only
// stalls at the first step that waits.
struct NullScorecards final : MatchScorecards {
    void ShowAfterOverSummary(GameModel&) override {}
    void ShowBattingCard(GameModel&) override {}
    void ShowBowlingCard(GameModel&) override {}
};
struct NullProfile final : MatchProfile {
    int GetInt(std::string_view, int def) const override { return def; }
    void SetInt(std::string_view, int) override {}
    bool HasKey(std::string_view) const override { return false; }
    void DeleteKey(std::string_view) override {}
    bool GetString(std::string_view, std::string&) const override { return false; }
};
struct NullPresentation final : MatchPresentation {
    void PlayIntro(GameModel&) override {}
    void ShowLevelCard(int, GameModel&) override {}
    void WaitAfterCelebration(double, GameModel&) override {}
    void PlayBoundaryAnimation(int, GameModel&) override {}
    void PlayWicketAnimation(int, GameModel&) override {}
    void ShowReplay(GameModel&) override {}
    void PlayNewBatsman(int, int, GameModel&) override {}
    void ShowRebowlOffer(std::string_view, GameModel&) override {}
    void ShowGeneratingScore(GameModel&) override {}
};
struct NullResults final : MatchResults {
    void ShowTargetScreen(int, GameModel&) override {}
};

MatchServices WithFallbacks(MatchServices services) {
    static MatchGround ground;
    static NullScorecards scorecards;
    static MatchSave save;
    static NullProfile profile;
    static MatchRewards rewards;
    static MatchAdverts adverts;
    static MatchTexts texts;
    static NullPresentation presentation;
    static NullResults results;
    // Complete() has to be asked before the gaps are filled; afterwards no pointer would be null
    // and the log line would not appear.
    if (!services.Complete())
        platform::LogError(kTag,
                           "the match was given an incomplete set of services; the missing ones do nothing");
    if (!services.ground) services.ground = &ground;
    if (!services.scorecards) services.scorecards = &scorecards;
    if (!services.save) services.save = &save;
    if (!services.profile) services.profile = &profile;
    if (!services.rewards) services.rewards = &rewards;
    if (!services.adverts) services.adverts = &adverts;
    if (!services.texts) services.texts = &texts;
    if (!services.presentation) services.presentation = &presentation;
    if (!services.results) services.results = &results;
    return services;
}

// Gives the accessors something to refer to when a team index is invalid. The single object is
// blanked on each call, so a write to it is lost, and an earlier reference sees its contents wiped
// by the next call.
TeamInfo& EmptyTeam() {
    static TeamInfo empty;
    empty = TeamInfo{};
    return empty;
}

// Resets what one match has added to a team and its players; names and ConfidenceLevel stay.
// ConfidenceVal and the loft meter are not zeroed but set to their starting levels, since later
// play moves on from them.
void ClearTeamFigures(TeamInfo& team, const std::array<float, 11>& loftValues) {
    team.currentMatchScores = team.currentMatchBalls = team.currentMatchWickets = team.currentMatchExtras = 0;
    team.currentMatchLbs = team.currentMatchbyes = team.currentMatchNoball = team.currentMatchWideBall = 0;
    for (auto& text : team.ballUpdate)
        text.clear();
    for (size_t i = 0; i < team.PlayerList.size(); ++i) {
        PlayerInfo& player = team.PlayerList[i];
        // fmax also turns a damaged (NaN) level into the lowest confidence.
        player.ConfidenceVal = std::fmin(std::fmax(player.ConfidenceLevel, kMinConfidence), kMaxConfidence);
        // The table has eleven entries, so a twelfth or later player takes the last one: index 13
        // reads entry 10.
        player.LoftMeterFillVal = loftValues[i < loftValues.size() ? i : loftValues.size() - 1];
        player.reachedHalfCentury = player.reachedCentury = player.scoredHundredPlus = false;
        BatsmenInfo& bat = player.BatsmanList;
        bat.Status.clear();
        bat.RunsScored = bat.BallsPlayed = bat.Fours = bat.Sixes = bat.FOW = 0;
        bat.currPatnerShipRuns = bat.currPatnerShipBalls = 0;
        BowlerInfo& bowl = player.BowlerList;
        bowl.RunsGiven = bowl.BallsBowled = bowl.Maiden = bowl.Wicket = 0;
        bowl.maxBallInMatch = bowl.WicketsInBallCount = 0;
    }
}

} // namespace

// The services are reached through pointers, so those the caller passes must outlive this object.
// Nothing starts here; Start does that once the CONTROLLER selections are made.
GameModel::GameModel(const MatchServices& services, platform::Random& random)
    : services_(WithFallbacks(services)), random_(random) {}

void GameModel::Start() {
    BeginMatch();
}

// Checks the two chosen teams, loads the stored counters, then either restores the saved match or
// starts a new one. A failed check logs and returns before any counter or save is touched, so the
// caller gets no match and no exception.
void GameModel::BeginMatch() {
    services_.presentation->SetTimeScale(1.0f);
    if (!ValidTeamIndex(CONTROLLER::myTeamIndex) || !ValidTeamIndex(CONTROLLER::opponentTeamIndex) ||
        CONTROLLER::myTeamIndex == CONTROLLER::opponentTeamIndex) {
        platform::LogError(kTag, "no match: the user's team ", CONTROLLER::myTeamIndex, " and the opponent ",
                           CONTROLLER::opponentTeamIndex, " must be two different teams of the ",
                           CONTROLLER::TeamList.size(), " loaded");
        return;
    }
    for (const int index : {CONTROLLER::myTeamIndex, CONTROLLER::opponentTeamIndex}) {
        // introCompleted puts players 0 and 1 at the crease, so a shorter list could not supply an
        // opening pair.
        if (CONTROLLER::TeamList[index].PlayerList.size() < 2) {
            platform::LogError(kTag, "no match: team ", index, " has fewer than two players");
            return;
        }
    }
    // The counters must be loaded before the branch: a restored match carries on from them, while
    // NewGame clears them again. It also fills savedStreaks_, which SaveStreaks compares against.
    LoadCountersAndStreaks();
    // A two-player match is not resumed: even with GameStartsFromSave set it takes the NewGame
    // branch.
    if (CONTROLLER::GameStartsFromSave && CONTROLLER::PlayModeSelected != PlayMode::kTwoPlayer) {
        ContinueGame();
    } else {
        if (CONTROLLER::PlayModeSelected == PlayMode::kSuperOver) ResetCurrentMatchDetails();
        if (CONTROLLER::PlayModeSelected == PlayMode::kTestMatch) CONTROLLER::currentInnings = 0;
        NewGame();
    }
    std::string status;
    if (services_.profile->GetString("tstatus", status)) CONTROLLER::tournamentStatus = status;
}

// Clears what the previous match left in the profile and rewards, then hands over to StartGame.
// The clearing has to come first, because StartGame can run as far as the first ball before it
// returns.
void GameModel::NewGame() {
    services_.ground->RefreshLoftMeter();
    if (CONTROLLER::PlayModeSelected == PlayMode::kSuperOver) {
        services_.profile->SetInt("SOMyTeamIndex", CONTROLLER::myTeamIndex);
        services_.profile->SetInt("SOOppTeamIndex", CONTROLLER::opponentTeamIndex);
    }
    if (CONTROLLER::PlayModeSelected == PlayMode::kTestMatch) CONTROLLER::NewInnings = true;
    ClearCountersAndOfferKeys();
    services_.rewards->ClearPerMatch();
    // A new match may end with the very figures of the last one paid: the marker that stops a finished
    // match paying twice names the last match only until the next one starts.
    services_.profile->DeleteKey(kLastPaidMatchKey);
    FormatNames();
    TrimLastSpaces();
    // Both flags are lowered before StartGame. With gameOverShown_ still set from the last match,
    // ShowGameOverOnce would return without showing the result of this one.
    gameCompleted = false;
    gameOverShown_ = false;
    StartGame();
}

// Sets the limits of the match and opens innings 0. currentInnings must be 0 before
// ResetVariables, because SetTeamIndex, reached through it, uses the innings number to pick the
// batting side and to decide whether to clear the figures.
void GameModel::StartGame() {
    CONTROLLER::NewInnings = true;
    CONTROLLER::totalWickets = 10;
    if (CONTROLLER::PlayModeSelected == PlayMode::kSuperOver) {
        CONTROLLER::totalOvers = 1;
        CONTROLLER::totalWickets = 2;
    }
    CONTROLLER::currentInnings = 0;
    ResetVariables();
    achievements.clear();
}

// StartGame is skipped on this path, so the wicket limit is set here instead. If the restore
// fails, the player gets a new match rather than an error.
void GameModel::ContinueGame() {
    CONTROLLER::totalWickets = CONTROLLER::PlayModeSelected == PlayMode::kSuperOver ? 2 : 10;
    if (!services_.save->RestoreMatch(*this)) {
        platform::LogWarning(kTag, "the saved match could not be restored; a new match starts");
        // The flag must be cleared before NewGame: while it is set, SetTeamIndex keeps the teams'
        // figures, and the new match could open with scores from a half-read save.
        CONTROLLER::GameStartsFromSave = false;
        NewGame();
        return;
    }
    FormatNames();
    TrimLastSpaces();
}

// Resets the per-innings state of the model and then opens the innings. Both StartGame and
// TargetScreenContinue use it, so whatever must not carry over from the first innings to the
// second belongs here.
void GameModel::ResetVariables() {
    runsScoredInOver = WicketsInOver = currentPartnership = 0;
    NewBatsmanIndex = 0;
    IsWicketBall = inningsCompleted = levelCompleted = false;
    currentBall = -1;
    batsmanOutIndex = -1;
    isValidBall = true;
    maxRunsReached = maxWidesReached = fourInOver = sixInOver = maxSixes = false;
    inningsClosedEarly_ = false;
    awaitingDelivery_ = awaitingNextStep_ = false;
    snapshot_.valid = false;
    services_.profile->DeleteKey(kPartnershipXpKey);
    // This comes last because NewInnings may not just prepare: in two-player mode it runs straight
    // on to BowlNextBall, and a reset placed after it would wipe the state of a delivery already
    // under way.
    NewInnings();
}

// Prepares the CONTROLLER state, texts, shot records and ground for the innings in currentInnings,
// then starts the opening sequence. The caller must have set currentInnings already.
void GameModel::NewInnings() {
    if (CONTROLLER::PlayModeSelected == PlayMode::kTestMatch) {
        // Cleared ahead of SetTeamIndex, so that innings 0 of a test match begins with the figures
        // wiped.
        CONTROLLER::GameStartsFromSave = false;
        CONTROLLER::NewInnings = true;
    }
    // The keeper's edge allowance is an innings' allowance in every mode: cleared only at the match's end,
    // it would be spent in the first innings and the side batting second would never edge one.
    char key[40];
    // This key is the name followed by the mode number, the reverse of ModeKey. DeleteKey sees the
    // array as text up to its first null byte, so the digits WriteNumber adds must end with one.
    const size_t length = std::strlen(kEdgeCountKey);
    std::memcpy(key, kEdgeCountKey, length);
    WriteNumber(key + length, CONTROLLER::PlayModeSelected);
    services_.profile->DeleteKey(key);
    for (const int index : {CONTROLLER::myTeamIndex, CONTROLLER::opponentTeamIndex})
        if (ValidTeamIndex(index)) CONTROLLER::TeamList[index].noofDRSLeft = 2;
    // The sides must be settled before the lines below: BattingTeamInfo needs the batting index,
    // and RebuildTexts needs totalOvers, PowerPlayOver and SlogOverValue.
    SetTeamIndex();
    CONTROLLER::NewOver = true;
    CONTROLLER::RunRate = 0;
    CONTROLLER::StrikerIndex = 0;
    CONTROLLER::NonStrikerIndex = 1;
    CONTROLLER::continousWickets = CONTROLLER::continousBoundaries = CONTROLLER::continousSixes = 0;
    CONTROLLER::RunsInAOver = CONTROLLER::WideInAOver = CONTROLLER::DotInAOver = 0;
    CONTROLLER::InningsCompleted = false;
    for (auto& text : BattingTeamInfo().ballUpdate)
        text.clear();
    RebuildTexts();

    const int overs = CONTROLLER::Overs[static_cast<size_t>(CONTROLLER::oversSelectedIndex) % 10];
    // Twelve entries for each over and one more: 5 overs give 61. A zero or negative overs value
    // still gives one entry, so index 0 exists. All the Wagon_ lists get the same length, so one
    // index can serve them together.
    const size_t entries = static_cast<size_t>(12 * (overs > 0 ? overs : 0) + 1);
    CONTROLLER::Wagon_PlayedBy.assign(entries, 0);
    CONTROLLER::Wagon_RunScored.assign(entries, 0);
    CONTROLLER::Wagon_NoOfBounce.assign(entries, 0);
    CONTROLLER::Wagon_BallAngle.assign(entries, 0.0f);
    CONTROLLER::Wagon_FirstPitchHeight.assign(entries, 0.0f);
    CONTROLLER::Wagon_SecondPitchHeight.assign(entries, 0.0f);
    CONTROLLER::Wagon_ThirdPitchHeight.assign(entries, 0.0f);
    CONTROLLER::Wagon_FirstPitchPoint.assign(entries, platform::Vec3(0));
    CONTROLLER::Wagon_SecondPitchPoint.assign(entries, platform::Vec3(0));
    CONTROLLER::Wagon_ThirdPitchPoint.assign(entries, platform::Vec3(0));
    CONTROLLER::Wagon_FinalPitchPoint.assign(entries, platform::Vec3(0));

    services_.ground->NewInnings();
    services_.ground->ResetFielders();
    // Two-player mode has no opening screen and goes on at once. The other two branches return
    // with the innings waiting, until Resume receives LevelCardDone or IntroDone and calls
    // introCompleted.
    if (CONTROLLER::PlayModeSelected == PlayMode::kTwoPlayer)
        introCompleted();
    else if (CONTROLLER::PlayModeSelected == PlayMode::kSuperOver ||
             CONTROLLER::PlayModeSelected == PlayMode::kSuperChase)
        services_.presentation->ShowLevelCard(CONTROLLER::PlayModeSelected, *this);
    else
        ShowGroundPreview();
}

// Works out from meFirstBatting and currentInnings who bats, then sets the overs and phase limits
// that depend on the mode. It has to run again whenever currentInnings changes.
void GameModel::SetTeamIndex() {
    const bool userFirst = CONTROLLER::meFirstBatting == 1;
    // Even innings belong to the side that batted first. With meFirstBatting 1 the user bats in
    // innings 0 and 2; with 0, innings 0 gives true == false, so the opponent bats and the user
    // follows in innings 1.
    const bool userBatsNow = (CONTROLLER::currentInnings % 2 == 0) == userFirst;
    CONTROLLER::BattingTeamIndex = userBatsNow ? CONTROLLER::myTeamIndex : CONTROLLER::opponentTeamIndex;
    CONTROLLER::BowlingTeamIndex = userBatsNow ? CONTROLLER::opponentTeamIndex : CONTROLLER::myTeamIndex;
    // BatTeamIndex and BowlTeamIndex are not places in TeamList: 0 stands for the user's side and
    // 1 for the opponent's. UserBats relies on this.
    CONTROLLER::BatTeamIndex = userBatsNow ? 0 : 1;
    CONTROLLER::BowlTeamIndex = userBatsNow ? 1 : 0;

    const auto oversAt = [](int index) {
        if (index < 0 || index >= 10) {
            platform::LogWarning(kTag, "overs choice ", index, " is outside the table; the first is used");
            index = 0;
        }
        return CONTROLLER::Overs[static_cast<size_t>(index)];
    };
    if (CONTROLLER::PlayModeSelected == PlayMode::kSuperOver) {
        CONTROLLER::totalOvers = 1;
    } else if (CONTROLLER::PlayModeSelected == PlayMode::kSuperChase) {
        CONTROLLER::totalOvers = oversAt(CONTROLLER::CTLevelId);
        CONTROLLER::InningsCompleted = false;
    } else if (CONTROLLER::PlayModeSelected != PlayMode::kTwoPlayer) {
        CONTROLLER::totalOvers = oversAt(CONTROLLER::oversSelectedIndex);
    }
    if (CONTROLLER::PlayModeSelected == PlayMode::kSuperOver) {
        // With one over, GetOverStr finds no power play, as overs < 0 cannot hold, and reports
        // slog overs only when six balls have been counted.
        PowerPlayOver = 0;
        SlogOverValue = 1;
    } else {
        // Whole parts of 0.3 and 0.2 of the overs, in whole numbers so that no rounding can move them.
        PowerPlayOver = CONTROLLER::totalOvers * 3 / 10;
        // For 20 overs the power play covers the first 6 and the slog starts once 16 are complete.
        // For 5 overs the results are 1 and 4, as 15 / 10 is cut down to 1.
        SlogOverValue = CONTROLLER::totalOvers - CONTROLLER::totalOvers * 2 / 10;
    }
    // Only a fresh first innings wipes the figures. In innings 1 the first side's score is still
    // needed for the target, and a restored match must keep what the save brought back.
    if (CONTROLLER::currentInnings == 0 && !CONTROLLER::GameStartsFromSave) ClearMatchFigures();
    const size_t innings = static_cast<size_t>(CONTROLLER::currentInnings) % 4;
    // The side is recorded per innings so that ShowTargetScreen can still find who batted first
    // after the sides have changed over.
    CONTROLLER::BattingTeam[innings] = CONTROLLER::BattingTeamIndex;
    CONTROLLER::BowlingTeam[innings] = CONTROLLER::BowlingTeamIndex;
    CONTROLLER::wickerKeeperIndex = BowlingTeamInfo().KeeperIndex;
    CONTROLLER::BattingTeamName = BattingTeamInfo().teamName;
    CONTROLLER::BowlingTeamName = BowlingTeamInfo().teamName;
    services_.scorecards->HideScoreboardStrip();
}

void GameModel::ClearMatchFigures() {
    // Each team's own list is walked, whatever the length of the other's.
    for (const int index : {CONTROLLER::myTeamIndex, CONTROLLER::opponentTeamIndex})
        if (ValidTeamIndex(index)) ClearTeamFigures(CONTROLLER::TeamList[index], loftValues);
}

void GameModel::ResetCurrentMatchDetails() {
    ClearMatchFigures();
    currentBall = -1;
    runsScoredInOver = WicketsInOver = currentPartnership = 0;
}

void GameModel::FormatNames() {
    for (const int index : {CONTROLLER::myTeamIndex, CONTROLLER::opponentTeamIndex}) {
        if (!ValidTeamIndex(index)) continue;
        if (index == CONTROLLER::opponentTeamIndex && index == CONTROLLER::myTeamIndex) break;
        for (PlayerInfo& player : CONTROLLER::TeamList[index].PlayerList)
            FormatPlayerName(player);
    }
}

// The qualified call in the loop reaches the free function. Without the namespace the member of
// the same name would hide it and the call would not compile.
void GameModel::TrimLastSpaces() {
    for (const int index : {CONTROLLER::myTeamIndex, CONTROLLER::opponentTeamIndex}) {
        if (!ValidTeamIndex(index)) continue;
        for (PlayerInfo& player : CONTROLLER::TeamList[index].PlayerList)
            cricket::TrimLastSpaces(player.PlayerName);
    }
}

void GameModel::ShowGroundPreview() {
    action = -20;
    services_.presentation->PlayIntro(*this);
}

// Puts the opening pair in and leads to the first card or ball. NewInnings calls it directly in
// two-player mode; otherwise it runs when Resume reports the intro or level card done.
void GameModel::introCompleted() {
    action = -1;
    CONTROLLER::StrikerIndex = 0;
    CONTROLLER::NonStrikerIndex = 1;
    // Holds the index of the last batsman sent in: players 0 and 1 are at the crease, so the next
    // one is 2. CheckForAllOut counts from this value.
    NewBatsmanIndex = 1;
    for (const int id : {0, 1})
        if (PlayerInfo* opener = BattingPlayer(id)) opener->BatsmanList.Status = "not out";
    services_.scorecards->ResetCards();
    services_.scorecards->OverCompleted();
    services_.scorecards->ScoreboardNewOver();
    IntroOver();
}

// Modes from kSuperOver to kTwoPlayer go straight to play, the rest see the batting card first.
// The range test depends on the numeric order of the PlayMode values, so a new mode's number
// decides its path here.
void GameModel::IntroOver() {
    services_.ground->IntroCompleted();
    const int mode = CONTROLLER::PlayModeSelected;
    if (mode >= PlayMode::kSuperOver && mode <= PlayMode::kTwoPlayer)
        BowlingCardContinue();
    else
        ShowBattingScoreCard();
}

// Picks the card to show between overs and at the end of an innings, then waits; the Resume steps
// carry the flow on to ShowScoreCard. Two-player mode returns early, with only the preview camera
// switched off.
void GameModel::ShowBattingScoreCard() {
    services_.ground->ShowPreviewCamera(false);
    const int mode = CONTROLLER::PlayModeSelected;
    if (mode == PlayMode::kTwoPlayer) return;
    isGamePaused = false;
    action = 0;
    if (mode == PlayMode::kSuperOver && !UserBats()) {
        services_.scorecards->ShowBowlingCard(*this);
        return;
    }
    if (mode == PlayMode::kSuperChase) services_.adverts->ShowInterstitial();
    // The summary is for a break in mid-innings: at least one ball must have been counted. Before
    // the first ball, or once the innings is over, the batting card comes instead.
    if (mode <= PlayMode::kWorldCup && BattingTeamInfo().currentMatchBalls >= 1 && !inningsCompleted) {
        services_.scorecards->ShowAfterOverSummary(*this);
        return;
    }
    services_.scorecards->ShowBattingCard(*this);
}

// The bowling card introduces a coming over, so a finished innings skips it and goes on to
// ShowScoreCard, which ends the innings or the match.
void GameModel::ShowBowlingCardOrContinue() {
    if (inningsCompleted)
        ShowScoreCard();
    else
        services_.scorecards->ShowBowlingCard(*this);
}

void GameModel::BowlingCardContinue() {
    // The optional replay of the over in the ball-simulation view is presentation; the match goes on.
    ShowScoreCard();
}

// Every path through the cards meets here. An open innings gets its next ball, a finished first
// innings the target screen, and any later one the game-over screen.
void GameModel::ShowScoreCard() {
    action = -1;
    if (CONTROLLER::isFromAutoPlay) services_.save->SaveInGameMatch(*this);
    if (!inningsCompleted) {
        services_.ground->ResetFielders();
        isGamePaused = false;
        services_.ground->GameIsPaused(false);
        services_.scorecards->UpdateScoreboard();
        BowlNextBall();
        return;
    }
    if (CONTROLLER::currentInnings >= 1) {
        gameCompleted = true;
        services_.scorecards->ShowScoreboard(false);
        ShowGameOverOnce();
    } else {
        ShowTargetScreen();
    }
}

void GameModel::ShowTargetScreen() {
    const int firstInnings = CONTROLLER::BattingTeam[0];
    // The side is looked up by innings 0, not as the current batting side. A total of 45 sets a
    // target of 46; with no valid team recorded, the total counts as 0 and the target is 1.
    const int firstTotal =
        ValidTeamIndex(firstInnings) ? CONTROLLER::TeamList[firstInnings].currentMatchScores : 0;
    CONTROLLER::TargetToChase = firstTotal + 1;
    action = 10;
    services_.results->ShowTargetScreen(CONTROLLER::TargetToChase, *this);
}

// currentInnings moves to 1 before ResetVariables, because SetTeamIndex swaps the sides by it. At
// 0 the same side would bat again and its first-innings score would be cleared.
void GameModel::TargetScreenContinue() {
    CONTROLLER::isAutoPlayed = false;
    CONTROLLER::currentInnings = 1;
    ResetVariables();
}

void GameModel::ShowGameOverOnce() {
    gameCompleted = true;
    awaitingDelivery_ = false;
    // More than one path can report the end of a match. The latch is set before ShowGameOver is
    // called, so even a call made from inside it returns here, and it stays set until NewGame.
    if (gameOverShown_) return;
    gameOverShown_ = true;
    services_.results->ShowGameOver(*this);
    // The finished match and what it paid reach the disk now, not at the next second's sync.
    if (platform::Engine* engine = platform::Engine::Current()) engine->SyncStores();
}

// Clears the per-over state and sends the flow to the cards, or in two-player mode straight to the
// next ball. It assumes the innings goes on: AutoplayCheckForOverComplete tests for its end first.
void GameModel::NewOver() {
    CanPauseGame = false;
    fourInOver = sixInOver = maxRunsReached = false;
    if (UserBats()) {
        // PowerPlay is as GetOverStr last set it, so the texts must have been rebuilt for the
        // current ball count before this choice is made.
        computerFielderChangeIndex = CONTROLLER::PowerPlay ? random_.Range(1, 6) : random_.Range(6, 11);
    }
    currentBall = -1;
    runsScoredInOver = 0;
    // The per-over counters start again with every over.
    WicketsInOver = 0;
    CONTROLLER::RunsInAOver = CONTROLLER::WideInAOver = CONTROLLER::DotInAOver = 0;
    // The ball texts belong to the batting side, and they must be emptied before ScoreboardNewOver
    // is told of the new over.
    for (auto& text : BattingTeamInfo().ballUpdate)
        text.clear();
    services_.scorecards->ScoreboardNewOver();
    services_.scorecards->ShowScoreboard(false);
    services_.ground->ShowPreviewCamera(false);
    // In two-player mode this branch runs through ShowScoreCard to BowlNextBall before it returns,
    // so the calls below it come after that ball has been asked for.
    if (CONTROLLER::PlayModeSelected == PlayMode::kTwoPlayer) {
        BowlingCardContinue();
    } else {
        if (CONTROLLER::PlayModeSelected == PlayMode::kSuperChase) services_.results->RefreshChaseText();
        ShowBattingScoreCard();
    }
    if (!CONTROLLER::isAutoplay) services_.scorecards->OverCompleted();
    services_.ground->NewOver();
    services_.ground->RefreshLoftMeter();
}

// The callback is optional; when none is set the request is dropped. CancelRun works the same way.
void GameModel::InitRun(bool run) {
    if (onInitRun) onInitRun(run);
}

void GameModel::CancelRun() {
    if (onCancelRun) onCancelRun();
}

// The screens, animations and adverts report back here when they finish, and each step picks the
// method that carries the match on. Steps in the first switch are accepted at any time; those in
// the second only while awaitingNextStep_ is set.
void GameModel::Resume(MatchStep step) {
    switch (step) {
    case MatchStep::IntroDone:
    case MatchStep::LevelCardDone:
        introCompleted();
        return;
    case MatchStep::SummaryDone:
        if (UserBats())
            services_.scorecards->ShowBowlingCard(*this);
        else
            services_.scorecards->ShowBattingCard(*this);
        return;
    case MatchStep::BattingCardDone:
        ShowBowlingCardOrContinue();
        return;
    case MatchStep::BowlingCardDone:
        BowlingCardContinue();
        return;
    case MatchStep::TargetScreenDone:
        TargetScreenContinue();
        return;
    case MatchStep::RebowlOfferExpired:
        DisableRVPopUp();
        return;
    case MatchStep::RewardedAdvertWatched:
        RebowlLastBall();
        return;
    case MatchStep::GeneratingScoreDone:
        GeneratingScoreDone();
        return;
    default:
        break;
    }
    // The steps that settle a delivery; one that ends after the match has moved on (an offer answered
    // while an animation still ran) is ignored.
    if (!awaitingNextStep_) return;
    switch (step) {
    case MatchStep::CelebrationDone:
        CelebrationDone();
        return;
    case MatchStep::BoundaryAnimationDone:
        CheckForOverComplete();
        return;
    case MatchStep::WicketAnimationDone:
        // The replay comes between the wicket and the new batsman. afterReplay_ has to be set
        // before ShowReplay, since AfterReplay, run on ReplayDone, needs to know that a batsman is
        // still to come in.
        if (lastNoBall_ && CONTROLLER::canShowReplay) {
            afterReplay_ = After::NewBatsman;
            services_.presentation->ShowReplay(*this);
        } else {
            StartNewBatsman();
        }
        return;
    case MatchStep::ReplayDone:
        AfterReplay();
        return;
    case MatchStep::NewBatsmanDone:
        CheckForOverComplete();
        return;
    default:
        return;
    }
}

// Decides at the end of an autoplayed over between another over and the end of the innings. The
// result is stored in inningsCompleted, which the card methods read later to choose their way.
void GameModel::AutoplayCheckForOverComplete() {
    inningsCompleted = CheckForInningsComplete();
    if (!inningsCompleted) {
        services_.ground->ShowPreviewCamera(false);
        NewOver();
        return;
    }
    StopPlayForInningsEnd();
    services_.scorecards->InningsCompleted();
    // Time stands still while the score screen is up and GeneratingScoreDone sets it back to 1.
    // BeginMatch does so too, so a match left at this screen does not freeze the next one.
    services_.presentation->SetTimeScale(0.0f);
    services_.presentation->ShowGeneratingScore(*this);
}

void GameModel::GeneratingScoreDone() {
    services_.presentation->SetTimeScale(1.0f);
    // inningsCompleted is still true here, so after innings 0 the batting card leads to the target
    // screen and not to another over. After the second innings the save is deleted before the
    // result is shown, so the finished match is not there to resume.
    if (CONTROLLER::currentInnings == 0) {
        services_.save->SaveInGameMatch(*this);
        ShowBattingScoreCard();
    } else {
        services_.save->DeleteFile();
        isGamePaused = false;
        ShowGameOverOnce();
    }
}

// Moves the striker's loft meter after a ball and keeps it between 30 and 100. It reads
// StrikerIndex, so it must run while that still names the batsman who faced the ball.
void GameModel::UpdateLoftMeter(int runsScored, bool isWicket) {
    PlayerInfo* striker = BattingPlayer(CONTROLLER::StrikerIndex);
    if (!striker) return;
    float meter = striker->LoftMeterFillVal;
    // A power shot replaces the meter instead of adding to it, by pairs of wickets lost: 5 down
    // gives 70 - 2 * 2 = 66, and 8 down gives 70 - 2.5 * 4 = 60. Otherwise a meter below 100 moves
    // by the confidence step, while a full one stays full.
    if (CONTROLLER::prevPowerShot) {
        const int wickets = BattingTeamInfo().currentMatchWickets;
        const int half = wickets / 2;
        meter = 70.0f - (wickets <= 6 ? 2.0f : 2.5f) * static_cast<float>(half);
    } else if (meter < 100.0f) {
        meter += static_cast<float>(setConfidence(runsScored, isWicket));
    }
    if (meter > 100.0f) meter = 100.0f;
    // Written as a negated test so that a NaN meter, for which each comparison is false, also
    // becomes 30.
    if (!(meter > 30.0f)) meter = 30.0f;
    striker->LoftMeterFillVal = meter;
    // The flag counts for one ball only; left set, it would recompute the meter from the wickets
    // on the next ball as well.
    CONTROLLER::prevPowerShot = false;
    services_.ground->RefreshLoftMeter();
    if (runsScored == 2) services_.ground->RefreshLoftMeter();
}

// Closes the innings without waiting for the ball in progress: the flags are set as if a delivery
// had just been settled, and CheckForOverComplete takes over. After the match has ended it does
// nothing. ResetVariables lowers inningsClosedEarly_ for the next innings.
void GameModel::EndInningsEarly() {
    if (gameCompleted) return;
    inningsClosedEarly_ = true;
    inningsCompleted = true;
    awaitingDelivery_ = false;
    awaitingNextStep_ = true;
    rebowlStatus = 2;
    CheckForOverComplete();
}

// ---- Texts and helpers

void GameModel::RebuildTexts() {
    // Builds the texts from the batting side's figures: 45 runs for 3 wickets gives "45/3", and 15
    // balls of a 5-over innings give "2.3(5)". Two-player mode leaves out the total in brackets.
    const TeamInfo& team = BattingTeamInfo();
    char buffer[32];
    int at = WriteNumber(buffer, team.currentMatchScores);
    buffer[at++] = '/';
    at += WriteNumber(buffer + at, team.currentMatchWickets);
    ScoreStr.assign(buffer, static_cast<size_t>(at));

    ExtraStr.assign(services_.texts->GetText(kExtrasText));
    ExtraStr += ' ';
    at = WriteNumber(buffer, team.currentMatchExtras);
    ExtraStr.append(buffer, static_cast<size_t>(at));

    OversStr = GetOverStr();
    if (CONTROLLER::PlayModeSelected != PlayMode::kTwoPlayer) {
        buffer[0] = '(';
        at = 1 + WriteNumber(buffer + 1, CONTROLLER::totalOvers);
        buffer[at++] = ')';
        OversStr.append(buffer, static_cast<size_t>(at));
    }
}

// Besides returning the text, this refreshes PowerPlay, SlogOvers and the run rates, so it must
// run after each change to balls or score. 15 balls give "2.3": two complete overs and three
// balls.
std::string GameModel::GetOverStr() {
    const TeamInfo& team = BattingTeamInfo();
    const int balls = team.currentMatchBalls;
    const int overs = balls / 6;
    // PowerPlayOver is a count of overs, compared with completed ones. At 1, balls 0 to 5 are in
    // the power play and it ends when the sixth is counted.
    CONTROLLER::PowerPlay = overs < PowerPlayOver;
    CONTROLLER::SlogOvers = SlogOverValue <= overs;
    // Without a ball there is nothing to divide by, so RunRate keeps the 0 that NewInnings gave
    // it. The required rate below likewise keeps its last value when no balls remain.
    if (balls > 0)
        CONTROLLER::RunRate = static_cast<float>(RateInHundredths(team.currentMatchScores, balls)) / 100.0f;
    const int remaining = CONTROLLER::totalOvers * 6 - balls;
    if (CONTROLLER::currentInnings == 1 && remaining > 0) {
        CONTROLLER::ReqRunRate = static_cast<float>(RateInHundredths(
                                     CONTROLLER::TargetToChase - team.currentMatchScores, remaining)) /
                                 100.0f;
    }
    char buffer[28];
    int at = WriteNumber(buffer, overs);
    buffer[at++] = '.';
    at += WriteNumber(buffer + at, balls % 6);
    return std::string(buffer, static_cast<size_t>(at));
}

// With runs 2, "4|a^1|b^" becomes "4|a^3|b^": earlier entries and the text after the bar are
// copied as they are. Empty text, or a last entry without a readable number, comes back unchanged.
std::string GameModel::addToPreviousBall(std::string_view ballStr, int runs) {
    // Entries "number|rest", each followed by "^"; the last entry's number grows by `runs`.
    if (ballStr.empty()) return std::string(ballStr);
    std::string_view body = ballStr;
    // The closing "^" is taken off first; otherwise the search for the last separator would find
    // it and the last entry would look empty. The result gets it back even if the input lacked it.
    if (body.back() == '^') body.remove_suffix(1);
    const size_t lastStart = body.rfind('^') == std::string_view::npos ? 0 : body.rfind('^') + 1;
    const std::string_view last = body.substr(lastStart);
    const size_t bar = last.find('|');
    const std::string_view number = last.substr(0, bar);
    int value = 0;
    bool negative = false;
    size_t i = 0;
    if (!number.empty() && number[0] == '-') {
        negative = true;
        i = 1;
    }
    // True for an entry with nothing before its bar and for a lone minus sign; neither has a digit
    // to read.
    if (i == number.size()) {
        platform::LogWarning(kTag, "ball entry without a number: '", last, "' left as it was");
        return std::string(ballStr);
    }
    for (; i < number.size(); ++i) {
        // The size is tested before the next digit is added. The largest value let through is
        // 100000000, which grows to at most 1000000009 and still fits an int.
        if (number[i] < '0' || number[i] > '9' || value > 100000000) {
            platform::LogWarning(kTag, "ball entry without a number: '", last, "' left as it was");
            return std::string(ballStr);
        }
        value = value * 10 + (number[i] - '0');
    }
    if (negative) value = -value;
    std::string result(body.substr(0, lastStart));
    result += std::to_string(value + runs);
    if (bar != std::string_view::npos) result += last.substr(bar);
    result += '^';
    return result;
}

// The argument is ignored: the answer comes from the record SetTeamIndex made for the current
// innings. The remainder keeps the index inside the four entries.
int GameModel::getCurrentBattingTeam(int) const {
    return CONTROLLER::BattingTeam[static_cast<size_t>(CONTROLLER::currentInnings) % 4];
}

int GameModel::getCurrentBowlTeam(int) const {
    return CONTROLLER::BowlingTeam[static_cast<size_t>(CONTROLLER::currentInnings) % 4];
}

int GameModel::getBowlingTeamIndex() const {
    return getCurrentBowlTeam();
}

const std::string& GameModel::GetBowlerShortName(int playerID) const {
    // The method returns a reference, so an unknown player needs an empty string that outlives the
    // call.
    static const std::string none;
    const PlayerInfo* bowler = BowlingPlayer(playerID);
    return bowler ? bowler->ScoreboardName : none;
}

int GameModel::GetStrikeRate(int playerID) const {
    const PlayerInfo* batsman = BattingPlayer(playerID);
    // Before the first ball the rate is 0, which also avoids a division by zero. Otherwise the
    // fraction is cut off: 7 runs from 3 balls give 700 / 3 = 233.
    if (!batsman || batsman->BatsmanList.BallsPlayed <= 0) return 0;
    return batsman->BatsmanList.RunsScored * 100 / batsman->BatsmanList.BallsPlayed;
}

// introCompleted starts the index at 1. With a limit of 2 wickets, index 2 is the last batsman
// allowed in and 3 means all out; with 10, it takes 11.
bool GameModel::CheckForAllOut() const {
    return NewBatsmanIndex > CONTROLLER::totalWickets;
}

// Rounds to one decimal place, with halves going away from zero: 7.46 becomes 74.6, then 75, then
// 7.5.
float GameModel::setToDecimal(float value) {
    return std::round(value * 10.0f) / 10.0f;
}

int GameModel::setConfidence(int scoredRuns, bool isBeaten) const {
    return LoftMeterStep(scoredRuns, isBeaten, CONTROLLER::difficultyMode, CONTROLLER::oversSelectedIndex,
                         confidenceMultiplier);
}

bool GameModel::UserBats() const {
    return CONTROLLER::BatTeamIndex == 0;
}

// Callers can use the result without a check, as an invalid index yields the blank team.
// BattingPlayer returns null in that case, so its callers must test.
TeamInfo& GameModel::BattingTeamInfo() const {
    return ValidTeamIndex(CONTROLLER::BattingTeamIndex) ? CONTROLLER::TeamList[CONTROLLER::BattingTeamIndex]
                                                        : EmptyTeam();
}

TeamInfo& GameModel::BowlingTeamInfo() const {
    return ValidTeamIndex(CONTROLLER::BowlingTeamIndex) ? CONTROLLER::TeamList[CONTROLLER::BowlingTeamIndex]
                                                        : EmptyTeam();
}

// The pointer leads into the team's own list, so changes through it are kept, but it must not be
// held across anything that resizes PlayerList.
PlayerInfo* GameModel::BattingPlayer(int id) const {
    if (!ValidTeamIndex(CONTROLLER::BattingTeamIndex)) return nullptr;
    auto& list = CONTROLLER::TeamList[CONTROLLER::BattingTeamIndex].PlayerList;
    return id >= 0 && id < static_cast<int>(list.size()) ? &list[static_cast<size_t>(id)] : nullptr;
}

PlayerInfo* GameModel::BowlingPlayer(int id) const {
    if (!ValidTeamIndex(CONTROLLER::BowlingTeamIndex)) return nullptr;
    auto& list = CONTROLLER::TeamList[CONTROLLER::BowlingTeamIndex].PlayerList;
    return id >= 0 && id < static_cast<int>(list.size()) ? &list[static_cast<size_t>(id)] : nullptr;
}

// ---- Profile counters and streaks

std::string_view GameModel::ModeKey(std::string_view name) const {
    // The mode number goes in front of the name, so each mode has its own counters: mode 3 and
    // "abc" give "3abc". The view points into keyBuffer_, which the next call overwrites, so use
    // it at once. A name too long for the buffer is cut, and two such names could then share a
    // key.
    int at = WriteNumber(keyBuffer_.data(), CONTROLLER::PlayModeSelected);
    const size_t room = keyBuffer_.size() - static_cast<size_t>(at) - 1;
    const size_t length = name.size() < room ? name.size() : room;
    std::memcpy(keyBuffer_.data() + at, name.data(), length);
    return std::string_view(keyBuffer_.data(), static_cast<size_t>(at) + length);
}

void GameModel::SaveCounter(int GameModel::*counter, std::string_view name) {
    services_.profile->SetInt(ModeKey(name), this->*counter);
}

// Writes only the streaks that differ from the value last loaded or stored, which spares the
// profile needless writes. The order of values must match kStreakKeys and LoadCountersAndStreaks:
// wickets, sixes, boundaries.
void GameModel::SaveStreaks() {
    const int values[3] = {CONTROLLER::continousWickets, CONTROLLER::continousSixes,
                           CONTROLLER::continousBoundaries};
    for (size_t i = 0; i < 3; ++i) {
        if (savedStreaks_[i] == values[i]) continue;
        savedStreaks_[i] = values[i];
        services_.profile->SetInt(ModeKey(kStreakKeys[i]), values[i]);
    }
}

// A key the profile does not have reads as 0. The streaks loaded here are set to 0 again when
// NewInnings runs, but savedStreaks_ keeps the stored values, so the next SaveStreaks notices the
// change and writes it.
void GameModel::LoadCountersAndStreaks() {
    for (const auto& field : kCounterFields)
        this->*field.member = services_.profile->GetInt(ModeKey(field.name), 0);
    CONTROLLER::continousWickets = services_.profile->GetInt(ModeKey(kStreakKeys[0]), 0);
    CONTROLLER::continousSixes = services_.profile->GetInt(ModeKey(kStreakKeys[1]), 0);
    CONTROLLER::continousBoundaries = services_.profile->GetInt(ModeKey(kStreakKeys[2]), 0);
    savedStreaks_ = {CONTROLLER::continousWickets, CONTROLLER::continousSixes,
                     CONTROLLER::continousBoundaries};
}

// Clears each counter both in memory and in the profile; doing only one would let the old value
// return at the next load or save. The streak keys are not deleted here, as SaveStreaks overwrites
// them when they change.
void GameModel::ClearCountersAndOfferKeys() {
    for (const auto& field : kCounterFields) {
        this->*field.member = 0;
        services_.profile->DeleteKey(ModeKey(field.name));
    }
    for (const char* kind : kOfferKinds)
        services_.profile->DeleteKey(ModeKey(kind));
}

} // namespace cricket
