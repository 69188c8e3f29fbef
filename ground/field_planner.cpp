/*
 * Chooses the computer's field in two layers. Fixed rules turn the striker's confidence, the power
 * play and the last boundary into a set number, and an adaptive planner can then override that
 * number with a set that covers the sectors where the striker scores. The planner works on the
 * current striker's hit counts, which are saved and reloaded when the strike changes, so a striker
 * must be selected before his hits are learned if they are to be kept. Each plan ranks the
 * sectors, filters the candidate sets sector by sector and draws one of the survivors.
 */
#include "ground/field_planner.h"

#include "ground/ground_random.h"
#include "platform/log.h"

#include <algorithm>
#include <cmath>

namespace cricket {

namespace {

constexpr std::string_view kTag = "FieldPlanner";

constexpr int kPowerPlayDefaultSet = 1;
constexpr int kOpenDefaultSet = 6;
constexpr size_t kPrioritySectors = 5;
// Men allowed on the rope: the number of favourite sectors a plan may try to cover. (Three open sets keep
// fewer than five out, which their codes say; the allowance is the phase's, not the set's.)
constexpr int kPowerPlayBoundaryFielders = 2;
constexpr int kOpenBoundaryFielders = 5;

// Balls per plan, compared with a counter that is incremented first: 3 means two calls keep the
// field and the third plans, while 1 plans on every call.
int ReplanInterval(std::string_view difficulty) {
    if (difficulty == "easy") return 5;
    if (difficulty == "medium") return 3;
    if (difficulty == "hard") return 1;
    platform::LogWarning(kTag, "unknown difficulty \"", difficulty,
                         "\"; the field is re-planned as on medium");
    return 3;
}

} // namespace

// ---- The fixed per-ball rules -----------------------------------------------------------------------------

int ComputerFieldForBall(const ComputerFieldInput& input, platform::Random& random) {
    int set = input.currentSet;
    if (!IsFieldSet(set)) {
        const int fallback = input.powerPlay ? kPowerPlayDefaultSet : kOpenDefaultSet;
        platform::LogWarning(kTag, "the computer's field set ", set, " does not exist; set ", fallback,
                             " is used");
        set = fallback;
    }
    if (input.confidenceFeature && input.userBats && !input.powerPlay) {
        float confidence = input.strikerConfidence;
        // Infinity must be caught as well as NaN, because it would pass the test above 7 and bring
        // the field for a confident striker.
        if (!std::isfinite(confidence)) {
            platform::LogWarning(kTag, "the striker's confidence is not a number; counted as 0");
            confidence = 0.0f;
        }
        if (confidence > 7.0f)
            set = DrawInt(random, 8, 11, "field for a confident striker");
        else if (confidence > 5.0f)
            set = DrawInt(random, 6, 8, "field for a settled striker");
        else
            set = DrawInt(random, 1, 6, "field for a new striker");
    }
    // This rule comes last so that it overrides a set drawn from the confidence. That draw has
    // already been taken from the generator by then.
    if (input.computerBowls && input.previousBallFineLegBoundary) set = input.powerPlay ? 1 : 8;
    return set;
}

int NewOverComputerField(bool powerPlay, platform::Random& random) {
    return powerPlay ? DrawInt(random, 1, 6, "power-play field of the over")
                     : DrawInt(random, 6, 11, "field of the over");
}

// ---- The adaptive planner ---------------------------------------------------------------------------------

void AIFieldingSetupManager::Reset() {
    // Clears the stored counts and the working copy together, since either one left over would
    // carry old hits into the new innings. `enabled` keeps its value.
    for (auto& hits : hitsByBatsman_)
        hits.fill(0);
    strikerHittingDirection.fill(0);
    priorityList.clear();
    checkFieldList.clear();
    tempFieldList.clear();
    sortedHittingDirection.clear();
    needFieldingChange = false;
    previousFieldSet = 0;
    currentFieldSet = 0;
    noofOuterCircleFielders = 0;
    skipFieldChangeBallCount = 0;
    lastHittedAngle = 0.0f;
    striker_ = -1;
}

void AIFieldingSetupManager::SelectStriker(int playerId) {
    // The outgoing striker's counts are stored before the new id is checked, so even a bad id
    // loses nothing of his. Selecting the same striker again just stores and reloads his counts.
    if (striker_ >= 0) hitsByBatsman_[static_cast<size_t>(striker_)] = strikerHittingDirection;
    if (playerId < 0 || playerId >= kBatsmen) {
        platform::LogWarning(kTag, "striker ", playerId,
                             " is not in the batting order; his hits are not kept");
        striker_ = -1;
        strikerHittingDirection.fill(0);
        return;
    }
    striker_ = playerId;
    strikerHittingDirection = hitsByBatsman_[static_cast<size_t>(playerId)];
}

void AIFieldingSetupManager::LearnStrikerDirection(float ballAngle, bool leftHanded) {
    if (!std::isfinite(ballAngle)) {
        platform::LogWarning(kTag, "a hit without a heading is not learned");
        return;
    }
    // The heading is mirrored here, once: a left-hander's 200 becomes 180 - 200 = -20, wrapped to
    // 340, which counts in sector 11.
    lastHittedAngle = RightHandedHeading(ballAngle, leftHanded);
    SaveStrikerHittingDirections();
}

void AIFieldingSetupManager::SaveStrikerHittingDirections() {
    // Passes false because `lastHittedAngle` is already in the right-hander's frame; the striker's
    // real hand would mirror it a second time.
    strikerHittingDirection[static_cast<size_t>(HitSector(lastHittedAngle, false))] += 1;
    if (striker_ >= 0) hitsByBatsman_[static_cast<size_t>(striker_)] = strikerHittingDirection;
}

std::vector<int> AIFieldingSetupManager::SortedSectors() const {
    std::vector<int> sectors(kFieldSectorCount);
    for (int i = 0; i < kFieldSectorCount; ++i)
        sectors[static_cast<size_t>(i)] = i;
    // The list starts in ascending order and the sort is stable, so ties stay in sector order and
    // plans are repeatable. With 5 hits in sector 4 and 3 each in sectors 2 and 7, the order
    // begins 4, 2, 7.
    std::stable_sort(sectors.begin(), sectors.end(), [this](int a, int b) {
        return strikerHittingDirection[static_cast<size_t>(a)] >
               strikerHittingDirection[static_cast<size_t>(b)];
    });
    return sectors;
}

int AIFieldingSetupManager::GetAIFieldingIndex(const FieldPlanContext& context, int currentSet,
                                               platform::Random& random) {
    needFieldingChange = false;
    const bool twoOnTheRope = context.powerPlay || context.testMatch;
    const int first = twoOnTheRope ? kFirstPowerPlaySet : kFirstOpenSet;
    const int last = twoOnTheRope ? kLastPowerPlaySet : kLastOpenSet;

    // A set planned for the other phase (the power play has just ended) is not kept between re-plans: five
    // men out during a power play would break the field restriction. The next plan comes at once.
    const bool otherPhase =
        IsFieldSet(currentFieldSet) && (currentFieldSet < first || currentFieldSet > last);
    // Once the planner has a set valid for this phase, that set wins over `currentSet`; the fixed
    // rules' set shows only before the first plan or after a change of phase.
    const int kept = IsFieldSet(currentFieldSet) && !otherPhase ? currentFieldSet : currentSet;

    const int interval = ReplanInterval(context.difficulty);
    // A change of phase skips the counter altogether, so the new plan does not wait for the
    // rhythm.
    if (!otherPhase && ++skipFieldChangeBallCount < interval) return kept;
    // Restarts the rhythm even if no hits are found below, so the next attempt waits a full
    // interval again.
    skipFieldChangeBallCount = 0;

    sortedHittingDirection = SortedSectors();
    priorityList.clear();
    for (const int sector : sortedHittingDirection) {
        if (priorityList.size() == kPrioritySectors) break;
        if (strikerHittingDirection[static_cast<size_t>(sector)] > 0) priorityList.push_back(sector);
    }
    if (priorityList.empty()) {
        if (otherPhase) {
            // Nothing to plan with: the fixed rules' set for this phase stands until the striker shows.
            previousFieldSet = currentFieldSet;
            // With 0 here the next call no longer sees a set of the other phase, so it returns to
            // the normal rhythm and keeps the caller's set.
            currentFieldSet = 0;
        }
        return kept;
    }

    noofOuterCircleFielders = twoOnTheRope ? kPowerPlayBoundaryFielders : kOpenBoundaryFielders;
    checkFieldList.clear();
    for (int set = first; set <= last; ++set)
        checkFieldList.push_back(set);

    // Only as many sectors are tried as men may stand on the rope, so with two allowed, the third
    // to fifth favourites have no influence.
    const size_t filters = std::min(priorityList.size(), static_cast<size_t>(noofOuterCircleFielders));
    for (size_t i = 0; i < filters && checkFieldList.size() >= 2; ++i) {
        tempFieldList.clear();
        const auto sector = static_cast<size_t>(priorityList[i]);
        for (const int set : checkFieldList)
            if (FieldSetCode(set)[sector] == '1') tempFieldList.push_back(set);
        // A sector that no remaining candidate covers is skipped rather than emptying the list, so
        // the draw below has at least one set to pick from. If sets 12, 15 and 20 cover the
        // favourite sector and only 15 covers the next, 15 is left and the loop stops.
        if (!tempFieldList.empty()) checkFieldList = tempFieldList;
    }

    const int pick = DrawInt(random, 0, static_cast<int>(checkFieldList.size()), "planned field");
    const int chosen = checkFieldList[static_cast<size_t>(pick)];
    previousFieldSet = currentFieldSet;
    currentFieldSet = chosen;
    // Compared with the planner's own last set, not with `currentSet`; the first plan starts from
    // 0 and therefore counts as a change.
    needFieldingChange = chosen != previousFieldSet;
    return chosen;
}

ComputerFieldChoice ChooseComputerField(const ComputerFieldInput& input, AIFieldingSetupManager* planner,
                                        const FieldPlanContext& context, platform::Random& random) {
    ComputerFieldChoice choice;
    // Runs even when the planner decides, because its result is what the planner returns while it
    // has no plan of its own.
    choice.set = ComputerFieldForBall(input, random);
    if (planner && planner->enabled && input.userBats) {
        FieldPlanContext plan = context;
        plan.powerPlay = input.powerPlay; // one power-play flag for the ball, never two that disagree
        choice.set = planner->GetAIFieldingIndex(plan, choice.set, random);
        choice.showPreview = planner->needFieldingChange;
    }
    return choice;
}

} // namespace cricket
