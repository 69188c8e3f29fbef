/*
 * Checks how profile values travel between memory and stored text. Ints and floats go through
 * strict parsers and formatters, and whole records are joined from such fields with '|'.
 * WriteRecord and ReadRecord work from the same format object, while LoadRecord takes the text
 * from a preference store. Writing forces an out-of-range field into range but reading rejects the
 * whole record, so the two directions carry different expectations. A LogCapture is created before
 * the call whose message it checks.
 */
#include "platform/prefs.h"
#include "progression/profile_records.h"
#include "progression/profile_text.h"
#include "tests/common/log_capture.h"

#include <cfloat>
#include <climits>
#include <cmath>

#include <gtest/gtest.h>

namespace {

using cricket::ChaseTargetLevelRecord;
using cricket::QuickPlayChoice;
using cricket::RecordReadResult;
using cricket::SettingsRecord;
using cricket::SuperOverLevelRecord;

// The whole text has to be the number, so a space on either side, a plus sign or a fraction gives
// nullopt. 2147483648 is INT_MAX plus one and is refused rather than wrapped or clamped.
TEST(ProfileTextTest, IntsAreStrictDecimal) {
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    for (const Case& c : {Case{"0", 0}, Case{"42", 42}, Case{"-3", -3}, Case{"2147483647", INT_MAX},
                          Case{"-2147483648", INT_MIN}, Case{"2147483648", std::nullopt},
                          Case{"", std::nullopt}, Case{"+4", std::nullopt}, Case{" 4", std::nullopt},
                          Case{"4 ", std::nullopt}, Case{"4.0", std::nullopt}, Case{"0x10", std::nullopt},
                          Case{"abc", std::nullopt}, Case{"-", std::nullopt}})
        EXPECT_EQ(cricket::ParseProfileInt(c.text), c.value) << c.text;
}

TEST(ProfileTextTest, FloatsReadWithAPointWhateverTheLocale) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // 1e39 is larger than FLT_MAX, about 3.4e38, and is refused instead of turning into infinity.
    for (const Case& c : {Case{"1", 1.0f}, Case{"0.5", 0.5f}, Case{".25", 0.25f}, Case{"3.", 3.0f},
                          Case{"-2.25e-3", -2.25e-3f}, Case{"1E2", 100.0f}, Case{"0.1", 0.1f},
                          Case{"0,5", std::nullopt}, Case{"", std::nullopt}, Case{".", std::nullopt},
                          Case{"1e", std::nullopt}, Case{"nan", std::nullopt}, Case{"inf", std::nullopt},
                          Case{"1e39", std::nullopt}, Case{"1.5 ", std::nullopt}})
        EXPECT_EQ(cricket::ParseProfileFloat(c.text), c.value) << c.text;
}

TEST(ProfileTextTest, FloatsAreWrittenShortestAndReadBackExactly) {
    EXPECT_EQ(cricket::FormatProfileFloat(1.0f), "1");
    EXPECT_EQ(cricket::FormatProfileFloat(0.0f), "0");
    EXPECT_EQ(cricket::FormatProfileFloat(0.5f), "0.5");
    EXPECT_EQ(cricket::FormatProfileFloat(0.1f), "0.1");
    EXPECT_EQ(cricket::FormatProfileFloat(-1.75f), "-1.75");
    EXPECT_EQ(cricket::FormatProfileInt(-17), "-17");
    // EXPECT_EQ demands the identical float, not a near one. The list includes the largest float,
    // the smallest normal one, and 1/3, which has no exact decimal form.
    for (float f : {0.3f, 1.0f / 3.0f, 0.7071068f, 123456.79f, 1.0e-7f, FLT_MAX, FLT_MIN, -9.5e12f}) {
        const std::string text = cricket::FormatProfileFloat(f);
        EXPECT_EQ(cricket::ParseProfileFloat(text), f) << text;
        // A decimal comma would make the text unreadable to ParseProfileFloat, which refuses 0,5.
        EXPECT_EQ(text.find(','), std::string::npos) << text;
    }
}

TEST(StoredRecordTest, SettingsAreWrittenWithATrailingSeparator) {
    // Whether a final '|' is written depends on the format: settings and chase target records end
    // with one, the quick play record does not.
    EXPECT_EQ(cricket::WriteRecord(cricket::kSettingsFormat, SettingsRecord{}), "1|1|1|1|1|");
    SettingsRecord quiet{0, 1, 0.25f, 0.5f, 0};
    EXPECT_EQ(cricket::WriteRecord(cricket::kSettingsFormat, quiet), "0|1|0.25|0.5|0|");
    EXPECT_EQ(cricket::WriteRecord(cricket::kQuickPlayFormat, QuickPlayChoice{7, 2, 3}), "7|2|3");
    EXPECT_EQ(cricket::WriteRecord(cricket::kChaseTargetLevelFormat, ChaseTargetLevelRecord{2, 4}), "2|4|");
}

TEST(StoredRecordTest, OutOfRangeFieldsAreClampedWhenWritten) {
    testing_common::LogCapture log;
    // 3 becomes 1, -1 becomes 0 and 1.5 becomes 1, the nearer bound each time. NAN has no nearer
    // bound and is written as 0, not as the default of 1.
    SettingsRecord loud{3, -1, 1.5f, NAN, 1};
    EXPECT_EQ(cricket::WriteRecord(cricket::kSettingsFormat, loud), "1|0|1|0|1|");
    EXPECT_TRUE(log.HasWarningOrError());
}

TEST(StoredRecordTest, CompleteShortAndTrailingRecordsAreRead) {
    // A default record holds 1 in every field, so the 0, 0.25 and 0.75 checked below must have
    // come from the text.
    SettingsRecord s;
    EXPECT_EQ(cricket::ReadRecord(cricket::kSettingsFormat, "0|1|0.25|0.75|0|", s),
              RecordReadResult::Complete);
    EXPECT_EQ(s.bgMusicVal, 0);
    EXPECT_FLOAT_EQ(s.menuBgVolume, 0.25f);
    EXPECT_FLOAT_EQ(s.sfxVolume, 0.75f);
    EXPECT_EQ(s.tutorialToggle, 0);

    // Fields parse in order; those after the last one present keep what they held.
    SettingsRecord partial{0, 0, 0.5f, 0.5f, 0};
    EXPECT_EQ(cricket::ReadRecord(cricket::kSettingsFormat, "1|1|", partial), RecordReadResult::Short);
    EXPECT_EQ(partial.bgMusicVal, 1);
    EXPECT_EQ(partial.ambientVal, 1);
    EXPECT_FLOAT_EQ(partial.menuBgVolume, 0.5f);
    EXPECT_EQ(partial.tutorialToggle, 0);

    // A record written without its trailing separator, or with one where none is written, reads the same.
    QuickPlayChoice q;
    EXPECT_EQ(cricket::ReadRecord(cricket::kQuickPlayFormat, "6|3|2|", q), RecordReadResult::Complete);
    EXPECT_EQ(q.myTeamIndex, 6);
    EXPECT_EQ(q.oversSelectedIndex, 2);
    SuperOverLevelRecord so;
    EXPECT_EQ(cricket::ReadRecord(cricket::kSuperOverLevelFormat, "5|2|4", so), RecordReadResult::Complete);
    EXPECT_EQ(so.CurrentLevelCompleted, 5);
    EXPECT_EQ(so.LevelId, 4);
}

// Every record, fed garbage, keeps every field at its default and says so in the log.
template <typename Record, std::size_t N>
void ExpectGarbageKeepsDefaults(const cricket::RecordFormat<Record, N>& format,
                                std::initializer_list<const char*> garbage) {
    // Comparing the written text covers the whole record without naming its fields. A field that
    // parsed before the bad one must not leave a different value behind either.
    const std::string defaults = cricket::WriteRecord(format, Record{});
    for (const char* text : garbage) {
        // The log and the record are new for each text, so a message or value from one case cannot
        // make the next one pass.
        testing_common::LogCapture log;
        Record record;
        EXPECT_EQ(cricket::ReadRecord(format, text, record), RecordReadResult::Malformed)
            << format.key << " = '" << text << "'";
        EXPECT_EQ(cricket::WriteRecord(format, record), defaults) << format.key << " = '" << text << "'";
        EXPECT_TRUE(log.Contains(std::string(format.key))) << text;
    }
}

TEST(StoredRecordTest, GarbageInEveryRecordLeavesTheDefaults) {
    // One extra separator at the end is tolerated elsewhere, but two are not, nor is an empty
    // field in the middle as in 4||0.
    ExpectGarbageKeepsDefaults(cricket::kQuickPlayFormat,
                               {"99|-3|42", "4|1|10", "-1|2|0", "a|b|c", "4||0", "4|1|0|9", "|", "||",
                                "4.5|1|0", "4|1|0||", " 4|1|0", "4;1;0", "99999999999|1|0"});
    // The text x| is too short as well, but the bad field decides and the result is Malformed, not
    // Short.
    ExpectGarbageKeepsDefaults(cricket::kSettingsFormat,
                               {"2|1|1|1|1|", "1|1|1.5|1|1|", "1|1|-0.1|1|1|", "1|1|nan|1|1|", "1|1|1,0|1|1|",
                                "x|", "1|1|1|1|1|1|", "1|1|1|1|1||", "0.5|1|1|1|1|"});
    ExpectGarbageKeepsDefaults(cricket::kSuperOverLevelFormat, {"19|0|0|", "-1|0|0|", "1|x|2|", "1|2|3|4|"});
    ExpectGarbageKeepsDefaults(cricket::kChaseTargetLevelFormat,
                               {"6|0|", "0|6|", "1|-1|", "1|2|3|", "1 |2|"});
}

TEST(StoredRecordTest, AnEmptyOrMissingRecordKeepsTheDefaults) {
    platform::MemoryPrefStore store;
    QuickPlayChoice q;
    EXPECT_EQ(cricket::LoadRecord(store, cricket::kQuickPlayFormat, q), RecordReadResult::Missing);
    // An empty text is a record with no fields present, hence Short, whereas an absent key gives
    // Missing.
    store.SetString("QuickPlayTeams", "");
    EXPECT_EQ(cricket::LoadRecord(store, cricket::kQuickPlayFormat, q), RecordReadResult::Short);
    testing_common::LogCapture log;
    // An int stored under the key counts as Missing too, but this time a message is logged.
    store.SetInt("QuickPlayTeams", 12);
    EXPECT_EQ(cricket::LoadRecord(store, cricket::kQuickPlayFormat, q), RecordReadResult::Missing);
    EXPECT_TRUE(log.Contains("not a text"));
    // The same q went through all three loads, so a change made by any of them would show here.
    EXPECT_EQ(q.myTeamIndex, 4);
    EXPECT_EQ(q.opponentTeamIndex, 1);
    EXPECT_EQ(q.oversSelectedIndex, 0);
}

} // namespace
