#include "ground/ground_match_runner.h"

#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/headless_match_services.h"
#include "core/records/play_mode.h"
#include "ground/ball_path.h"
#include "ground/batting_timing.h"
#include "ground/bowling_controls.h"
#include "ground/player_controls.h"
#include "ground/running_rules.h"
#include "platform/backend.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace cricket {
namespace {

constexpr const char* kTag = "ground";
constexpr size_t kBowlersInRotation = 5; // a T20 side's attack: four overs each

// The headless cards, except that the bowling card gives each over to the next bowler of the side's
// rotation, so that no bowler bowls two overs running when the side has two or more.
class RotatingBowlerCards : public HeadlessScorecards {
public:
    using HeadlessScorecards::HeadlessScorecards;
    // Sets the bowler before calling the base version, which therefore already finds him in
    // CurrentBowlerIndex. With a rotation of 6, 7, 8, 9, 10, the calls give 6, 7, 8, 9, 10 and
    // then 6 again.
    void ShowBowlingCard(GameModel& model) override {
        const int bowling = CONTROLLER::BowlingTeamIndex;
        const auto& teams = CONTROLLER::TeamList;
        if (bowling >= 0 && bowling < static_cast<int>(teams.size())) {
            // The rotation is rebuilt only when the bowling side changes. The count of overs runs
            // on across the change: after two overs by the first side, the second side starts with
            // the third man of its rotation.
            if (bowling != bowlingTeam_) {
                bowlingTeam_ = bowling;
                rotation_ = GroundMatchRunner::BowlingRotation(teams[static_cast<size_t>(bowling)]);
            }
            if (!rotation_.empty()) CONTROLLER::CurrentBowlerIndex = rotation_[overs_++ % rotation_.size()];
        }
        HeadlessScorecards::ShowBowlingCard(model);
    }

private:
    int bowlingTeam_ = -1;
    std::vector<int> rotation_;
    size_t overs_ = 0;
};

// The headless results, except that the target screen can be left open: a run of one innings stops there,
// before the second innings asks for its first ball.
class TargetScreenHold : public HeadlessResults {
public:
    TargetScreenHold(MatchStepQueue& queue, bool hold) : HeadlessResults(queue), hold_(hold) {}
    // While holding, the base version is not called. The count is raised here instead, because
    // Run's stop condition reads it.
    void ShowTargetScreen(int target, GameModel& model) override {
        if (!hold_) {
            HeadlessResults::ShowTargetScreen(target, model);
            return;
        }
        ++targetScreens;
        lastTarget = target;
    }

private:
    bool hold_;
};

// The user's finger, timed to the needle: each ball it presses on the screen and lets go at the moment the
// ball reaches the z that puts the needle in the middle of the chosen band. The ball's next frames are flown
// ahead on a copy of its path (the flight is pure and the headless frame step is fixed), so the release is
// dated inside the frame it falls in, as a phone dates its touch events.
class TimedSwiper {
public:
    // Chooses the band and the sector of a ball as it is bowled.
    using Choice = std::function<void(TimingBand& band, int& sector)>;

    TimedSwiper(TimingBand band, std::vector<int> sectors, double frameSeconds, bool strikeKey)
        : band_(band), sectors_(std::move(sectors)), frameSeconds_(frameSeconds), strikeKey_(strikeKey) {}

    // Each ball's band and sector come from `choice` instead of the fixed band and the list of sectors.
    void ChooseEachBall(Choice choice) { choice_ = std::move(choice); }

    // Before each frame.
    void Step(GroundController& ground, platform::Input& input) {
        if (ground.battingBy != "user" || ground.computerBatsForUser) return;
        if (ground.deliveriesAsked != ball_) {
            ball_ = ground.deliveriesAsked;
            pressed_ = released_ = false;
            if (choice_) choice_(band_, sector_);
        }
        if (released_ || ground.action != 3 || ground.pauseTheBall || ground.batsmanTriggeredShot) return;
        const float target =
            BallZForMeter(TimingBandMiddle(band_, static_cast<float>(ground.btmPerfectValue)));
        const float z = ground.path.position.z;
        const float dt = static_cast<float>(std::min(frameSeconds_, platform::GameTime::kMaximumDeltaTime)) *
                         std::max(0.0f, platform::Time().timeScale);
        BallPath ahead = ground.path;
        BowlingBallStep(ahead, ground.spinValue, dt);
        const float next = ahead.position.z;
        BowlingBallStep(ahead, ground.spinValue, dt);
        const float afterNext = ahead.position.z;
        const platform::Vec2 from(640.0f, 300.0f);
        // The finger goes down a frame before it lifts, as a quick flick across the glass.
        if (!pressed_ && !strikeKey_ && afterNext >= target) {
            pressed_ = true;
            input.InjectPointer(kFinger, platform::PointerPhase::Began, from);
        }
        if (next < target && z < target) return;
        const double now = platform::Time().unscaledTime();
        const float f = next > z ? std::clamp((target - z) / (next - z), 0.0f, 1.0f) : 1.0f;
        const double at = now + frameSeconds_ * static_cast<double>(f);
        released_ = true;
        if (strikeKey_) {
            input.InjectKey(platform::Key::S, true, at);
            input.InjectKey(platform::Key::S, false, at);
            return;
        }
        if (!pressed_) {
            pressed_ = true;
            input.InjectPointer(kFinger, platform::PointerPhase::Began, from, at);
        }
        const int sector = choice_ ? sector_ : sectors_.empty() ? 1 : sectors_[swipes_++ % sectors_.size()];
        const float a = SwipeSectorCentre(sector) * platform::kDegToRad;
        // Screen y grows downwards.
        const platform::Vec2 to = from + platform::Vec2(120.0f * std::cos(a), -120.0f * std::sin(a));
        input.InjectPointer(kFinger, platform::PointerPhase::Ended, to, at);
    }

private:
    static constexpr int kFinger = 1;
    TimingBand band_;
    std::vector<int> sectors_;
    Choice choice_;
    int sector_ = 1;
    double frameSeconds_;
    int64_t ball_ = -1;
    size_t swipes_ = 0;
    bool strikeKey_ = false;
    bool pressed_ = false, released_ = false;
};

// A decent player's batting, drawn ball by ball (percent of balls). Three swipes in four are let go on
// time: perfect, good or a touch early. One in five comes late, mostly only slightly, and now and then one
// is far too early or too late.
struct BandShare {
    TimingBand band;
    int percent;
};
constexpr BandShare kPlayerBands[] = {
    {TimingBand::Perfect, 25},      {TimingBand::Good, 30}, {TimingBand::Early, 20},
    {TimingBand::SlightlyLate, 12}, {TimingBand::Late, 8},  {TimingBand::TooEarly, 3},
    {TimingBand::TooLate, 2},
};
// The directions go all round the wicket: the V in front (straight, covers, mid-wicket) gets most, square
// of the wicket less, the fine glides and edges behind the least.
struct SectorShare {
    int sector;
    int percent;
};
constexpr SectorShare kPlayerSectors[] = {
    {1, 24}, {2, 18}, {8, 18}, {3, 11}, {7, 13}, {4, 7}, {6, 9},
};
// He goes over the top (the power ring on) on about one ball in six.
constexpr int kPlayerLoftPercent = 16;
// He calls a run off once a fielder holds the ball this near the stumps it goes to, as the computer
// batsman stops.
constexpr float kPlayerStopDistance = 45.0f;

// The meters know the kinds by code: 0 fast, 3 medium, 1 and 2 the spinners (as the ground reads them).
int MetersBowlerType(const GroundController& ground) {
    if (ground.currentBowlerType == "fast") return 0;
    if (ground.currentBowlerType == "medium") return 3;
    const int kind = CONTROLLER::BowlerType;
    return kind == 1 || kind == 2 ? kind : 1;
}

platform::Vec3 PositionOr(const platform::GameObject* object, const platform::Vec3& fallback) {
    return object ? object->Position() : fallback;
}

// The user's hands on the player's own controls, for a side played as a person plays it. Batting, the
// swipes are timed by the TimedSwiper with a band and a direction drawn per ball (ChooseStroke), the power
// ring is set for some balls, and the Run key is held while the run is on as the computer batsman would
// judge it (C calls it off once the ball is picked up near the stumps). Bowling, the meters are stopped by
// taps where the computer bowler would have read them for this ball, and the pitching spot is dragged to
// the computer's own spot, so that the user's side bowls what the computer would, through the user's path
// (its pace, the overstepped no-ball, the full-toss trigger). The draws come from a random of their own, so
// the ground's draws stay the ground's.
class UserHands {
public:
    UserHands(uint64_t seed, double frameSeconds) : random_(seed ^ kOwnDraws), frameSeconds_(frameSeconds) {}

    void ChooseStroke(TimingBand& band, int& sector) {
        band = Pick(kPlayerBands).band;
        sector = Pick(kPlayerSectors).sector;
    }

    // Before each frame.
    void Step(GroundController& ground, platform::Input& input) {
        ChooseLoft(ground);
        CallRuns(ground, input);
        Bowl(ground, input);
    }

private:
    static constexpr uint64_t kOwnDraws = 0x75736572'68616e64ULL;
    static constexpr int kFinger = 2;
    static constexpr platform::Vec2 kCentre{640.0f, 360.0f};

    template <typename Share, size_t N>
    const Share& Pick(const Share (&shares)[N]) {
        int draw = random_.Range(0, 100);
        for (const Share& share : shares) {
            if (draw < share.percent) return share;
            draw -= share.percent;
        }
        return shares[N - 1];
    }

    float NextFrameSeconds() const {
        return static_cast<float>(std::min(frameSeconds_, platform::GameTime::kMaximumDeltaTime)) *
               std::max(0.0f, platform::Time().timeScale);
    }

    // The power ring is set for the ball before the bowler runs in, as a player taps it between balls.
    void ChooseLoft(GroundController& ground) {
        if (ground.battingBy != "user" || ground.computerBatsForUser || ground.deliveriesAsked == loftFor_)
            return;
        loftFor_ = ground.deliveriesAsked;
        const bool loft = random_.Range(0, 100) < kPlayerLoftPercent;
        if (ground.GetPowerIconStatus() != loft) ground.loftButtonClivked();
    }

    void CallRuns(GroundController& ground, platform::Input& input) {
        const bool userBats = ground.battingBy == "user" && !ground.computerBatsForUser;
        // A run already called goes on until a fielder has the ball near the stumps it is thrown to; then
        // C calls it off while the batsmen may still turn.
        if (userBats && ground.cancelButtonShown && ground.ballPickedByFielder) {
            const platform::Vec3 receiver =
                ground.throwReceiver ? ground.throwReceiver->Position()
                                     : PositionOr(ground.objects().WicketKeeper, platform::Vec3(0, 0, 9.76f));
            const float dx = ground.path.position.x - receiver.x, dz = ground.path.position.z - receiver.z;
            if (std::sqrt(dx * dx + dz * dz) < kPlayerStopDistance && !cancelPressed_) {
                cancelPressed_ = true;
                input.InjectKey(platform::Key::C, true);
            }
        } else if (cancelPressed_) {
            cancelPressed_ = false;
            input.InjectKey(platform::Key::C, false);
        }
        const double now = platform::Time().time();
        const bool runIsOn =
            userBats && ground.canTakeRun && !ground.edgeCatch && !ground.ballPickedByFielder &&
            now - ground.shotExecutionTime > running::kComputerRunWait &&
            running::TimeForAnotherRun(ground.ballConnectedTiming, ground.shortestBallPickupDistance,
                                       ground.computerRunJudgement, ground.fielderSpeed, now,
                                       ground.runsCompleted() > 0);
        if (runIsOn == runKeyHeld_) return;
        runKeyHeld_ = runIsOn;
        input.InjectKey(platform::Key::D, runIsOn);
    }

    void Bowl(GroundController& ground, platform::Input& input) {
        if (!ground.PlayerBowlsWithMeters()) return;
        if (ground.deliveriesAsked != ball_) {
            ball_ = ground.deliveriesAsked;
            spotDragged_ = false;
            // The computer bowler's reading of the meters for this ball, in full.
            pick_ = BowlingControls{};
            pick_.ActivateBowlingControls(true, MetersBowlerType(ground), ground.currentBowlerHand == "left",
                                          false, random_);
        }
        const BowlingControls& meters = ground.bowlingControls;
        if (meters.WaitingForPlayer() && ground.action == -1 && !ground.gamePaused &&
            !input.HasPendingEvents() && TapNow(meters, BowlingControls::IsPace(MetersBowlerType(ground))))
            input.Tap(kCentre);
        platform::GameObject* spotObject = ground.objects().BowlingSpot;
        if (ground.action == 2 && ground.userBowlerCanMoveBowlingSpot && !spotDragged_ && spotObject &&
            platform::Time().timeScale >= 1.0f) {
            spotDragged_ = true;
            const platform::Vec3 from = spotObject->Position();
            const platform::Vec3 to = ComputerSpot(ground, from.y);
            // A finger's drag moves the spot by SpotDragStep of its pixels.
            const platform::Vec2 perPixel = SpotDragStep(platform::Vec2(1.0f, 1.0f), true);
            const platform::Vec2 drag((to.x - from.x) / perPixel.x, (to.z - from.z) / perPixel.y);
            if (drag.x != 0.0f || drag.y != 0.0f) input.Swipe(kCentre, kCentre + drag, 5, kFinger);
        }
    }

    // A tap made now is read in the next frame, after that frame has moved the meter on: it is made when
    // the reading it will lock is the nearest this leg of the meter comes to the computer's.
    bool TapNow(const BowlingControls& meters, bool pace) const {
        const float dt = NextFrameSeconds();
        BowlingControls next = meters;
        next.UpdateMeters(dt);
        BowlingControls after = next;
        after.UpdateMeters(dt);
        if (meters.action == 0) {
            const float t = pick_.speedFill;
            return std::fabs(next.speedFill - t) <= std::fabs(after.speedFill - t) &&
                   std::fabs(next.speedFill - t) < 0.03f;
        }
        if (pace) return next.swingValue == std::clamp(pick_.swingValue, 0, 4);
        const float t = pick_.spinNeedleZ;
        return std::fabs(next.NeedleZ() - t) <= std::fabs(after.NeedleZ() - t) &&
               std::fabs(next.NeedleZ() - t) < 3.0f;
    }

    // Where the computer would pitch this ball, by its own choice and with its own per-over counters.
    platform::Vec3 ComputerSpot(const GroundController& ground, float spotHeight) {
        const GroundObjects& o = ground.objects();
        const bool left = ground.currentBatsmanHand == "left";
        ComputerSpotInput in;
        in.box.max = PositionOr(left ? o.LHBatsmanMaxBowlLimit : o.RHBatsmanMaxBowlLimit,
                                platform::Vec3(0.6f, 0.06f, 9.9f));
        in.box.min = PositionOr(left ? o.LHBatsmanMinBowlLimit : o.RHBatsmanMinBowlLimit,
                                platform::Vec3(-0.6f, 0.06f, 2.0f));
        in.rightHandedBatsman = !left;
        in.bowlerSideRight = ground.bowlerSide == "right";
        in.spotHeight = spotHeight;
        in.previousFullTossChance = fullTossChance_;
        const int batting = CONTROLLER::BattingTeamIndex;
        const int balls = batting >= 0 && batting < static_cast<int>(CONTROLLER::TeamList.size())
                              ? CONTROLLER::TeamList[static_cast<size_t>(batting)].currentMatchBalls
                              : 0;
        const int over = CONTROLLER::currentInnings * 1000 + balls / 6;
        if (over != over_) {
            over_ = over;
            counters_ = StraightLineCounters{};
        }
        const cricket::ComputerSpot chosen = ChooseComputerSpot(random_, in, counters_);
        fullTossChance_ = chosen.FullTossChance;
        return chosen.spot;
    }

    platform::Random random_;
    double frameSeconds_;
    int64_t ball_ = -1;
    BowlingControls pick_;
    bool spotDragged_ = false;
    bool runKeyHeld_ = false, cancelPressed_ = false;
    int64_t loftFor_ = -1;
    StraightLineCounters counters_;
    int over_ = -1;
    int fullTossChance_ = 10;
};

} // namespace

GroundWiring AttachGroundAndMatch(platform::Scene& scene, const GroundSceneValues& values,
                                  MatchServices services, platform::Random& random) {
    GroundWiring wiring;
    platform::GameObject* root = scene.CreateObject("GroundController");
    wiring.ground = root->AddComponent<GroundController>(random);
    wiring.ground->SetSceneValues(values);
    // The controller has to exist before the model, since the model receives it through the
    // services. `services` is a by-value copy, so the caller's own set keeps its old `ground`.
    services.ground = wiring.ground;
    wiring.model = root->AddComponent<GameModel>(services, random);
    wiring.ground->Connect(*wiring.model);
    return wiring;
}

void GroundMatchRunner::LoadPracticeTeams() {
    CONTROLLER::TeamList.clear();
    for (const char* name : {"Harbour", "Uplands"}) {
        TeamInfo team;
        team.teamName = name;
        team.abbrevation = std::string(name).substr(0, 3);
        team.rank = "1";
        for (int i = 0; i < 11; ++i) {
            PlayerInfo player;
            player.PlayerName = std::string(name) + " Player" + std::to_string(i + 1);
            // Left-handed batsmen are the indices 1, 4, 7 and 10; left-handed bowlers are 3 and 7.
            player.BatsmanList.BattingHand = i % 3 == 1 ? "L" : "R";
            player.BowlerList.BowlingHand = i % 4 == 3 ? "L" : "R";
            // Bowling kinds in turn: fast, spin, medium, the other spin.
            static constexpr const char* kKinds[] = {"0", "1", "3", "2"};
            player.BowlerList.bowlingRank = kKinds[i % 4];
            player.ConfidenceLevel = 5;
            player.ConfidenceInc = 0.5f;
            player.ConfidenceDec = 0.5f;
            team.PlayerList.push_back(player);
        }
        // The keeper has a bowling kind like the others, so BowlingRotation has to exclude him by
        // this index.
        team.KeeperIndex = 1;
        CONTROLLER::TeamList.push_back(team);
    }
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
}

// Collects from the bottom of the order upwards, then reverses, so the result is in ascending
// order. For a practice side of eleven with keeper 1 it collects 10, 9, 8, 7, 6 and returns 6, 7,
// 8, 9, 10.
std::vector<int> GroundMatchRunner::BowlingRotation(const TeamInfo& team) {
    const int players = static_cast<int>(team.PlayerList.size());
    std::vector<int> bowlers;
    for (int i = players - 1; i >= 0 && bowlers.size() < kBowlersInRotation; --i) {
        const PlayerInfo& player = team.PlayerList[static_cast<size_t>(i)];
        if (!player.BowlerList.bowlingRank.empty() && i != team.KeeperIndex) bowlers.push_back(i);
    }
    // This fallback ignores the keeper's index too, so only a side without players gives an empty
    // rotation, which ShowBowlingCard checks for before taking the remainder.
    if (bowlers.empty())
        for (int i = players - 1; i >= 0 && bowlers.size() < kBowlersInRotation; --i)
            bowlers.push_back(i);
    std::reverse(bowlers.begin(), bowlers.end());
    return bowlers;
}

// Sectors lie 45 degrees apart and the angle falls as the number rises: 1 is 270, 2 is 225, 3 is
// 180.
float SwipeSectorCentre(int sector) {
    switch (sector) {
    case 1:
        return 270.0f;
    case 2:
        return 225.0f;
    case 3:
        return 180.0f;
    case 4:
        return 135.0f;
    case 6:
        return 45.0f;
    case 7:
        return 10.0f; // just above 0, which itself is the tap without direction
    case 8:
        return 315.0f;
    default:
        return 90.0f;
    }
}

GroundMatchRunner::GroundMatchRunner(GroundRunOptions options) : options_(options) {}

GroundMatchRunner::~GroundMatchRunner() = default;

GroundRunResult GroundMatchRunner::Run() {
    GroundRunResult result;
    if (options_.overs < 1) {
        platform::LogError(kTag, "a ground run needs at least one over (", options_.overs, " asked)");
        return result;
    }
    if (CONTROLLER::TeamList.size() < 2) LoadPracticeTeams();
    CONTROLLER::PlayModeSelected =
        std::clamp<int>(options_.playMode, PlayMode::kQuickMatch, PlayMode::kWorldCup);
    const bool userHands = options_.userSide == 0 || options_.userSide == 1;
    CONTROLLER::meFirstBatting = options_.userSide == 1 ? 0 : 1;
    CONTROLLER::GameStartsFromSave = false;
    CONTROLLER::Overs[9] = options_.overs;
    CONTROLLER::oversSelectedIndex = 9;
    CONTROLLER::difficultyMode = options_.difficulty;

    platform::Random random(options_.seed);
    HeadlessMatch match;
    match.offerAnswer = HeadlessMatch::OfferAnswer::Decline;
    RotatingBowlerCards cards(match.queue);
    TargetScreenHold results(match.queue, !options_.bothInnings);
    MatchServices services = match.services();
    services.scorecards = &cards;
    services.results = &results;

    platform::Engine engine(platform::MakeHeadlessBackend(options_.frameSeconds));
    GroundWiring wiring;
    engine.scenes().RegisterScene("Ground", [&](platform::Scene& scene) {
        const GroundSceneValues values = BuildGroundScene(scene);
        wiring = AttachGroundAndMatch(scene, values, services, random);
    });
    engine.scenes().LoadScene("Ground");
    if (!wiring.ground || !wiring.model) {
        platform::LogError(kTag, "the ground scene could not be built");
        return result;
    }
    wiring.ground->computerBatsForUser = options_.computerBatsBoth;
    wiring.ground->computerMissRule = options_.computerMissRule;
    wiring.ground->readsTheLine = options_.readsTheLine;
    if (userHands) {
        wiring.ground->computerBatsForUser = false;
        wiring.ground->autoBowlForUser = false;
    }
    if (options_.computerRunPickupDistance >= 0.0f)
        wiring.ground->computerRunPickupDistance = options_.computerRunPickupDistance;
    std::vector<std::string> teamNames;
    for (const TeamInfo& team : CONTROLLER::TeamList)
        teamNames.push_back(team.teamName);
    // The batsman given out by the last wicket report of each team, for its fall of wickets.
    std::vector<int> lastOut(CONTROLLER::TeamList.size(), -1);
    std::vector<int> wicketsSeen(CONTROLLER::TeamList.size(), 0);
    std::vector<int> inningsOfTeam(CONTROLLER::TeamList.size(), -1);
    wiring.ground->onDeliveryReported = [&](const DeliveryRecord& record) {
        const int innings = std::clamp(CONTROLLER::currentInnings, 0, 1);
        const int team = CONTROLLER::BattingTeamIndex;
        if (team >= 0 && static_cast<size_t>(team) < lastOut.size()) {
            inningsOfTeam[static_cast<size_t>(team)] = innings;
            if (record.report.isWicket) lastOut[static_cast<size_t>(team)] = record.report.batsmanOut;
        }
        GroundInningsResult& card = result.innings[static_cast<size_t>(innings)];
        if (card.battingTeam < 0) card.battingTeam = team;
        if (std::find(card.bowlerOrder.begin(), card.bowlerOrder.end(), record.report.bowlerID) ==
            card.bowlerOrder.end())
            card.bowlerOrder.push_back(record.report.bowlerID);
        result.deliveries.push_back(record);
        result.deliveryInnings.push_back(innings);
        if (onDelivery) onDelivery(record);
    };
    // A wicket shows in the team's figures once its report has been applied: note the score it fell at.
    const auto noteWickets = [&] {
        for (size_t t = 0; t < wicketsSeen.size(); ++t) {
            if (inningsOfTeam[t] < 0) continue;
            const TeamInfo& team = CONTROLLER::TeamList[t];
            while (wicketsSeen[t] < team.currentMatchWickets) {
                GroundWicketFall fall;
                fall.wicket = ++wicketsSeen[t];
                fall.runs = team.currentMatchScores;
                fall.legalBalls = team.currentMatchBalls;
                fall.batsmanOut = lastOut[t];
                result.innings[static_cast<size_t>(inningsOfTeam[t])].fallOfWickets.push_back(fall);
            }
        }
    };
    const int battingTeam = options_.userSide == 1 ? CONTROLLER::opponentTeamIndex : CONTROLLER::myTeamIndex;
    const auto done = [&] {
        if (wiring.model->MatchOver()) return true;
        return !options_.bothInnings && results.targetScreens > 0;
    };
    int64_t swipedFor = -1;
    size_t nextSwipe = 0;
    TimingBand band = TimingBand::Perfect;
    const bool timed =
        userHands || (!options_.swipeTiming.empty() && TimingBandByName(options_.swipeTiming, band));
    if (!options_.swipeTiming.empty() && !timed)
        platform::LogWarning(kTag, "no timing band \"", options_.swipeTiming, "\"; the swipes are not timed");
    TimedSwiper swiper(band, options_.userSwipes, options_.frameSeconds, options_.timedStrikeKey);
    UserHands hands(options_.seed, options_.frameSeconds);
    if (userHands)
        swiper.ChooseEachBall([&hands](TimingBand& b, int& sector) { hands.ChooseStroke(b, sector); });
    while (!done() && result.frames < options_.maxFrames) {
        GroundController& ground = *wiring.ground;
        if (timed) swiper.Step(ground, engine.input());
        if (userHands) hands.Step(ground, engine.input());
        // A scripted swipe once the ball is on its way, as a player's finger would make it.
        if (!timed && !options_.userSwipes.empty() && ground.battingBy == "user" && ground.action == 3 &&
            ground.path.position.z > 2.5f && swipedFor != ground.deliveriesAsked) {
            swipedFor = ground.deliveriesAsked;
            const int sector = options_.userSwipes[nextSwipe++ % options_.userSwipes.size()];
            const float a = SwipeSectorCentre(sector) * platform::kDegToRad;
            ground.GetTheShot(platform::Vec2(0.0f),
                              platform::Vec2(100.0f * std::cos(a), 100.0f * std::sin(a)), false);
        }
        engine.Frame();
        match.Pump(*wiring.model);
        noteWickets();
        ++result.frames;
    }
    result.finished = done();
    result.deliveriesAsked = wiring.ground->deliveriesAsked;
    result.reportsSent = wiring.ground->reportsSent;
    result.keeperEdges = wiring.ground->keeperEdges;
    result.gameSeconds = platform::Time().time();
    for (GroundInningsResult& card : result.innings) {
        if (card.battingTeam < 0 || static_cast<size_t>(card.battingTeam) >= CONTROLLER::TeamList.size())
            continue;
        const TeamInfo& team = CONTROLLER::TeamList[static_cast<size_t>(card.battingTeam)];
        card.battingName = teamNames[static_cast<size_t>(card.battingTeam)];
        card.runs = team.currentMatchScores;
        card.wickets = team.currentMatchWickets;
        card.legalBalls = team.currentMatchBalls;
        card.extras = team.currentMatchExtras;
    }
    const TeamInfo& team = CONTROLLER::TeamList[static_cast<size_t>(battingTeam)];
    result.runs = team.currentMatchScores;
    result.wickets = team.currentMatchWickets;
    result.legalBalls = team.currentMatchBalls;
    result.extras = team.currentMatchExtras;
    if (onMatchEnd) onMatchEnd(*wiring.model, result);
    wiring.ground->onDeliveryReported = nullptr;
    return result;
}

} // namespace cricket
