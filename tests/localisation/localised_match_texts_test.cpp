#include "core/localised_match_texts.h"
#include "localisation_fixture.h"
#include "platform/prefs.h"
#include "tests/common/log_capture.h"

#include <gtest/gtest.h>

namespace cricket {
namespace {

using namespace testing_texts;

TEST(LocalisedMatchTextsTest, TheLoadedLanguageWinsAndMissingNumbersKeepTheBuiltInEnglish) {
    platform::MemoryPrefStore store;
    FakeResources files;
    testing_common::LogCapture log;
    LocalizationData data(store, files.Loader());
    data.loadLocalizationData(kTamil);
    const LocalisedMatchTexts texts(&data);
    EXPECT_EQ(texts.GetText(kExtras), "உதிரிகள்");
    // The card's "Extras" label is text 235, beyond this small table: the match still shows a word.
    EXPECT_EQ(texts.GetText(235), "Extras");
    EXPECT_TRUE(texts.GetText(9999).empty());
}

TEST(LocalisedMatchTextsTest, WithNoTableAnywhereTheBuiltInTextsAreUsed) {
    const LocalisedMatchTexts texts;
    EXPECT_EQ(texts.GetText(235), "Extras");
}

} // namespace
} // namespace cricket
