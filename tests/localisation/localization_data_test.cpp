/*
 * Runs LocalizationData against text files and a preference store held in memory, checking which
 * language ends up shown, what gets stored as the player's choice and what is logged. A test first
 * arranges the fixture's store and files, then calls Make(), loads through StartUp() or
 * loadLocalizationData(), and reads back through getText() and FindReference(). StartUp() takes
 * the language from the store, while loadLocalizationData() is given it and writes it back when it
 * is a known one. Texts are addressed by line number, so several tests check that short, empty or
 * missing files do not shift or lose numbers.
 */
#include "localisation/localization_data.h"
#include "localisation_fixture.h"
#include "platform/prefs.h"
#include "progression/profile_keys.h"
#include "tests/common/log_capture.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace cricket {
namespace {

using namespace testing_texts;

// The loader handed out by Make() captures a pointer to `files`, so a LocalizationData made here
// must not outlive the fixture. The loader looks names up when it is called, so a change to
// `files` matters if it comes before the load, not just before Make().
class LocalizationDataTest : public ::testing::Test {
protected:
    LocalizationData Make() { return LocalizationData(store, files.Loader()); }

    platform::MemoryPrefStore store;
    FakeResources files;
    testing_common::LogCapture log;
};

// What start-up shows for what the profile holds and which files ship.
struct StartCase {
    // Becomes the last part of the generated test name, so it must be unique in the list and made
    // of letters and digits.
    const char* name;
    std::function<void(platform::PrefStore&, FakeResources&)> arrange;
    int shownLanguage;
    const char* okText;
    // What "LastUsedLanguage" holds afterwards: the player's choice is never overwritten by a fallback.
    std::optional<int> storedAfter;
    // Compared for equality: false demands that start-up logged no warning or error.
    bool logged;
};

// LocalizationDataTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class StartUpTest : public LocalizationDataTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartUpTest, ChoosesTheStoredLanguageOrEnglish) {
    // The profile and files must be arranged before StartUp(), which reads both.
    GetParam().arrange(store, files);
    LocalizationData data = Make();
    data.StartUp();
    EXPECT_EQ(data.languageIndex(), GetParam().shownLanguage);
    EXPECT_EQ(data.getText(kOk), GetParam().okText);
    const bool hasKey = store.HasKey(prefkey::LastUsedLanguage);
    // ASSERT rather than EXPECT, because storedAfter is dereferenced below and must hold a value
    // whenever the key exists.
    ASSERT_EQ(hasKey, GetParam().storedAfter.has_value());
    if (hasKey) {
        // No case expects -100, so a value that cannot be read as an int cannot pass by accident.
        EXPECT_EQ(store.GetInt(prefkey::LastUsedLanguage, -100), *GetParam().storedAfter);
        EXPECT_EQ(store.GetString(prefkey::LastUsedLanguage, "int"), "int") << "stays an int";
    }
    EXPECT_EQ(log.HasWarningOrError(), GetParam().logged);
}

// Stored values that name no language (42, -1 or the string "TA") are replaced by English in the
// store. A known language whose file is missing or empty also shows English, but its number stays
// stored: 2 remains 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, StartUpTest,
    ::testing::Values(
        StartCase{"NothingStored", [](auto&, auto&) {}, kEnglish, "OK", kEnglish, false},
        StartCase{"Tamil", [](auto& s, auto&) { s.SetInt(prefkey::LastUsedLanguage, kTamil); }, kTamil, "சரி",
                  kTamil, false},
        StartCase{"UnknownNumber", [](auto& s, auto&) { s.SetInt(prefkey::LastUsedLanguage, 42); }, kEnglish,
                  "OK", kEnglish, true},
        StartCase{"Negative", [](auto& s, auto&) { s.SetInt(prefkey::LastUsedLanguage, -1); }, kEnglish, "OK",
                  kEnglish, true},
        StartCase{"NotANumber", [](auto& s, auto&) { s.SetString(prefkey::LastUsedLanguage, "TA"); },
                  kEnglish, "OK", kEnglish, true},
        // Gujarati is a known language whose file is missing here: English is shown, the choice is kept.
        StartCase{"MissingFile", [](auto& s, auto&) { s.SetInt(prefkey::LastUsedLanguage, 2); }, kEnglish,
                  "OK", 2, true},
        StartCase{"EmptyFile",
                  [](auto& s, auto& f) {
                      // An empty file counts as a failed load, unlike a file that is merely short,
                      // whose lacking lines are filled from English.
                      s.SetInt(prefkey::LastUsedLanguage, kTamil);
                      f.Set("Localization_TA", "");
                  },
                  kEnglish, "OK", kTamil, true}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LocalizationDataTest, LoadingAChoiceStoresIt) {
    LocalizationData data = Make();
    data.loadLocalizationData(kTamil);
    EXPECT_EQ(data.getLanguageCode(), "TA");
    EXPECT_EQ(data.getText(kExtras), "உதிரிகள்");
    EXPECT_EQ(store.GetInt(prefkey::LastUsedLanguage), kTamil);

    data.loadLocalizationData(kEnglish);
    EXPECT_EQ(data.getText(kExtras), "Extras");
    EXPECT_EQ(store.GetInt(prefkey::LastUsedLanguage), kEnglish);
}

TEST_F(LocalizationDataTest, AnUnknownChoiceShowsEnglishAndStoresNothing) {
    store.SetInt(prefkey::LastUsedLanguage, kTamil);
    LocalizationData data = Make();
    // -1 and 9 lie just outside the language numbers 0 to 8. Unlike StartUp(), which replaces a
    // bad stored number, a bad argument here leaves the earlier choice, Tamil, in the store.
    for (int bad : {-1, 9, 1000}) {
        data.loadLocalizationData(bad);
        EXPECT_EQ(data.getLanguageCode(), "EN") << bad;
        EXPECT_EQ(data.getText(kOk), "OK") << bad;
        EXPECT_EQ(store.GetInt(prefkey::LastUsedLanguage), kTamil) << bad;
    }
    EXPECT_TRUE(log.Contains("no language 1000"));
}

TEST_F(LocalizationDataTest, UntranslatedLinesShowTheEnglishText) {
    // Line 1 left empty, and the file stops after line 2.
    files.Set("Localization_TA", "சரி\n\nஅமைப்புகள்\n");
    LocalizationData data = Make();
    data.loadLocalizationData(kTamil);
    EXPECT_EQ(data.getText(kOk), "சரி");
    EXPECT_EQ(data.getText(kBack), "BACK");
    EXPECT_EQ(data.getText(kSettings), "அமைப்புகள்");
    EXPECT_EQ(data.getText(kOverMatch), "# OVER MATCH");
    // The three Tamil lines are padded to the five of the reference list, so a number found there
    // can be used in either table.
    EXPECT_EQ(data.DATALIST().size(), data.refList().size());
}

TEST_F(LocalizationDataTest, TextsOutsideTheTableAreEmptyAndReportedOnce) {
    LocalizationData data = Make();
    EXPECT_EQ(data.getText(0), "") << "nothing loaded yet";
    data.loadLocalizationData(kEnglish);
    // The table holds texts 0 to 4, so 5 is the first number past its end. Asking twice for each
    // number exercises the report-once rule counted below.
    for (int outside : {-1, -2, 5, 646, 1 << 30}) {
        EXPECT_EQ(data.getText(outside), "") << outside;
        EXPECT_EQ(data.getText(outside), "") << outside;
    }
    int reports = 0;
    // The blank after -1 keeps a longer number such as -10 from being counted as the same report.
    for (const auto& line : log.lines)
        reports += line.message.find("no text -1 ") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(log.Contains("no text 646 in EN"));
}

TEST_F(LocalizationDataTest, ResourcesAreReadThroughTheLineReader) {
    // Both files carry a byte-order mark and Windows line breaks. A mark left in place would
    // become part of text 0 and spoil both the text and its lookup. The reference lines also
    // differ in case and outer blanks, which FindReference() must ignore on both sides.
    files.Set("Localization_EN", "\xEF\xBB\xBFOK\r\nBACK\r\nSettings\r\nExtras\r\n# OVER MATCH\r\n");
    files.Set("Reference", "\xEF\xBB\xBF ok \r\nback\r\nSETTINGS\r\nExtras\r\n# Over Match\r\n");
    LocalizationData data = Make();
    data.loadLocalizationData(kEnglish);
    EXPECT_EQ(data.getText(kOk), "OK");
    EXPECT_EQ(data.getText(kOverMatch), "# OVER MATCH");
    EXPECT_EQ(data.FindReference("Ok"), kOk);
    EXPECT_EQ(data.FindReference("Back "), kBack);
    EXPECT_EQ(data.FindReference("# over match"), kOverMatch);
    EXPECT_EQ(data.FindReference("Nowhere"), -1);
    EXPECT_EQ(data.FindReference(""), -1);
}

TEST_F(LocalizationDataTest, AMissingReferenceListMatchesTheEnglishTexts) {
    // With Tamil shown, "Extras" can still be found because the English table stands in for the
    // reference list: it gives 3, and 3 then reads the Tamil line.
    files.Remove("Reference");
    LocalizationData data = Make();
    data.loadLocalizationData(kTamil);
    EXPECT_EQ(data.FindReference("Extras"), kExtras);
    EXPECT_EQ(data.getText(kExtras), "உதிரிகள்");
    EXPECT_TRUE(log.Contains("reference list is missing"));
}

TEST_F(LocalizationDataTest, NothingAtAllLoadsAnEmptyTable) {
    // The other language files remain but do not stand in for English. Loading must still end
    // normally, with an empty table, empty texts and -1 from lookups.
    files.Remove("Localization_EN");
    files.Remove("Reference");
    LocalizationData data = Make();
    data.loadLocalizationData(kEnglish);
    EXPECT_TRUE(data.DATALIST().empty());
    EXPECT_EQ(data.getText(kOk), "");
    EXPECT_EQ(data.FindReference("OK"), -1);
}

} // namespace
} // namespace cricket
