/*
 * Checks the static match state in CONTROLLER: its defaults, the return to them through
 * ResetToDefaults, the empty start of TeamInfo and PlayerInfo records, the word capitalising of
 * FirstLetterCaps and the range of a random target. The state is shared by the whole test program,
 * so the fixture resets it around its tests, and a test without the fixture that changes it has to
 * put it back itself.
 */
#include "core/controller/controller.h"
#include "platform/random.h"

#include <gtest/gtest.h>

namespace cricket {
namespace {

class MatchStateTest : public ::testing::Test {
protected:
    // Resetting here as well as in TearDown makes a test independent of what ran before it and
    // leaves nothing behind for other tests that read the same static fields.
    void SetUp() override { CONTROLLER::ResetToDefaults(); }
    void TearDown() override { CONTROLLER::ResetToDefaults(); }
};

TEST_F(MatchStateTest, DefaultsBeforeAnyModeIsChosen) {
    EXPECT_EQ(CONTROLLER::totalWickets, 100);
    EXPECT_EQ(CONTROLLER::matchType, "oneday");
    EXPECT_EQ(CONTROLLER::tournamentStatus, "LEAGUE MATCH");
    EXPECT_EQ(CONTROLLER::difficultyMode, "medium");
    EXPECT_EQ(CONTROLLER::myTeamIndex, 4);
    EXPECT_EQ(CONTROLLER::opponentTeamIndex, 1);
    EXPECT_EQ(CONTROLLER::totalTeams, 16);
    EXPECT_EQ(CONTROLLER::StrikerIndex, 0);
    EXPECT_EQ(CONTROLLER::NonStrikerIndex, 1);
    EXPECT_EQ(CONTROLLER::BowlTeamIndex, 1);
    EXPECT_EQ(CONTROLLER::noBallFacedBatsmanId, -1);
    EXPECT_EQ(CONTROLLER::CurrentBall, -1);
    EXPECT_TRUE(CONTROLLER::NewInnings);
    EXPECT_TRUE(CONTROLLER::PowerPlay);
    EXPECT_TRUE(CONTROLLER::canShowPartnerShip);
    EXPECT_EQ(CONTROLLER::SuperOverMode, "bat");
    EXPECT_EQ(CONTROLLER::totalLevels, 18);
    EXPECT_EQ(CONTROLLER::isFollowOnShown, "0");
    EXPECT_EQ(CONTROLLER::maxBallsPerDay, 18);
    EXPECT_EQ(CONTROLLER::Overs, (std::array<int, 10>{}));
    EXPECT_TRUE(CONTROLLER::TeamList.empty());
    for (const auto& text : CONTROLLER::ballUpdate)
        EXPECT_TRUE(text.empty());
    EXPECT_EQ(CONTROLLER::HIDEPOS, platform::Vec3(1780, -1220, -10));
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(CONTROLLER::FieldersArray[i], i);
}

// Each value written here differs from the default, so a field the reset skipped would keep it and
// fail. The fields cover numbers, a text, vectors, array elements and a flag.
TEST_F(MatchStateTest, ResetRestoresEveryKindOfField) {
    CONTROLLER::totalWickets = 10;
    CONTROLLER::gameMode = "superover";
    CONTROLLER::TeamList.resize(3);
    CONTROLLER::Overs[2] = 10;
    CONTROLLER::ballUpdate[5] = "W";
    CONTROLLER::Wagon_FirstPitchPoint.push_back({1, 2, 3});
    CONTROLLER::RunRate = 7.5f;
    CONTROLLER::PowerPlay = false;
    CONTROLLER::ResetToDefaults();
    EXPECT_EQ(CONTROLLER::totalWickets, 100);
    EXPECT_TRUE(CONTROLLER::gameMode.empty());
    EXPECT_TRUE(CONTROLLER::TeamList.empty());
    EXPECT_EQ(CONTROLLER::Overs[2], 0);
    EXPECT_TRUE(CONTROLLER::ballUpdate[5].empty());
    EXPECT_TRUE(CONTROLLER::Wagon_FirstPitchPoint.empty());
    EXPECT_EQ(CONTROLLER::RunRate, 0.0f);
    EXPECT_TRUE(CONTROLLER::PowerPlay);
}

TEST_F(MatchStateTest, NewRecordsStartEmpty) {
    const TeamInfo team;
    EXPECT_EQ(team.ballUpdate.size(), 6u);
    for (const auto& text : team.ballUpdate)
        EXPECT_TRUE(text.empty());
    EXPECT_TRUE(team.inningsPlayed.empty());
    EXPECT_EQ(team.currentMatchScores + team.currentMatchBalls + team.currentMatchWickets, 0);
    const PlayerInfo player;
    EXPECT_TRUE(player.ScoreboardName.empty());
    EXPECT_TRUE(player.BatsmanList.Status.empty());
    EXPECT_TRUE(player.BowlerList.bowlingRank.empty());
    EXPECT_EQ(player.BowlerList.WicketsInBallCount, 0);
}

TEST(FirstLetterCapsTest, CapitalisesEveryWordAndSkipsEmptyPieces) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"aRLO  pENDRY", "Arlo Pendry"},
        {"arlo", "Arlo"},
        {"  lead and trail  ", "Lead And Trail"},
        {"", ""},
        {"   ", ""},
        {"x", "X"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CONTROLLER::FirstLetterCaps(c.in), c.out) << c.in;
}

// The fixed seed repeats the same draws in each run. The range leaves five targets, 120 to 124, so
// 400 draws give a wrong upper bound or a lower end that is never reached ample chance to show.
TEST(RandomScoreTest, TargetStaysInsideTheHalfOpenRange) {
    platform::Random random(7);
    bool sawLow = false;
    for (int i = 0; i < 400; ++i) {
        CONTROLLER::GetRandomScoreForOppTeam(random, 120, 125);
        EXPECT_GE(CONTROLLER::TargetToChase, 120);
        EXPECT_LT(CONTROLLER::TargetToChase, 125);
        sawLow = sawLow || CONTROLLER::TargetToChase == 120;
    }
    EXPECT_TRUE(sawLow);
    // Without the fixture nothing else clears the last drawn TargetToChase, which would stay in
    // the static state for later tests.
    CONTROLLER::ResetToDefaults();
}

} // namespace
} // namespace cricket
