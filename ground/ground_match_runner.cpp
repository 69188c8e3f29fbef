#include "ground/ground_match_runner.h"

#include "core/controller/controller.h"
#include "core/game_model.h"
#include "core/headless_match_services.h"
#include "core/records/play_mode.h"
#include "ground/batting_timing.h"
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
    void ShowBowlingCard(GameModel& model) override {
        const int bowling = CONTROLLER::BowlingTeamIndex;
        const auto& teams = CONTROLLER::TeamList;
        if (bowling >= 0 && bowling < static_cast<int>(teams.size())) {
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
    TimedSwiper(TimingBand band, std::vector<int> sectors, double frameSeconds, bool strikeKey)
        : band_(band), sectors_(std::move(sectors)), frameSeconds_(frameSeconds), strikeKey_(strikeKey) {}

    // Before each frame.
    void Step(GroundController& ground, platform::Input& input) {
        if (ground.battingBy != "user" || ground.computerBatsForUser) return;
        if (ground.deliveriesAsked != ball_) {
            ball_ = ground.deliveriesAsked;
            pressed_ = released_ = false;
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
        const int sector = sectors_.empty() ? 1 : sectors_[swipes_++ % sectors_.size()];
        const float a = SwipeSectorCentre(sector) * platform::kDegToRad;
        // Screen y grows downwards.
        const platform::Vec2 to = from + platform::Vec2(120.0f * std::cos(a), -120.0f * std::sin(a));
        input.InjectPointer(kFinger, platform::PointerPhase::Ended, to, at);
    }

private:
    static constexpr int kFinger = 1;
    TimingBand band_;
    std::vector<int> sectors_;
    double frameSeconds_;
    int64_t ball_ = -1;
    size_t swipes_ = 0;
    bool strikeKey_ = false;
    bool pressed_ = false, released_ = false;
};

} // namespace

GroundWiring AttachGroundAndMatch(platform::Scene& scene, const GroundSceneValues& values,
                                  MatchServices services, platform::Random& random) {
    GroundWiring wiring;
    platform::GameObject* root = scene.CreateObject("GroundController");
    wiring.ground = root->AddComponent<GroundController>(random);
    wiring.ground->SetSceneValues(values);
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
        team.KeeperIndex = 1;
        CONTROLLER::TeamList.push_back(team);
    }
    CONTROLLER::myTeamIndex = 0;
    CONTROLLER::opponentTeamIndex = 1;
}

std::vector<int> GroundMatchRunner::BowlingRotation(const TeamInfo& team) {
    const int players = static_cast<int>(team.PlayerList.size());
    std::vector<int> bowlers;
    for (int i = players - 1; i >= 0 && bowlers.size() < kBowlersInRotation; --i) {
        const PlayerInfo& player = team.PlayerList[static_cast<size_t>(i)];
        if (!player.BowlerList.bowlingRank.empty() && i != team.KeeperIndex) bowlers.push_back(i);
    }
    if (bowlers.empty())
        for (int i = players - 1; i >= 0 && bowlers.size() < kBowlersInRotation; --i)
            bowlers.push_back(i);
    std::reverse(bowlers.begin(), bowlers.end());
    return bowlers;
}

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
    CONTROLLER::meFirstBatting = 1;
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
    const int battingTeam = CONTROLLER::myTeamIndex;
    const auto done = [&] {
        if (wiring.model->MatchOver()) return true;
        return !options_.bothInnings && results.targetScreens > 0;
    };
    int64_t swipedFor = -1;
    size_t nextSwipe = 0;
    TimingBand band = TimingBand::Perfect;
    const bool timed = !options_.swipeTiming.empty() && TimingBandByName(options_.swipeTiming, band);
    if (!options_.swipeTiming.empty() && !timed)
        platform::LogWarning(kTag, "no timing band \"", options_.swipeTiming, "\"; the swipes are not timed");
    TimedSwiper swiper(band, options_.userSwipes, options_.frameSeconds, options_.timedStrikeKey);
    while (!done() && result.frames < options_.maxFrames) {
        GroundController& ground = *wiring.ground;
        if (timed) swiper.Step(ground, engine.input());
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
