/*
 * Holds the table of fielders' places against the scene it is read from, then checks the helpers
 * that sort headings into sectors. The scene tests build the ground in their fixture, read the
 * markers into a table and compare it with each set's code, with the markers and with the fielders
 * already standing there. Whatever a test changes in the scene has to come before ReadFieldSets,
 * and a log capture has to be open before the call whose messages it checks.
 */
#include "ground/field_sets.h"
#include "ground/ground_scene.h"
#include "platform/game_object.h"
#include "platform/scene.h"
#include "tests/common/engine_fixture.h"
#include "tests/common/log_capture.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

using namespace cricket;
using platform::Vec3;

float Distance2D(const Vec3& a, const Vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

// Loads the ground scene before each test. The builder hands back its measurements through values,
// so the tests use the radius and centre the scene was really built with.
class FieldSetsFromScene : public testing_common::EngineTest {
protected:
    FieldSetsFromScene() {
        engine->scenes().RegisterScene("Ground",
                                       [this](platform::Scene& s) { values = BuildGroundScene(s); });
        engine->scenes().LoadScene("Ground");
    }
    GroundSceneValues values;
};

// Every set read from the scene puts exactly one fielder on the rope in each sector its code marks, none on
// the rope anywhere else, and all nine inside the field and clear of the pitch.
TEST_F(FieldSetsFromScene, EverySetStandsWhereItsCodeSays) {
    testing_common::LogCapture log;
    const FieldSetTable table = ReadFieldSets(scene(), values.groundRadius);
    EXPECT_EQ(table.missingMarkers, 0);
    EXPECT_FALSE(log.HasWarningOrError());

    for (int set = 1; set <= kFieldSetCount; ++set) {
        const FieldSet& s = table.Set(set);
        ASSERT_EQ(s.number, set);
        // The sector loop below indexes code by sector, so a wrong length stops the test here
        // instead of reading past the end.
        ASSERT_EQ(s.code.size(), static_cast<size_t>(kFieldSectorCount));
        // Two men out in a power play; otherwise never more than five (sets 16, 17 and 24 keep fewer).
        if (IsPowerPlaySet(set)) {
            EXPECT_EQ(BoundaryFielderCount(set), 2) << set;
        } else {
            EXPECT_GE(BoundaryFielderCount(set), 3) << set;
            EXPECT_LE(BoundaryFielderCount(set), 5) << set;
        }

        std::array<int, kFieldSectorCount> onTheRope{};
        for (int i = 0; i < kNoOfFielders; ++i) {
            const Vec3& p = s.positions[static_cast<size_t>(i)];
            // The place the scene's own marker holds.
            const platform::GameObject* marker = FindGroundObject(
                scene(), "FieldRestriction" + std::to_string(set) + "_Fielder" + std::to_string(i + 1));
            ASSERT_NE(marker, nullptr);
            EXPECT_LT(Distance2D(p, marker->Position()), 1e-4f) << set << " " << i + 1;
            EXPECT_LT(Distance2D(p, values.groundCentre), values.groundRadius) << set << " " << i + 1;
            EXPECT_GT(Distance2D(p, kFieldBattingOrigin), 8.0f) << set << " " << i + 1;
            // The whole part of bearing over sector width is the sector: with 30-degree sectors a
            // man at 270 counts in sector 9.
            if (Distance2D(p, kFieldBattingOrigin) > kBoundaryFielderMinDistance)
                ++onTheRope[static_cast<size_t>(BearingFromBat(p) / kFieldSectorDegrees)];
        }
        // Equality works both ways: a second man in a marked sector fails just as a man in an
        // unmarked one does.
        for (int sector = 0; sector < kFieldSectorCount; ++sector)
            EXPECT_EQ(onTheRope[static_cast<size_t>(sector)],
                      s.code[static_cast<size_t>(sector)] == '1' ? 1 : 0)
                << "set " << set << " sector " << sector;
    }
}

TEST_F(FieldSetsFromScene, LeftHandersGetTheExactMirror) {
    const FieldSetTable table = ReadFieldSets(scene(), values.groundRadius);
    for (int set = 1; set <= kFieldSetCount; ++set) {
        const auto right = table.PositionsFor(set, false);
        const auto left = table.PositionsFor(set, true);
        // The string_view is spelled out because a bare literal would convert to bool first and
        // pick the other overload, making "right" mean left-handed.
        EXPECT_EQ(table.PositionsFor(set, std::string_view("right")), right);
        EXPECT_EQ(table.PositionsFor(set, std::string_view("left")), left);
        for (size_t i = 0; i < right.size(); ++i) {
            // Exact comparison works because negation does not round, and a fielder at x = 0
            // passes since -0 equals 0.
            EXPECT_EQ(left[i].x, -right[i].x) << set << " " << i;
            EXPECT_EQ(left[i].z, right[i].z) << set << " " << i;
            // The mirrored fielder stands in the mirrored sector: the left-hander's heading maps back.
            if (Distance2D(right[i], kFieldBattingOrigin) > kBoundaryFielderMinDistance) {
                // For a bat on the line x = 0, negating x turns a heading h into 180 - h: a man at
                // 30 for a right-hander stands at 150 for a left-hander, and both calls give
                // sector 1.
                EXPECT_EQ(HitSector(BearingFromBat(left[i]), true),
                          HitSector(BearingFromBat(right[i]), false))
                    << set << " " << i;
            }
        }
    }
}

// After a boundary to fine leg the computer sets 1 (power play) or 8: both must have a man out there, for
// either hand.
TEST_F(FieldSetsFromScene, TheFineLegSetsCoverFineLeg) {
    const FieldSetTable table = ReadFieldSets(scene(), values.groundRadius);
    for (const int set : {1, 8})
        for (const bool left : {false, true}) {
            int fine = 0;
            for (const Vec3& p : table.PositionsFor(set, left))
                if (Distance2D(p, kFieldBattingOrigin) > kBoundaryFielderMinDistance &&
                    IsFineLegHeading(BearingFromBat(p), left))
                    ++fine;
            EXPECT_EQ(fine, 1) << set << (left ? " left" : " right");
        }
}

// The fielders start in set 6, facing the striker; placing a set turns them the same way.
TEST_F(FieldSetsFromScene, FieldersStartInSetSixFacingTheBat) {
    const FieldSetTable table = ReadFieldSets(scene(), values.groundRadius);
    const auto positions = table.PositionsFor(6, false);
    for (int i = 1; i <= kNoOfFielders; ++i) {
        const platform::GameObject* fielder = FindGroundObject(scene(), "Fielder" + std::to_string(i));
        ASSERT_NE(fielder, nullptr);
        const Vec3 at = positions[static_cast<size_t>(i - 1)];
        EXPECT_LT(Distance2D(fielder->Position(), at), 1e-4f) << i;
        const Vec3 facing = fielder->localRotation * Vec3(0.0f, 0.0f, 1.0f);
        // Directions are compared, not angles or quaternions, because yaws a full turn apart, or a
        // quaternion and its negative, mean the same facing.
        const Vec3 turned = platform::QuatFromEulerDegrees(Vec3(0.0f, FielderYawTowardsBat(at), 0.0f)) *
                            Vec3(0.0f, 0.0f, 1.0f);
        EXPECT_LT(Distance2D(facing, turned), 1e-4f) << i;
        const Vec3 toBat = glm::normalize(kFieldBattingOrigin - at);
        // The check above only shows that the scene and FielderYawTowardsBat agree; this one ties
        // both to the real direction of the bat.
        EXPECT_LT(Distance2D(turned, toBat), 1e-4f) << i;
    }
}

TEST_F(FieldSetsFromScene, AMovedMarkerIsReadWhereItStands) {
    platform::GameObject* marker = FindGroundObject(scene(), "FieldRestriction12_Fielder4");
    ASSERT_NE(marker, nullptr);
    // Moved before the table is read, so the expected place can only come from the marker and not
    // from a built-in place.
    marker->SetPosition(Vec3(-20.0f, 1.5f, -30.0f));
    const FieldSetTable table = ReadFieldSets(scene(), values.groundRadius);
    // Read on the ground: the height of the marker is dropped.
    EXPECT_EQ(table.Set(12).positions[3], Vec3(-20.0f, 0.0f, -30.0f));
    EXPECT_EQ(table.PositionsFor(12, true)[3], Vec3(20.0f, 0.0f, -30.0f));
}

// A scene with two markers of the 225, one of them not at any place.
using FieldSetsFromABareScene = testing_common::EngineTest;

TEST_F(FieldSetsFromABareScene, MissingMarkersAreLoggedAndTakeTheBuiltInPlaces) {
    platform::GameObject* only = scene().CreateObject("FieldRestriction3_Fielder2");
    only->localPosition = Vec3(5.0f, 0.0f, -40.0f);
    platform::GameObject* lost = scene().CreateObject("FieldRestriction4_Fielder1");
    // A marker that exists but has no usable place: the NaN must not get into the table.
    lost->localPosition = Vec3(std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);

    testing_common::LogCapture log;
    const FieldSetTable table = ReadFieldSets(scene(), 60.0f);
    // 25 sets of 9 make 225, less the two created here gives 223: the NaN marker is logged by name
    // and given a built-in place, but does not count as missing.
    EXPECT_EQ(table.missingMarkers, kFieldSetCount * kNoOfFielders - 2);
    EXPECT_TRUE(log.Contains("missing"));
    EXPECT_TRUE(log.Contains("FieldRestriction4_Fielder1"));
    EXPECT_EQ(table.Set(3).positions[1], Vec3(5.0f, 0.0f, -40.0f));
    EXPECT_EQ(table.Set(4).positions[0], FieldSetPosition(4, 1, 60.0f));
    EXPECT_EQ(table.Set(25).positions[8], FieldSetPosition(25, 9, 60.0f));
}

TEST(FieldSets, ASetOutOfRangeIsLoggedAndGivesSetOne) {
    const FieldSetTable table;
    for (const int bad : {0, -3, 26}) {
        // A new capture for each number, so a message for 0 cannot make -3 or 26 pass.
        testing_common::LogCapture log;
        EXPECT_EQ(table.Set(bad).number, 1) << bad;
        EXPECT_EQ(table.PositionsFor(bad, false), table.PositionsFor(1, false)) << bad;
        EXPECT_TRUE(log.HasWarningOrError()) << bad;
    }
    EXPECT_FALSE(IsFieldSet(0));
    EXPECT_TRUE(IsFieldSet(25));
    // Unlike the table, which falls back to set 1, the count for an unknown set is 0.
    EXPECT_EQ(BoundaryFielderCount(26), 0);
}

TEST(FieldSets, HeadingsFallInTheirSectors) {
    struct Case {
        float angle;
        bool left;
        int sector;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A sector includes its lower edge, so 30 is in sector 1 and 29.99 in 0. Headings outside one
    // turn wrap round: -10 counts as 350, sector 11, and 725 as 5, sector 0. NaN falls back to 0,
    // which is still a valid index.
    const Case cases[] = {
        {0.0f, false, 0},
        {29.99f, false, 0},
        {30.0f, false, 1},
        {359.9f, false, 11},
        {360.0f, false, 0},
        {-10.0f, false, 11},
        {725.0f, false, 0},
        {270.0f, false, 9},
        {nan, false, 0},
        // A left-hander's heading is mirrored across the pitch: his 150 is a right-hander's 30.
        {150.0f, true, 1},
        {180.0f, true, 0},
        {0.0f, true, 6},
        {90.0f, true, 3},
        {270.0f, true, 9},
        {200.0f, true, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitSector(c.angle, c.left), c.sector) << c.angle << (c.left ? " left" : " right");

    EXPECT_TRUE(IsFineLegHeading(60.0f, false));
    EXPECT_TRUE(IsFineLegHeading(120.0f, true));
    EXPECT_FALSE(IsFineLegHeading(120.0f, false)); // third man for a right-hander
    EXPECT_FALSE(IsFineLegHeading(10.0f, false));  // square
    EXPECT_FALSE(IsFineLegHeading(90.0f, false));  // straight at the keeper
    // Fixes the compass: -z is 270 and -x is 180, so headings start at +x and turn towards +z at
    // 90.
    EXPECT_FLOAT_EQ(BearingFromBat(kFieldBattingOrigin + Vec3(0.0f, 0.0f, -10.0f)), 270.0f);
    EXPECT_FLOAT_EQ(BearingFromBat(kFieldBattingOrigin + Vec3(-10.0f, 0.0f, 0.0f)), 180.0f);
}

} // namespace
