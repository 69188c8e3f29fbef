/*
 * Converts hit angles and ground positions into the headings, sectors and yaws that the field
 * logic shares, and builds the table of field sets. Angles are wrapped and mirrored into the
 * right-hander's frame before they are sorted into sectors. The table is first filled with
 * built-in places, then overwritten marker by marker from the scene, and mirrored only when places
 * are asked for.
 */
#include "ground/field_sets.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"

#include <cmath>
#include <string>

namespace cricket {

using platform::Vec3;

namespace {

constexpr std::string_view kTag = "FieldSets";

// fmod keeps the sign of its input, so negatives need a full turn added: -20 becomes 340. A
// non-finite angle reads as 0, which keeps sector indexes valid.
float WrapDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0.0f;
    float a = std::fmod(degrees, 360.0f);
    if (a < 0.0f) a += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    return a >= 360.0f ? 0.0f : a;
}

std::string MarkerName(int set, int fielder) {
    return "FieldRestriction" + std::to_string(set) + "_Fielder" + std::to_string(fielder);
}

} // namespace

bool IsFieldSet(int set) {
    return set >= 1 && set <= kFieldSetCount;
}

bool IsPowerPlaySet(int set) {
    return set >= kFirstPowerPlaySet && set <= kLastPowerPlaySet;
}

int BoundaryFielderCount(int set) {
    int count = 0;
    for (const char c : FieldSetCode(set))
        if (c == '1') ++count;
    return count;
}

float RightHandedHeading(float ballAngle, bool leftHanded) {
    const float a = WrapDegrees(ballAngle);
    // The second wrap is needed because 180 - a is negative for any heading above 180.
    return leftHanded ? WrapDegrees(180.0f - a) : a;
}

int HitSector(float ballAngle, bool leftHanded) {
    const int sector = static_cast<int>(RightHandedHeading(ballAngle, leftHanded) / kFieldSectorDegrees);
    // Callers index twelve-element arrays with this result, so a quotient reaching 12 goes to
    // sector 0, the same direction as a full turn.
    return sector >= kFieldSectorCount ? 0 : sector;
}

float BearingFromBat(const Vec3& position) {
    const Vec3 d = position - kFieldBattingOrigin;
    if (d.x == 0.0f && d.z == 0.0f) return 0.0f;
    // Height is ignored. A fielder at x 0, z -57 gives atan2(-66, 0) = -90, wrapped to 270,
    // straight past the bowler.
    return WrapDegrees(std::atan2(d.z, d.x) * platform::kRadToDeg);
}

float FielderYawTowardsBat(const Vec3& position) {
    const Vec3 d = kFieldBattingOrigin - position;
    if (d.x == 0.0f && d.z == 0.0f) return 0.0f;
    // x comes first, unlike in the bearing, because yaw is measured from +z. A fielder at x -30, z
    // 9 gets 90; results run from -180 to 180, unwrapped.
    return std::atan2(d.x, d.z) * platform::kRadToDeg;
}

bool IsFineLegHeading(float ballAngle, bool leftHanded) {
    const float a = RightHandedHeading(ballAngle, leftHanded);
    // Covers sectors 1 and 2 exactly. A left-hander's 120 mirrors to 60 and counts, while 90
    // itself is excluded for both hands.
    return a >= 30.0f && a < 90.0f;
}

FieldSetTable::FieldSetTable(float groundRadius) {
    for (int set = 1; set <= kFieldSetCount; ++set) {
        FieldSet& s = sets_[static_cast<size_t>(set - 1)];
        s.number = set;
        s.code = FieldSetCode(set);
        for (int i = 1; i <= kNoOfFielders; ++i)
            s.positions[static_cast<size_t>(i - 1)] = FieldSetPosition(set, i, groundRadius);
    }
}

const FieldSet& FieldSetTable::Set(int set) const {
    if (!IsFieldSet(set)) {
        platform::LogWarning(kTag, "field set ", set, " does not exist; set 1 is used");
        set = 1;
    }
    return sets_[static_cast<size_t>(set - 1)];
}

std::array<Vec3, kNoOfFielders> FieldSetTable::PositionsFor(int set, bool leftHanded) const {
    // Works on a copy, so mirroring leaves the stored right-handed places untouched.
    std::array<Vec3, kNoOfFielders> positions = Set(set).positions;
    if (leftHanded)
        for (Vec3& p : positions)
            p.x = -p.x;
    return positions;
}

std::array<Vec3, kNoOfFielders> FieldSetTable::PositionsFor(int set, std::string_view battingHand) const {
    return PositionsFor(set, battingHand == "left");
}

FieldSetTable ReadFieldSets(const platform::Scene& scene, float groundRadius) {
    // Every place starts as the built-in one, so each `continue` below simply leaves it standing.
    FieldSetTable table(groundRadius);
    std::string firstMissing;
    for (int set = 1; set <= kFieldSetCount; ++set) {
        FieldSet& s = table.sets_[static_cast<size_t>(set - 1)];
        for (int i = 1; i <= kNoOfFielders; ++i) {
            const std::string name = MarkerName(set, i);
            const platform::GameObject* marker = FindGroundObject(scene, name);
            if (!marker) {
                // Only the first missing name is kept, so a scene without markers logs one line
                // instead of one per fielder.
                if (table.missingMarkers++ == 0) firstMissing = name;
                continue;
            }
            Vec3 at = marker->Position();
            // Height is not checked because it is overwritten with 0 below.
            if (!std::isfinite(at.x) || !std::isfinite(at.z)) {
                platform::LogWarning(kTag, "marker \"", name,
                                     "\" is not at a place on the ground; its built-in "
                                     "place is used");
                continue;
            }
            at.y = 0.0f;
            s.positions[static_cast<size_t>(i - 1)] = at;
        }
    }
    if (table.missingMarkers > 0)
        platform::LogWarning(kTag, table.missingMarkers, " field-set markers are missing (first \"",
                             firstMissing, "\"); those fielders take their built-in places");
    return table;
}

} // namespace cricket
