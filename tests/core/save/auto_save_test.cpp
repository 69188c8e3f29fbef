/*
 * Tests that a match saved after each delivery can be resumed from any of those saves and plays on
 * exactly as if it had never been cut. Begin builds a match on a store that outlives it, Play
 * feeds a fixed sequence of deliveries, and MatchState turns the shared CONTROLLER data, the
 * GameModel and the scorecards into one text that two runs can be compared by. A second Begin with
 * `resume` set stands for the app starting again. Other tests cover slot keys, an interrupted
 * write, damaged documents, and the number and text formats that the save is written in.
 */
#include "core/records/play_mode.h"
#include "core/rules/scoring_rules.h"
#include "core/save/auto_save.h"
#include "core/save/save_document.h"
#include "platform/files.h"
#include "progression/profile_store.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"
#include "tests/core/match_test_support.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace cricket::testing {
namespace {

// The first line where two states differ, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t start = 0;
    for (;;) {
        // One offset serves both texts: every line before it was equal, so the next line starts at
        // the same place in each.
        const size_t ea = a.find('\n', start), eb = b.find('\n', start);
        // On a last line without a line break the length is counted from npos, which is huge, and
        // substr cuts it to what is left.
        const std::string la = a.substr(start, ea - start), lb = b.substr(start, eb - start);
        if (la != lb) return "resumed: " + la + "\nuncut:   " + lb;
        if (ea == std::string::npos || eb == std::string::npos) return "same";
        start = ea + 1;
    }
}

// Every figure a scorecard or the next delivery depends on, in one comparable text.
std::string MatchState(const GameModel& model, const HeadlessScorecards& cards) {
    // Fields are put into the text in a fixed order, one line per team, player or group, so that
    // equal strings mean equal states and FirstDifference can point at a single line. A new field
    // that the save must carry should be added here, or its loss goes unnoticed.
    std::string out;
    const auto add = [&](auto... parts) {
        ((out +=
          [&] {
              // The branch is chosen at compile time for each part: numbers and flags go through
              // std::to_string, so true becomes 1, while texts are copied. Without `if constexpr`,
              // the branch that does not fit a part's type would fail to compile.
              if constexpr (std::is_arithmetic_v<decltype(parts)>)
                  return std::to_string(parts);
              else
                  return std::string(parts);
          }()),
         ...);
        out += '\n';
    };
    for (const TeamInfo& team : CONTROLLER::TeamList) {
        add(team.teamName, " ", team.currentMatchScores, "/", team.currentMatchWickets, " b",
            team.currentMatchBalls, " x", team.currentMatchExtras, " ", team.currentMatchbyes, " ",
            team.currentMatchLbs, " ", team.currentMatchWideBall, " ", team.currentMatchNoball, " k",
            team.KeeperIndex);
        // The over's ball texts and partnerships matter for the side batting; the other side's are left from
        // its innings.
        const bool batting =
            &team == &CONTROLLER::TeamList[static_cast<size_t>(CONTROLLER::BattingTeamIndex)];
        if (batting)
            for (const std::string& text : team.ballUpdate)
                out += text + ",";
        for (const PlayerInfo& p : team.PlayerList) {
            const BatsmenInfo& b = p.BatsmanList;
            const BowlerInfo& w = p.BowlerList;
            // Both the full and the short name are included, so a resume that cuts an already cut
            // name again shows up as a difference.
            add(p.PlayerName, " (", p.ScoreboardName, ") [", b.Status, "] ", b.RunsScored, " ", b.BallsPlayed,
                " ", b.Fours, " ", b.Sixes, " ", b.FOW, " p", batting ? b.currPatnerShipRuns : 0, " ",
                batting ? b.currPatnerShipBalls : 0, " | ", w.BallsBowled, " ", w.RunsGiven, " ", w.Maiden,
                " ", w.Wicket, " ", p.reachedHalfCentury, p.isKeeper, " c", p.ConfidenceVal, " l",
                p.LoftMeterFillVal);
        }
    }
    // The position in the match is spread over CONTROLLER and the model, so both are read. A save
    // that restored only one of them would differ in this line.
    add("inn ", CONTROLLER::currentInnings, " bat ", CONTROLLER::BattingTeamIndex, " st ",
        CONTROLLER::StrikerIndex, " ns ", CONTROLLER::NonStrikerIndex, " bw ", CONTROLLER::CurrentBowlerIndex,
        " fh ", CONTROLLER::isFreeHitBall, " ball ", model.currentBall, " over ", model.runsScoredInOver,
        " nb ", model.NewBatsmanIndex, " part ", model.currentPartnership, " tgt ",
        CONTROLLER::TargetToChase);
    add(model.ScoreStr, " ", model.OversStr, " ", model.ExtraStr);
    // The scorecards keep their own list of the over's balls, which a resume has to rebuild; the
    // figures above would not reveal a list left empty.
    for (const auto& token : cards.overBalls)
        out += std::string(token.Score()) + ":" + std::string(token.ExtraInfo()) + ",";
    return out;
}

// Keeps the store apart from the match: Begin may replace the model and its services many times in
// one test, and what was saved is still there to resume from.
class AutoSaveTest : public MatchTest {
protected:
    void TearDown() override {
        // AutoSave holds static fields of its own, which the base fixture's clean-up is not relied
        // on to clear.
        AutoSave::ResetFields();
        MatchTest::TearDown();
    }

    // A quick match of `overs` with the save in `store`; the teams are built again as the mode page would.
    void Begin(int overs, bool resume, MatchSave* useSave = nullptr) {
        // Wipes the static state as a new start of the app would, so that after a resume, whatever
        // matches the uncut run beyond the set-up below must have come from the save.
        CONTROLLER::ResetToDefaults();
        CONTROLLER::TeamList = {MakeTeam("Home", 11), MakeTeam("Away", 11)};
        // Names in other scripts and with the characters markup uses.
        for (TeamInfo& team : CONTROLLER::TeamList)
            for (size_t i = 0; i < team.PlayerList.size(); ++i)
                team.PlayerList[i].PlayerName = team.teamName.substr(0, 1) + " Pl" + std::to_string(i);
        // Quotes, angle brackets and ampersands would break the document if they were written
        // unescaped, and the names in other scripts take several bytes per character.
        CONTROLLER::TeamList[0].PlayerList[0].PlayerName = "R\"w\" <D>&'s";
        CONTROLLER::TeamList[0].PlayerList[1].PlayerName = "राहुल द्रवि";
        CONTROLLER::TeamList[1].PlayerList[0].PlayerName = "ரா</p>=\"1\"";
        // Longer names are cut at match start and again at the resume: the short names must not change.
        CONTROLLER::TeamList[0].PlayerList[2].PlayerName = "Bartholomew Fitzwilliam";
        CONTROLLER::TeamList[1].PlayerList[1].PlayerName = "Augustin Vandersteenhoven";
        for (TeamInfo& team : CONTROLLER::TeamList)
            team.PlayerList[static_cast<size_t>(team.KeeperIndex)].isKeeper = true;
        CONTROLLER::myTeamIndex = 0;
        CONTROLLER::opponentTeamIndex = 1;
        CONTROLLER::PlayModeSelected = PlayMode::kQuickMatch;
        // The overs are chosen by index into this list, so it has to be filled before IndexOfOvers
        // is asked; 3 overs stands at index 0.
        CONTROLLER::Overs = {3, 5, 10, 20, 30, 50, 15, 30, 60, 90};
        CONTROLLER::oversSelectedIndex = IndexOfOvers(overs);
        // Like every setting above, this has to be in place before BeginMatch, the point where a
        // match either starts afresh or is taken from its save.
        CONTROLLER::GameStartsFromSave = resume;
        AutoSave::ResetFields();
        services = std::make_unique<HeadlessMatch>(&store);
        services->offerAnswer = HeadlessMatch::OfferAnswer::Decline;
        save = std::make_unique<ProfileMatchSave>(store);
        MatchServices s = services->services();
        // A test that needs another store passes its own save object and keeps it alive while the
        // model uses it; otherwise the fixture's save over `store` is used.
        s.save = useSave ? useSave : save.get();
        model = std::make_unique<GameModel>(s, random);
        model->BeginMatch();
        services->Pump(*model);
    }

    // A fixed sequence of deliveries with every kind of event, by index.
    void Play(int index) {
        // The same index gives the same delivery, which is how a resumed run picks up the sequence
        // at the cut. Of 11 deliveries the no-ball and the wide do not count, leaving 9 legal
        // balls, so an innings of 3 overs (18 balls) takes 22 deliveries and loses 4 wickets.
        switch (index % 11) {
        case 0:
            Runs(1);
            break;
        case 1:
            Runs(4);
            break;
        case 2:
            NoBall(2);
            break;
        case 3:
            Wide();
            break;
        case 4:
            Runs(0);
            break;
        case 5:
            Wicket(kBowled);
            break;
        case 6:
            Byes(2);
            break;
        case 7:
            Runs(6);
            break;
        case 8:
            Wicket(kCaught, -1, 5, 0, 0);
            break;
        case 9:
            Runs(2);
            break;
        default:
            Runs(3);
            break;
        }
    }

    platform::MemoryPrefStore store;
    std::unique_ptr<ProfileMatchSave> save;
};

TEST_F(AutoSaveTest, ResumingAtEveryDeliveryPlaysOnExactlyAsTheUncutMatch) {
    constexpr int kOvers = 3, kDeliveries = 50; // both innings of a 3-over match, with the break between
    Begin(kOvers, false);
    std::vector<std::string> uncut;
    // The reference run: entry i holds the state after delivery i. The 50 is only a ceiling, since
    // two innings of 22 deliveries come to 44.
    for (int i = 0; i < kDeliveries && !model->MatchOver(); ++i) {
        Play(i);
        uncut.push_back(MatchState(*model, services->scorecards));
    }
    // Innings are counted from 0. Without this check, a match that stuck in its first innings
    // would still pass, and no cut would ever cross the break.
    ASSERT_GE(CONTROLLER::currentInnings, 1) << "the match should reach the second innings";
    const int played = static_cast<int>(uncut.size());

    // Each round plays deliveries 0 to `cut` afresh, resumes, and plays the rest. With cut = 4,
    // the resumed state must equal uncut[4] and the next delivery is number 5. The last delivery
    // is left out, as nothing remains to be played after it.
    for (int cut = 0; cut + 1 < played; ++cut) {
        SCOPED_TRACE("cut after delivery " + std::to_string(cut + 1));
        // Removes the save of the previous round, so that the one read below can only come from
        // this one.
        store.DeleteAll();
        Begin(kOvers, false);
        for (int i = 0; i <= cut; ++i)
            Play(i);
        if (model->MatchOver()) break;
        const std::string saved = store.GetString("Exhibition", "");
        ASSERT_FALSE(saved.empty());
        Begin(kOvers, true); // the app starts again and the player resumes
        // The text is compared in full, so resuming must neither change the slot nor clear it.
        EXPECT_EQ(store.GetString("Exhibition", ""), saved) << "resuming alone does not rewrite the save";
        const std::string resumed = MatchState(*model, services->scorecards);
        ASSERT_EQ(resumed, uncut[static_cast<size_t>(cut)])
            << FirstDifference(resumed, uncut[static_cast<size_t>(cut)]);
        // Comparing after every later delivery catches state that looks right at the cut but leads
        // the match astray some balls on, such as a free hit or a change of bowler.
        for (int i = cut + 1; i < played; ++i) {
            Play(i);
            const std::string state = MatchState(*model, services->scorecards);
            ASSERT_EQ(state, uncut[static_cast<size_t>(i)])
                << "delivery " << i << "\n"
                << FirstDifference(state, uncut[static_cast<size_t>(i)]);
        }
    }
}

// The save goes into the sealed protected store file and is replaced with it in one rename: a crash in the
// middle of a save (the new file written, not yet renamed) leaves the previous delivery's save, which
// resumes; the next good save replaces it.
TEST_F(AutoSaveTest, ACrashDuringASaveLeavesThePreviousDelivery) {
    testing_common::TempFolder folder;
    platform::SetDataFolder(folder.path());
    {
        auto stores = ProfileStores::OpenFiles();
        // The callback commits the profile to its files as part of each save; without it the
        // document would not have to reach the disk before the next delivery.
        ProfileMatchSave fileSave(ProtectedPrefs(), [] { return CommitProfile(); });
        Begin(5, false, &fileSave);
        for (int i = 0; i < 4; ++i)
            Play(i);
        // One save per delivery and none at the start of the match, so four deliveries make four.
        ASSERT_EQ(fileSave.saves, 4);
        const std::string before = MatchState(*model, services->scorecards);
        // The state and the document are both taken after the fourth delivery, the last one whose
        // save completes.
        const std::string document = AutoSave::ReadFile(ProtectedPrefs());
        // Returning false breaks off the file write, so delivery 4 is played in memory but its
        // save never replaces the file. The hook is cleared straight afterwards, because it would
        // stop every later write too.
        platform::SetWriteInterruptHookForTests([](const std::filesystem::path&) { return false; });
        Play(4);
        platform::SetWriteInterruptHookForTests({});
        // The app dies here; it starts again and opens its stores from the files.
        stores.reset();
        // The old stores are destroyed first, so the new ones have to read from the files and
        // cannot carry over what was held in memory.
        stores = ProfileStores::OpenFiles();
        EXPECT_EQ(AutoSave::ReadFile(ProtectedPrefs()), document);
        ProfileMatchSave reopened(ProtectedPrefs());
        Begin(5, true, &reopened);
        EXPECT_EQ(MatchState(*model, services->scorecards), before);
    }
    // Done after the inner block, when the stores that use the folder are gone, and before the
    // temporary folder itself goes.
    platform::SetDataFolder({});
}

TEST_F(AutoSaveTest, SlotKeys) {
    struct Case {
        int mode;
        const char* extra;
        const char* key;
    };
    // An empty key means that there is no slot: two-player matches, an unknown league and an
    // unknown mode number all give one. The league's "NPL" is the one type that turns into a
    // longer name in its key.
    const Case cases[] = {{PlayMode::kQuickMatch, "", "Exhibition"},
                          {PlayMode::kT20Tournament, "", "Tournament"},
                          {PlayMode::kNationalLeague, "NPL", "Tour-NPLINDIA"},
                          {PlayMode::kNationalLeague, "PAK", "Tour-NPLPAK"},
                          {PlayMode::kNationalLeague, "AUS", "Tour-NPLAUS"},
                          {PlayMode::kNationalLeague, "XYZ", ""},
                          {PlayMode::kWorldCup, "", "Tour-WC"},
                          {PlayMode::kSuperOver, "bat", "SuperOverbat"},
                          {PlayMode::kSuperOver, "bowl", "SuperOverbowl"},
                          {PlayMode::kSuperChase, "", "SuperChase"},
                          {PlayMode::kTwoPlayer, "", ""},
                          {PlayMode::kTestMatch, "", "TestMatch"},
                          {9, "", ""}};
    for (const Case& c : cases) {
        CONTROLLER::PlayModeSelected = c.mode;
        // The type is emptied for the other modes, so a league type from an earlier case cannot
        // slip into their keys.
        AutoSave::tournamentType = c.mode == PlayMode::kNationalLeague ? c.extra : "";
        if (c.mode == PlayMode::kSuperOver) CONTROLLER::SuperOverMode = c.extra;
        EXPECT_EQ(AutoSave::GenerateFileName(), c.key) << c.mode << " " << c.extra;
    }
    AutoSave::tournamentType.clear();
}

// A damaged, cut or altered document is no saved match: nothing of it is loaded, a line is logged, and the
// match starts afresh.
TEST_F(AutoSaveTest, DamagedSavesAreNoSavedMatch) {
    Begin(5, false);
    for (int i = 0; i < 9; ++i)
        Play(i);
    const std::string good = store.GetString("Exhibition", "");
    ASSERT_FALSE(good.empty());

    std::vector<std::string> damaged;
    // Prefixes of growing length, 37 bytes apart, so the cuts fall inside tags, attributes and
    // values alike. The complete document is never among them, because `cut` stays below its size.
    for (size_t cut = 0; cut < good.size(); cut += 37)
        damaged.push_back(good.substr(0, cut));
    // Changes the first match only. If the save no longer contains the text looked for, the
    // expectation names it, so a renamed tag does not quietly turn a case into an undamaged
    // document.
    const auto replace = [&](std::string_view from, std::string_view to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) s.replace(at, from.size(), to);
        damaged.push_back(s);
    };
    replace("<StrikerIndex>", "<StrikerIndx>");
    replace("<currentBall>", "<currentBall>x");
    replace("RunsScored=\"", "RunsScored=\"q");
    replace("<player ", "<playr ");
    replace("<myTeamIndex>0", "<myTeamIndex>7");
    // Most replacements put characters in front of the value that is already there: a striker
    // index of 1 becomes 41, which no squad of 11 has. The document still parses, so it is the
    // range check that has to refuse it.
    replace("<StrikerIndex>", "<StrikerIndex>4");
    replace("<CurrentBowlerIndex>", "<CurrentBowlerIndex>99");
    replace("<currentInnings>", "<currentInnings>9");
    replace("<gamemodel>", "<gamemodel><");
    replace("<meFirstBatting>1", "<meFirstBatting>0"); // the side batting does not follow from the toss
    replace("BallsPlayed=\"", "BallsPlayed=\"-1");
    replace("<currentMatchWickets>", "<currentMatchWickets>-");
    // The number already stands at the largest 32-bit int and the old digits follow it, so reading
    // it has to notice the overflow.
    replace("<currentMatchBalls>", "<currentMatchBalls>2147483647");
    replace("\" />", "\" /");
    replace("</SavedDetail>", "</SavedDetail><x/>");
    {
        // Takes out the first player's element up to and including its "/>", which leaves a
        // well-formed document whose squad is one short.
        std::string fewer = good; // one player fewer than the squad
        const size_t at = fewer.find("<player ");
        fewer.erase(at, fewer.find("/>", at) + 2 - at);
        damaged.push_back(fewer);
    }
    damaged.push_back(std::string(good.size(), '<'));

    for (size_t d = 0; d < damaged.size(); ++d) {
        const std::string& doc = damaged[d];
        SCOPED_TRACE("damaged document " + std::to_string(d) + " of " + std::to_string(good.size()) +
                     " bytes");
        store.DeleteAll();
        store.SetString("Exhibition", doc);
        // A new capture in each round, so the warning has to come from this document and not from
        // an earlier one.
        testing_common::LogCapture log;
        Begin(5, true);
        EXPECT_TRUE(log.HasWarningOrError());
        EXPECT_FALSE(store.HasKey("Exhibition")) << "a damaged slot is removed";
        // The score, a batsman's figures and readiness for a ball together show a fresh match,
        // with nothing taken over from the part of the document that was still readable.
        EXPECT_EQ(model->ScoreStr, "0/0");
        EXPECT_EQ(CONTROLLER::TeamList[0].PlayerList[0].BatsmanList.BallsPlayed, 0);
        EXPECT_TRUE(model->AwaitingDelivery());
    }
}

// The save's numbers are written as printf's "%.9g" would write them (files saved before read the same), and
// every one reads back to the same float.
TEST(SaveNumbersTest, FloatsAreWrittenAsNineSignificantDigitsAndReadBackExactly) {
    // Covers both zeros, values with no exact binary form, numbers near the limits of float and
    // one below its smallest normal value. Nine significant digits are enough to tell any two
    // floats apart: 0.1f is written as 0.100000001.
    for (const float v : {0.0f, -0.0f, 1.0f, -1.5f, 0.1f, 16.2f, 18.0f, 2.15f, 123456789.0f, 3.4e38f, -3.4e38f,
                          1e-9f, 1.17549435e-38f, 1.0e-40f, 9.99999999e-5f, 0.333333343f, 270.000031f}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.9g", static_cast<double>(v));
        const std::string text = save::FloatText(v);
        // The text has to match as well because 0.0f and -0.0f compare equal, so the check on the
        // value read back could not tell that a sign was lost.
        EXPECT_EQ(text, expected) << v;
        float back = 0;
        ASSERT_TRUE(save::ParseFloat(text, back)) << text;
        EXPECT_EQ(back, v) << text;
    }
}

TEST_F(AutoSaveTest, DocumentReadsBackTexts) {
    std::string out;
    // The writer appends to `out` as it is called, so the order matters: attributes go between
    // BeginEmpty and EndEmpty, and each Open needs its Close.
    save::DocumentWriter w(out);
    w.Open("a");
    w.Value("t", std::string_view("<&\"'> ünï 字"));
    w.BeginEmpty("p");
    // Written unescaped, this value would end its own element and begin another.
    w.Attribute("n", std::string_view("x\"/> <y z=\"1\""));
    w.Attribute("f", 0.1f);
    w.EndEmpty();
    w.Close("a");
    save::Node root;
    std::string error;
    ASSERT_TRUE(save::ParseDocument(out, root, error)) << error;
    EXPECT_EQ(root.Child("t")->text, "<&\"'> ünï 字");
    EXPECT_EQ(*root.Child("p")->Attribute("n"), "x\"/> <y z=\"1\"");
    float f = 0;
    ASSERT_TRUE(save::ParseFloat(*root.Child("p")->Attribute("f"), f));
    EXPECT_EQ(f, 0.1f);
    // Deep nesting is refused, not recursed into.
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<a>";
    EXPECT_FALSE(save::ParseDocument(deep, root, error));
}

TEST_F(AutoSaveTest, TwoPlayerMatchesAreNeverSaved) {
    CONTROLLER::PlayModeSelected = PlayMode::kTwoPlayer;
    // This object is not passed to Begin, so its count covers only the direct call below.
    ProfileMatchSave direct(store);
    Begin(5, false);
    // Begin has selected the quick match in the meantime, so the mode has to be set again before
    // the save is asked for.
    CONTROLLER::PlayModeSelected = PlayMode::kTwoPlayer;
    direct.SaveInGameMatch(*model);
    EXPECT_EQ(direct.saves, 0);
}

} // namespace
} // namespace cricket::testing
