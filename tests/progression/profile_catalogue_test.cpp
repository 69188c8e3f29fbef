/*
 * Checks the catalogue that says, for each profile key, which store holds it, what kind of value
 * it has and its default and range. ForEachProfileKey walks the entries, and FindProfileKey looks
 * one up by its full spelling, including keys composed from a mode number or an index. The
 * composing helpers are tested apart, because code that writes a key and code that looks it up
 * must agree on the exact text.
 */
#include "core/records/play_mode.h"
#include "progression/profile_catalogue.h"
#include "progression/profile_keys.h"

#include <set>

#include <gtest/gtest.h>

namespace {

using cricket::FindProfileKey;
using cricket::PlayMode;
using cricket::ProfileStoreKind;
using cricket::ProfileValueKind;

TEST(ProfileCatalogueTest, EveryKeyIsDefinedOnce) {
    std::set<std::string> seen;
    int count = 0;
    cricket::ForEachProfileKey([&](const cricket::ProfileKeyInfo& info) {
        // insert reports false in second when the name is already in the set, which is how a
        // duplicate shows.
        EXPECT_TRUE(seen.insert(info.name).second) << info.name;
        EXPECT_LE(info.min, info.max) << info.name;
        // The default is held to the range for Int entries only; the order of min and max is
        // checked for every kind.
        if (info.kind == ProfileValueKind::Int) {
            EXPECT_GE(info.defaultInt, info.min) << info.name;
            EXPECT_LE(info.defaultInt, info.max) << info.name;
        }
        ++count;
    });
    // The checks above live inside the callback, so a walk over nothing would pass them all. This
    // floor catches that.
    EXPECT_GT(count, 300);
}

TEST(ProfileCatalogueTest, FixedAndComposedKeysAreFound) {
    struct Case {
        const char* key;
        ProfileStoreKind store;
        ProfileValueKind kind;
    };
    // The last rows mix fixed and composed keys: "2Refund" is mode 2 and a suffix, "03wides" is
    // mode 0 followed by "3wides", and "stumpBallCount5" carries its index at the end.
    for (const Case& c : {Case{"userCoins", ProfileStoreKind::Protected, ProfileValueKind::Int},
                          Case{"Settings", ProfileStoreKind::Protected, ProfileValueKind::Record},
                          Case{"LastUsedLanguage", ProfileStoreKind::Plain, ProfileValueKind::Int},
                          Case{"prefGoogleName", ProfileStoreKind::Plain, ProfileValueKind::String},
                          Case{"AdsRemoved", ProfileStoreKind::Protected, ProfileValueKind::Int},
                          Case{"ud_removeads", ProfileStoreKind::Protected, ProfileValueKind::Int},
                          Case{"ClaimedBetaReward", ProfileStoreKind::Protected, ProfileValueKind::Int},
                          Case{"2Refund", ProfileStoreKind::Protected, ProfileValueKind::Int},
                          Case{"7CounterSix", ProfileStoreKind::Protected, ProfileValueKind::Int},
                          Case{"03wides", ProfileStoreKind::Protected, ProfileValueKind::Flag},
                          Case{"stumpBallCount5", ProfileStoreKind::Protected, ProfileValueKind::Int},
                          Case{"CounterCentury", ProfileStoreKind::Protected, ProfileValueKind::Int}}) {
        const auto info = FindProfileKey(c.key);
        // Fatal, because the lines below dereference the result.
        ASSERT_TRUE(info) << c.key;
        EXPECT_EQ(info->name, c.key);
        EXPECT_EQ(info->store, c.store) << c.key;
        EXPECT_EQ(info->kind, c.kind) << c.key;
    }
    // Near misses must not match: a mode number past the last, no number at all, the wrong letter
    // case, a missing index and an index out of range.
    for (const char* unknown :
         {"", "8Refund", "Refund", "2refund", "stumpBallCount", "stumpBallCount12", "coins"})
        EXPECT_FALSE(FindProfileKey(unknown)) << unknown;
}

TEST(ProfileCatalogueTest, ComposedKeysAreSpelledFromTheModeNumber) {
    // The number's place differs by helper: ModeKey puts it first, IndexedKey last, and the
    // achievement keys have a space after the name.
    EXPECT_EQ(cricket::ModeKey(PlayMode::kNationalLeague, cricket::modekey::Refund), "2Refund");
    EXPECT_EQ(cricket::ModeKey(PlayMode::kQuickMatch, cricket::modekey::threeWides), "03wides");
    EXPECT_EQ(cricket::IndexedKey(cricket::indexkey::perMatchEdgeCount, 3), "perMatchEdgeCount3");
    EXPECT_EQ(cricket::AchievementKey("Centurion", cricket::achievementkey::ClaimedAt),
              "Centurion ClaimedAt");
    EXPECT_EQ(cricket::AchievementTriggerKey("Centurion", PlayMode::kSuperOver), "Centurion Trigger4");
}

TEST(ProfileCatalogueTest, RangesMatchWhatTheProfileKnows) {
    struct Case {
        const char* key;
        int def, min, max;
    };
    // A claimed index starts at -1 because 0 is itself in range, so 0 could not stand for nothing
    // claimed. A default need not be the minimum either: weekNumber starts at 1 but may be 0.
    for (const Case& c : {Case{"XPMilestoneIndex", 0, 0, 33}, Case{"MilestoneClaimedIndex", -1, -1, 33},
                          Case{"LastUsedLanguage", 1, 0, 8}, Case{"dailyRewardDay", 1, 1, 30},
                          Case{"remainingDays", 0, 0, 7}, Case{"GuestUserId", -1, -1, INT_MAX},
                          Case{"weekNumber", 1, 0, INT_MAX}, Case{"userSpins", 0, 0, INT_MAX}}) {
        const auto info = FindProfileKey(c.key);
        ASSERT_TRUE(info) << c.key;
        EXPECT_EQ(info->defaultInt, c.def) << c.key;
        EXPECT_EQ(info->min, c.min) << c.key;
        EXPECT_EQ(info->max, c.max) << c.key;
    }
}

} // namespace
