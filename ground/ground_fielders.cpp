// The fielders' places: the field set in force, read from the scene's markers once and mirrored for a
// left-handed striker, and the computer's choice of set for each ball (the fixed rules, then the adaptive
// planner when it is on).
#include "core/controller/controller.h"
#include "core/records/play_mode.h"
#include "ground/field_planner.h"
#include "ground/field_sets.h"
#include "ground/fielding_rules.h"
#include "ground/fielding_state.h"
#include "ground/ground_controller.h"
#include "platform/animation.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

#include <string>

namespace cricket {

namespace {
// The set in force when a match gives none: the power-play field in a power play, else the open one.
int DefaultFieldSet(bool powerPlay) {
    return powerPlay ? kFirstPowerPlaySet : 6;
}
} // namespace

// Made and destroyed here, where the fielding state is a complete type.
GroundController::GroundController(platform::Random& random) : random_(random) {}

GroundController::~GroundController() = default;

GroundController::Fielding& GroundController::FieldingState() {
    if (!fielding_) fielding_ = std::make_unique<Fielding>(groundRadius);
    Fielding& f = *fielding_;
    if (!f.read && bound_) {
        platform::Scene& scene = gameObject().scene();
        f.sets = ReadFieldSets(scene, groundRadius);
        for (int i = 0; i < kNoOfFielders; ++i) {
            platform::GameObject* fielder = FindGroundObject(scene, "Fielder" + std::to_string(i + 1));
            f.fielders[static_cast<size_t>(i)] = fielder;
            f.animators[static_cast<size_t>(i)] =
                fielder ? fielder->GetComponent<platform::Animator>() : nullptr;
        }
        LoadFielderClips(platform::Animations().clips());
        f.read = true;
    }
    return f;
}

AIFieldingSetupManager& GroundController::FieldPlanner() {
    return FieldingState().planner;
}

int GroundController::FieldSetInForce() {
    GameModel* model = Model();
    const bool userFields =
        model && CONTROLLER::BowlingTeamIndex == CONTROLLER::myTeamIndex && !computerBatsForUser;
    int set = model ? (userFields ? model->fielderChangeIndex : model->computerFielderChangeIndex) : 0;
    if (!IsFieldSet(set)) set = DefaultFieldSet(fieldRestriction);
    return set;
}

void GroundController::setFieldersPosition() {
    Fielding& f = FieldingState();
    fieldSetInForce = FieldSetInForce();
    const auto places = f.sets.PositionsFor(fieldSetInForce, currentBatsmanHand);
    for (int i = 0; i < kNoOfFielders; ++i) {
        platform::GameObject* fielder = f.fielders[static_cast<size_t>(i)];
        if (!fielder) continue;
        const platform::Vec3 place = places[static_cast<size_t>(i)];
        fielder->SetPosition(place);
        fielder->localRotation =
            platform::QuatFromEulerDegrees(platform::Vec3(0.0f, FielderYawTowardsBat(place), 0.0f));
    }
    // Who stands at each place, so that the match credits a catch to the player who held it.
    const int team = CONTROLLER::BowlingTeamIndex;
    const auto& teams = CONTROLLER::TeamList;
    if (team >= 0 && team < static_cast<int>(teams.size())) {
        const int players = static_cast<int>(teams[static_cast<size_t>(team)].PlayerList.size());
        CONTROLLER::FieldersArray =
            FieldPositionPlayers(players, CONTROLLER::wickerKeeperIndex, CONTROLLER::CurrentBowlerIndex);
    }
}

void GroundController::ChooseComputerFieldForBall() {
    GameModel* model = Model();
    if (!model) return;
    Fielding& f = FieldingState();
    ComputerFieldInput in;
    // 0 is the match's "no field chosen yet" (a new match, the end of an innings): the phase's default.
    const int current = model->computerFielderChangeIndex;
    in.currentSet = IsFieldSet(current) ? current : DefaultFieldSet(fieldRestriction);
    in.confidenceFeature = batsmanConfidenceLevel;
    in.userBats = UserBats();
    in.computerBowls = ComputerBowls();
    in.powerPlay = fieldRestriction;
    in.strikerConfidence = StrikerConfidence();
    in.previousBallFineLegBoundary = previousBallFineLegBoundary_;
    f.planner.SelectStriker(CONTROLLER::StrikerIndex);
    FieldPlanContext context;
    context.difficulty = CONTROLLER::difficultyMode;
    context.powerPlay = fieldRestriction;
    context.testMatch = CONTROLLER::PlayModeSelected == PlayMode::kTestMatch;
    const ComputerFieldChoice choice = ChooseComputerField(in, &f.planner, context, random_);
    // The set is the computer's while it fields; a set chosen for a side the player fields is never used.
    if (IsFieldSet(choice.set)) model->computerFielderChangeIndex = choice.set;
}

void GroundController::LearnStrikerDirection() {
    if (!ballHitTheBall) return;
    FieldPlanner().LearnStrikerDirection(finalBallAngle, currentBatsmanHand == "left");
}

} // namespace cricket
