#include "app/stage_moment.h"

#include "app/app_scenes.h"
#include "app/quick_match.h"
#include "core/controller/controller.h"
#include "ground/ball_path.h"
#include "ground/field_sets.h"
#include "ground/fielding_rules.h"
#include "ground/ground_controller.h"
#include "platform/component.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace cricket {
namespace {

constexpr const char* kTag = "stage";

std::optional<StageMoment>& Requested() {
    static std::optional<StageMoment> requested;
    return requested;
}

#ifdef __EMSCRIPTEN__
// clang-format off
// The page address's ?stage=NAME: 0 none, 1 "catch", 2 "review", 3 "bowling", 4 "batting", -1 a name the
// game does not know.
EM_JS(int, cricket_url_stage, (), {
    try {
        var value = new URLSearchParams(window.location.search).get("stage");
        if (!value) return 0;
        var known = ["catch", "review", "bowling", "batting"].indexOf(value);
        return known < 0 ? -1 : known + 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on
#endif

float GroundDistance(const platform::Vec3& a, const platform::Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Runs beside the ground: arranges the first delivery of the quick match, watches for the moment, and holds
// it. Lives in the persistent scene so it sees the ground scene arrive.
class MomentStager : public platform::Component {
public:
    void Configure(platform::Engine& engine, StageMoment moment, double holdSeconds) {
        engine_ = &engine;
        moment_ = moment;
        holdSeconds_ = holdSeconds;
    }
    const StageProgress& progress() const { return progress_; }

    void Update() override {
        if (progress_.released) return;
        const platform::Scene* scene = platform::Scenes().Active();
        if (!scene || scene->name() != kGroundScene) return;
        GroundController* ground = GroundController::instance();
        if (!ground) return;
        // A staged moment is shown, not taught: the first-match guide stays away for this run. The profile
        // has been read by now (the settings with it), and nothing is stored.
        CONTROLLER::tutorialToggle = 0;
        // The batting and bowling cards before the first ball are passed as the player would pass them.
        if (!progress_.arranged) {
            for (const char* path : kCardContinues) {
                const platform::Widget* button = engine_->ui().Find(path);
                if (button && button->ActiveInHierarchy()) engine_->ui().Tap(path);
            }
        }
        if (progress_.held) {
            Hold();
            return;
        }
        // The next ball is being set up and the moment never came (a catch put down, a ball called dead):
        // play goes on as usual.
        if (progress_.arranged && !progress_.reached && ground->action == 0) {
            platform::LogWarning(kTag, "the staged ", StageMomentName(moment_),
                                 " did not happen on its delivery; playing on");
            progress_.released = true;
            return;
        }
        switch (moment_) {
        case StageMoment::Catch:
            StageCatch(*ground);
            break;
        case StageMoment::Review:
            StageReview(*ground);
            break;
        case StageMoment::Bowling:
            StageBowling(*ground);
            break;
        case StageMoment::Batting:
            StageBatting(*ground);
            break;
        }
    }

private:
    // ---- The catch: the computer's stroke, turned into a lofted hit that comes down on a fielder.
    void StageCatch(GroundController& g) {
        if (!progress_.arranged) {
            g.computerBatsForUser = true;
            if (g.action == 3 && !contactForced_) ForceContactAtTheBat(g);
            if (g.action == 4) LoftAtAFielder(g);
            return;
        }
        if (!progress_.reached && catcher_ >= 0 && g.FielderAction(catcher_) == "catched") {
            progress_.reached = true;
            reachedAt_ = platform::Time().time();
            platform::LogInfo(kTag, "fielder ", catcher_ + 1, " has taken the catch");
        }
        // A moment into the celebration, before the ball is reported and the next one comes.
        if (progress_.reached && platform::Time().time() >= reachedAt_ + 0.3) StartHold();
    }

    // The bat meets the ball as it reaches the striker, whether or not the computer's stroke was timed.
    void ForceContactAtTheBat(GroundController& g) {
        platform::GameObject* batObject = g.objects().BatCollider;
        if (!batObject) return;
        // Within the next frame's flight of the bat (frames are long on a slow page), or at it already.
        const float reach = std::max(0.6f, g.path.horizontalSpeed * platform::Time().deltaTime() * 1.5f);
        if (g.path.position.z < batObject->Position().z - reach) return;
        platform::Collider* bat = batObject->GetComponent<platform::Collider>();
        if (!bat) return;
        contactForced_ = true;
        g.OnCustomTriggerEnter(*bat);
    }

    // The fielder standing nearest kCatcherOut from the bat: one in the ring, so the camera keeps the square,
    // the catcher and the side running to him in view.
    static int ChooseCatcher(GroundController& g) {
        int best = -1;
        float bestGap = 1e9f;
        for (int i = 0; i < kNoOfFielders; ++i) {
            const float out = GroundDistance(g.FielderPosition(i), kFieldBattingOrigin);
            if (out < kCatcherOut - 6.0f) continue; // too close to wait under a lofted ball
            const float gap = std::fabs(out - kCatcherOut);
            if (gap < bestGap) {
                bestGap = gap;
                best = i;
            }
        }
        return best;
    }

    void LoftAtAFielder(GroundController& g) {
        progress_.arranged = true;
        catcher_ = ChooseCatcher(g);
        if (catcher_ < 0) {
            platform::LogWarning(kTag, "no fielder placed to catch the ball; the hit goes where it goes");
            return;
        }
        // No edge, whatever the stroke drew: a clean lofted hit that comes down two units beyond the
        // fielder, so that it passes him at a catchable height and is still in the air a frame later even on
        // a slow page; he steps back to its catching spot.
        g.edgeCatch = false;
        g.slipShot = false;
        g.topEdge = false;
        BallPath& path = g.path;
        const platform::Vec3 at = g.FielderPosition(catcher_);
        const float distance = GroundDistance(path.position, at);
        path.ballAngle = HeadingTo(path.position, at);
        path.horizontalSpeed = 10.0f;
        path.ballProjectileAngle = 180.0f;
        path.ballProjectileAnglePerSecond = 180.0f * path.horizontalSpeed / (distance + 2.0f);
        path.ballProjectileHeight = 7.5f;
        path.ballNoOfBounce = 0;
        g.powerShot = true;
        g.SetActiveFielders();
        platform::LogInfo(kTag, "the hit is lofted at fielder ", catcher_ + 1, ", ",
                          static_cast<int>(distance), " units out");
    }

    // ---- The review: the ball on the pad, given out, reviewed by the player's side.
    void StageReview(GroundController& g) {
        if (!progress_.arranged) {
            if (g.ballReleased && !g.replayMode) AimAtThePad(g);
            return;
        }
        // The umpire's finger goes up.
        if (g.lbwAppeal && g.umpireStatus.empty() && !givenOut_) {
            givenOut_ = true;
            g.LBW = g.umpireOriginalDecision = true;
        }
        if (g.DRS.shown && g.DRS.userPanel && !reviewed_) {
            reviewed_ = true;
            platform::LogInfo(kTag, "the player's side reviews the leg-before");
            g.DRSYesBtnClicked();
        }
        if (!progress_.reached && g.umpireStatus == "trackingShown") {
            progress_.reached = true;
            reachedAt_ = platform::Time().time();
            platform::LogInfo(kTag, "the tracking is shown: ", g.drsRows[0].text, ", ", g.drsRows[1].text,
                              ", ", g.drsRows[2].text, ", ", g.drsRows[3].text);
        }
        if (progress_.reached && platform::Time().time() >= reachedAt_ + 0.3) StartHold();
    }

    // The delivery just released is pitched in line two units short of the striker's front pad and turned
    // onto it; the striker lets it go.
    void AimAtThePad(GroundController& g) {
        const platform::GameObject* pad = g.objects().LeftLowerLeg;
        platform::GameObject* striker = g.objects().Batsman;
        if (!pad || !striker) return;
        progress_.arranged = true;
        // He has shuffled across in front of his stumps, so the ball meets the pad in line.
        platform::Vec3 stand = striker->Position();
        stand.x -= pad->Position().x - kPadInLineX;
        striker->SetPosition(stand);
        g.AimReleasedBallAtPad(*pad, 5.0f);
        platform::LogInfo(kTag, "the delivery is turned onto the striker's pad");
    }

    // ---- The player's delivery: the meters stopped for him, the spot placed, held in the run-up.
    void StageBowling(GroundController& g) {
        const double now = platform::Time().time();
        if (!progress_.arranged) {
            if (!g.PlayerBowlsWithMeters()) return;
            const BowlingControls& meters = g.bowlingControls;
            if (g.action == -1 && meters.WaitingForPlayer()) {
                // Two-thirds up the meter is short of the no-ball zone; one step of swing, or half the turn.
                const bool pace = g.currentBowlerType != "spin";
                const bool speedTap = meters.action == 0 && meters.speedFill >= 0.6f;
                const bool secondTap = meters.action == 1 &&
                                       (pace ? meters.swingValue == 1 : std::fabs(meters.NeedleZ()) >= 25.0f);
                if (speedTap || secondTap) g.PlayerMeterPress();
                return;
            }
            if (g.action == 2 && g.userBowlerCanMoveBowlingSpot) {
                // A good length just outside the off stump, as a finger would drag it.
                if (platform::GameObject* spot = g.objects().BowlingSpot) {
                    platform::Vec3 at = spot->Position();
                    at.x = g.currentBatsmanHand == "left" ? 0.3f : -0.3f;
                    at.z = 4.5f;
                    spot->SetPosition(at);
                }
                progress_.arranged = progress_.reached = true;
                reachedAt_ = now;
                platform::LogInfo(kTag, "the delivery is set and the spot placed; the bowler runs in");
            }
            return;
        }
        // A moment into the run-up, the bowler in his stride and the ring still spinning.
        if (now >= reachedAt_ + 0.3) StartHold();
    }

    // ---- The player's stroke: a swipe to the covers as the ball comes on, held on its grade.
    void StageBatting(GroundController& g) {
        if (!progress_.arranged) {
            if (g.battingBy != "user" || g.computerBatsForUser || g.replayMode) return;
            // Let go with the needle in the middle of the meter: the picture shows a Perfect stroke.
            if (g.action == 3 && g.path.position.z > 0.0f) {
                g.ShotSelected(false, 2);
                progress_.arranged = true;
                platform::LogInfo(kTag, "a swipe to the covers is made for the player");
            }
            return;
        }
        if (!progress_.reached && !g.timingText.empty()) {
            progress_.reached = true;
            StartHold();
        }
    }

    // ---- The hold: game time stopped, the picture kept, for a while of real time.
    void StartHold() {
        progress_.held = true;
        holdEndsAt_ = platform::Time().unscaledTime() + holdSeconds_;
        platform::LogInfo(kTag, "holding the ", StageMomentName(moment_), " for ", holdSeconds_, " s");
        Hold();
    }

    void Hold() {
        if (platform::Time().unscaledTime() >= holdEndsAt_) {
            progress_.released = true;
            platform::Time().timeScale = 1.0f;
            return;
        }
        platform::Time().timeScale = 0.0f;
    }

    static constexpr float kCatcherOut = 22.0f;
    static constexpr float kPadInLineX = 0.03f;
    static constexpr const char* kCardContinues[] = {"MatchCards/BattingCard/Continue",
                                                     "MatchCards/BowlingCard/Continue"};
    platform::Engine* engine_ = nullptr;
    StageMoment moment_ = StageMoment::Catch;
    double holdSeconds_ = 20.0;
    StageProgress progress_;
    bool contactForced_ = false;
    bool givenOut_ = false, reviewed_ = false;
    int catcher_ = -1;
    double reachedAt_ = 0, holdEndsAt_ = 0;
};

} // namespace

std::optional<StageMoment> ParseStageMoment(std::string_view name) {
    for (const StageMoment moment :
         {StageMoment::Catch, StageMoment::Review, StageMoment::Bowling, StageMoment::Batting})
        if (name == StageMomentName(moment)) return moment;
    return std::nullopt;
}

const char* StageMomentName(StageMoment moment) {
    switch (moment) {
    case StageMoment::Catch:
        return "catch";
    case StageMoment::Review:
        return "review";
    case StageMoment::Bowling:
        return "bowling";
    case StageMoment::Batting:
        return "batting";
    }
    return "catch";
}

void RequestStagedMoment(StageMoment moment) {
    Requested() = moment;
}

void StartRequestedMoment(platform::Engine& engine) {
#ifdef __EMSCRIPTEN__
    const int fromPage = cricket_url_stage();
    if (fromPage >= 1 && fromPage <= 4) Requested() = static_cast<StageMoment>(fromPage - 1);
    if (fromPage < 0)
        platform::LogWarning(kTag, "unknown ?stage= (catch, review, bowling or batting); playing as usual");
#endif
    const std::optional<StageMoment> moment = Requested();
    Requested().reset();
    if (moment) StartStagedMoment(engine, *moment);
}

const StageProgress* StartStagedMoment(platform::Engine& engine, StageMoment moment, double holdSeconds) {
    StartQuickMatchAtMenu(engine, moment != StageMoment::Bowling);
    auto* stager = engine.scenes().Persistent().CreateObject("StagedMoment")->AddComponent<MomentStager>();
    stager->Configure(engine, moment, holdSeconds);
    return &stager->progress();
}

} // namespace cricket
