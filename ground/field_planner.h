#pragma once

#include "ground/field_sets.h"

#include <array>
#include <string_view>
#include <vector>

namespace platform {
class Random;
} // namespace platform

// Which field the computer sets: the fixed rules of each ball and the adaptive planner that learns where
// the striker hits and puts boundary fielders there. Every draw goes through the generator passed in.
namespace cricket {

// ---- The fixed per-ball rules -----------------------------------------------------------------------------

struct ComputerFieldInput {
    int currentSet = 0;             // the computer's set in force (`computerFielderChangeIndex`)
    bool confidenceFeature = false; // `batsmanConfidenceLevel`: the field follows the striker's confidence
    bool userBats = false;          // the user's side bats this ball
    bool computerBowls = false;     // the computer's side bowls this ball
    bool powerPlay = false;         // `fieldRestriction` for this ball
    float strikerConfidence = 0.0f; // the striker's `ConfidenceVal`, 0 to 10
    bool previousBallFineLegBoundary = false; // the previous ball went to fine leg and scored 4 or 6
};

// The computer's set for the next ball by the fixed rules:
// - confidence feature on, the user batting and no power play: confidence above 7 gives a random set 8..10,
//   above 5 a random set 6..7, else a random set 1..5;
// - then, when the computer bowls and the previous ball was a boundary to fine leg: set 1 in a power play,
//   else set 8;
// - otherwise the set in force stays.
// A set in force out of range is logged and replaced by the default for the phase (1 in a power play, 6
// otherwise); a confidence that is not a number counts as 0.
int ComputerFieldForBall(const ComputerFieldInput& input, platform::Random& random);

// The set drawn at the start of each over: 1..5 in a power play, 6..10 otherwise.
int NewOverComputerField(bool powerPlay, platform::Random& random);

// ---- The adaptive planner ---------------------------------------------------------------------------------

// Re-planning rhythm and candidate sets for one call of the planner.
struct FieldPlanContext {
    std::string_view difficulty = "medium"; // "easy": every 5th ball, "medium": every 3rd, "hard": every ball
    bool powerPlay = false;                 // power play or test match: sets 1..10, else 11..25
    bool testMatch = false;
};

// Learns the striker's scoring directions (hits per 30-degree sector, in the right-hander's frame so both
// hands share the codes) and picks the set whose boundary fielders cover his favourite sectors. The ground
// controller owns one; the match core's `LearnStrikerDirection` (the striker ran more than two) reaches it
// through `LearnStrikerDirection`. Each batsman keeps his own counts while he bats.
class AIFieldingSetupManager {
public:
    bool enabled = false;

    // A new innings or match: every batsman's counts and the planner's sets are cleared.
    void Reset();
    // The batsman now on strike (player id 0..10). Counts are kept per batsman, so strike changes do not mix
    // two batsmen's directions. An id out of range is logged; his hits are then counted apart and forgotten
    // when a valid striker is selected.
    void SelectStriker(int playerId);
    // The striker scored more than two off a hit on heading `ballAngle`: remembered as `lastHittedAngle` and
    // counted in its sector.
    void LearnStrikerDirection(float ballAngle, bool leftHanded);
    // Counts `lastHittedAngle` (already in the right-hander's frame) for the current striker.
    void SaveStrikerHittingDirections();

    // The planner's set for the next ball. Re-plans on the rhythm of the difficulty (an unknown difficulty
    // is logged and treated as "medium") and otherwise returns its current set; with no hits recorded, or
    // before any plan, it keeps `currentSet` (the set in force, passed in). `needFieldingChange` tells
    // whether this call changed the set.
    int GetAIFieldingIndex(const FieldPlanContext& context, int currentSet, platform::Random& random);

    // Sectors 0..11 in the re-planning order: most hits first, ties by sector number.
    std::vector<int> SortedSectors() const;

    // Hits of the current striker per sector of the heading (sector = floor(angle / 30)).
    std::array<int, kFieldSectorCount> strikerHittingDirection{};
    std::vector<int> priorityList;           // the five most-hit sectors with at least one hit
    std::vector<int> checkFieldList;         // candidate sets still in the running
    std::vector<int> tempFieldList;          // candidates that survive one sector's filter
    std::vector<int> sortedHittingDirection; // SortedSectors() at the last re-plan
    bool needFieldingChange = false;
    int previousFieldSet = 0;
    int currentFieldSet = 0;
    int noofOuterCircleFielders = 0; // men allowed on the rope at the last re-plan: 2 or 5
    int skipFieldChangeBallCount = 0;
    float lastHittedAngle = 0.0f;

private:
    static constexpr int kBatsmen = 11;
    std::array<std::array<int, kFieldSectorCount>, kBatsmen> hitsByBatsman_{};
    int striker_ = -1; // -1: none selected yet, or an id out of range
};

// The computer's field for the next ball in one call: the fixed rules, then the planner's choice when it is
// enabled and the user bats (the planner uses `input.powerPlay`; the context's own flag is not read).
// `showPreview` is set when the planner changed the set, so the user sees the new field.
//
// Wiring in the ground controller:
//   at the next ball   planner.SelectStriker(striker id); the choice below goes to
//                      `computerFielderChangeIndex`; a preview shows the field to the user
//   at bat contact     keep the hit's heading (`ballAngle` then: later bounces turn it)
//   LearnStrikerDirection()  planner.LearnStrikerDirection(that heading, striker left-handed)
//   a new innings      planner.Reset()
struct ComputerFieldChoice {
    int set = 0;
    bool showPreview = false;
};
ComputerFieldChoice ChooseComputerField(const ComputerFieldInput& input, AIFieldingSetupManager* planner,
                                        const FieldPlanContext& context, platform::Random& random);

} // namespace cricket
