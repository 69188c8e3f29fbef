/*
 * Checks how a label's design-time English text becomes the text of the loaded language. The
 * translator looks that English up in the reference list, keeps the line number it finds in the
 * preference store, and shows the line with the same number from the loaded language. In-memory
 * files and preferences feed the data, and a language has to be loaded before a label is shown.
 * The first fixture calls the translator directly; the second lets engine frames drive it and also
 * covers the data's life across scenes.
 */
#include "localisation/localization_data.h"
#include "localisation/localization_text.h"
#include "localisation_fixture.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/profile_keys.h"
#include "tests/common/engine_fixture.h"
#include "tests/common/log_capture.h"

#include <gtest/gtest.h>

namespace cricket {
namespace {

using namespace testing_texts;

class LocalizationTextTest : public ::testing::Test {
protected:
    LocalizationTextTest() : data(store, files.Loader()) {}

    // Shows `label` once more, as the component does each time the label becomes visible.
    std::string Show(LocalizationText& translator, platform::Text& label) {
        translator.Translate(label, data, LiveInningsFigures{});
        return label.GetText();
    }

    // The data is built from the store and from a loader that points into the files, so both must
    // stay declared above it: members are constructed in this order and destroyed in reverse.
    platform::MemoryPrefStore store;
    FakeResources files;
    testing_common::LogCapture log;
    LocalizationData data;
};

TEST_F(LocalizationTextTest, ALabelFindsItsNumberOnceAndThenReadsTheCache) {
    data.loadLocalizationData(kTamil);
    platform::Text label("Ok", "OK");
    LocalizationText translator;
    EXPECT_EQ(Show(translator, label), "சரி");
    EXPECT_EQ(translator.index, kOk);
    EXPECT_EQ(translator.defaultString, "OK");
    // The fallback is -1 because kOk is 0; with a fallback of 0 a missing entry would pass for a
    // cached one.
    EXPECT_EQ(store.GetInt(TextIndexKey("OK"), -1), kOk);
    EXPECT_EQ(TextIndexKey("OK"), std::string(kTextIndexKeyPrefix) + "OK");

    // A second label with the same design-time text reads the cached number.
    platform::Text again("Ok2", "OK");
    LocalizationText second;
    EXPECT_EQ(Show(second, again), "சரி");
    EXPECT_EQ(second.index, kOk);

    // Shown again after a language change: the design-time text is remembered, not the Tamil one.
    data.loadLocalizationData(kBengali);
    EXPECT_EQ(Show(translator, label), "ঠিক আছে");
}

TEST_F(LocalizationTextTest, CachedNumbersNeverTouchTheProfilesOwnKeys) {
    // "Settings" is the profile's settings record; a label reading "Settings" must leave it alone.
    store.SetString(prefkey::Settings, "1|1|0.5|0.5");
    // 77 sits under the bare label text and lies outside the five-line table. A translator that
    // wrote its number there would replace it with 0, which the last check would catch.
    store.SetInt("OK", 77);
    data.loadLocalizationData(kTamil);
    platform::Text settings("Settings", "Settings");
    platform::Text ok("Ok", "OK");
    LocalizationText a;
    LocalizationText b;
    EXPECT_EQ(Show(a, settings), "அமைப்புகள்");
    EXPECT_EQ(Show(b, ok), "சரி");
    EXPECT_EQ(store.GetString(prefkey::Settings), "1|1|0.5|0.5");
    EXPECT_EQ(store.GetInt("OK"), 77);
}

TEST_F(LocalizationTextTest, AStaleCachedNumberIsCheckedAndCorrected) {
    data.loadLocalizationData(kTamil);
    struct Case {
        const char* name;
        std::function<void()> cache;
    };
    // A range check alone would not be enough: kBack is a valid line, but its reference text is
    // "BACK", so the number must also be compared with the label's own text. Whatever was stored,
    // the right number 3 must replace it.
    const Case cases[] = {
        {"points at another text", [&] { store.SetInt(TextIndexKey("Extras"), kBack); }},
        {"past the end", [&] { store.SetInt(TextIndexKey("Extras"), 4000); }},
        {"negative", [&] { store.SetInt(TextIndexKey("Extras"), -7); }},
        {"not a number", [&] { store.SetString(TextIndexKey("Extras"), "three"); }},
    };
    for (const Case& c : cases) {
        c.cache();
        // The label and translator are new in each round, so nothing but the stored entry carries
        // over.
        platform::Text label("Extras", "Extras");
        LocalizationText translator;
        EXPECT_EQ(Show(translator, label), "உதிரிகள்") << c.name;
        EXPECT_EQ(translator.index, kExtras) << c.name;
        EXPECT_EQ(store.GetInt(TextIndexKey("Extras"), -1), kExtras) << c.name;
    }
}

TEST_F(LocalizationTextTest, AnEntryGoneFromTheReferenceListIsForgotten) {
    store.SetInt(TextIndexKey("Retired text"), kBack);
    data.loadLocalizationData(kTamil);
    platform::Text label("Old", "Retired text");
    LocalizationText translator;
    EXPECT_EQ(Show(translator, label), "Retired text") << "a label not in the list keeps its text";
    EXPECT_EQ(translator.index, LocalizationText::kNotFound);
    EXPECT_FALSE(store.HasKey(TextIndexKey("Retired text")));
}

TEST_F(LocalizationTextTest, LongDesignTextsAreCachedUnderAShortKey) {
    const std::string longText(200, 'x');
    // However long the text, its part of the key stays within 17 characters.
    EXPECT_LE(TextIndexKey(longText).size(), kTextIndexKeyPrefix.size() + 17);
    // The two texts share their first 200 characters, so merely cutting the text short would give
    // both the same key.
    EXPECT_NE(TextIndexKey(longText), TextIndexKey(std::string(201, 'x')));
    // Case and surrounding spaces do not count, so both spellings share one entry.
    EXPECT_EQ(TextIndexKey(" ok "), TextIndexKey("OK"));
}

TEST_F(LocalizationTextTest, FontAndLineSpacingFollowTheLanguage) {
    platform::Text label("Ok", "OK");
    label.SetBold(true);
    LocalizationText translator;
    data.loadLocalizationData(kBengali);
    Show(translator, label);
    EXPECT_EQ(label.FontHint(), "Bengali");
    EXPECT_TRUE(label.Bold()) << "the weight is the label's own";
    EXPECT_FLOAT_EQ(translator.lineSpacing(), 1.5f);
    EXPECT_FLOAT_EQ(label.LineSpacing(), 1.5f) << "the label itself is drawn with the spacing";
    // The label and translator are reused after Bengali, so English, the first in the list, must
    // actively bring the spacing back from 1.5 to 1.0.
    for (int language : {kEnglish, kTamil, 3, 8}) {
        data.loadLocalizationData(language);
        Show(translator, label);
        EXPECT_FLOAT_EQ(translator.lineSpacing(), 1.0f) << language;
        EXPECT_FLOAT_EQ(label.LineSpacing(), 1.0f) << language;
        EXPECT_EQ(label.FontHint(), std::string(LanguageByIndex(language)->fontHint)) << language;
    }
}

TEST_F(LocalizationTextTest, OverCountLabelKeepsItsNumberInEveryLanguage) {
    data.loadLocalizationData(kTamil);
    platform::Text label("Overs", "10 OVER MATCH");
    LocalizationText translator;
    translator.index = LocalizationText::kOverCountLabel;
    translator.stringNoOfChar = 2;
    EXPECT_EQ(Show(translator, label), "10 ஓவர் ஆட்டம்");
    EXPECT_EQ(translator.tempValue, "10");
    // Shown again (now in Tamil, no OVER MATCH left to read the number from) and in Bengali.
    EXPECT_EQ(Show(translator, label), "10 ஓவர் ஆட்டம்");
    data.loadLocalizationData(kBengali);
    // The label holds Tamil at this point, so the 10 comes from tempValue.
    EXPECT_EQ(Show(translator, label), "10 ওভারের ম্যাচ");
    // The game writes a new English count into the label.
    label.SetText("20 OVER MATCH");
    EXPECT_EQ(Show(translator, label), "20 ওভারের ম্যাচ");
    // The index keeps its special value instead of becoming 4, so later showings still treat the
    // label as an over count.
    EXPECT_EQ(translator.index, LocalizationText::kOverCountLabel);
}

TEST_F(LocalizationTextTest, ReplaceHelpers) {
    // Every # is filled, not just the first.
    EXPECT_EQ(LocalizationText::ReplaceText("You need # runs, # to go", "12"), "You need 12 runs, 12 to go");
    LocalizationText translator;
    // The cut-off count is left in tempValue, ready to be put back into the translated line.
    EXPECT_EQ(translator.ReplaceOriginalText("50 OVER MATCH", 2), "# OVER MATCH");
    EXPECT_EQ(translator.tempValue, "50");
}

TEST_F(LocalizationTextTest, ALabelWithNoDesignTextIsLookedUpByWhatItShows) {
    data.loadLocalizationData(kTamil);
    platform::Text label("Late", "");
    LocalizationText translator;
    Show(translator, label); // remembers an empty design text
    label.SetText("Back");
    // The reference line is "BACK", so the lookup ignores case.
    EXPECT_EQ(Show(translator, label), "பின்செல்");
    EXPECT_FALSE(store.HasKey(TextIndexKey("Back"))) << "only design texts are cached";
}

TEST_F(LocalizationTextTest, CompositeLabelsShowTheirWholeText) {
    // Label 3 of the fake list is not a composite; put the fake texts where composite 124 expects them.
    std::string english;
    std::string tamil;
    for (int i = 0; i < 125; ++i) {
        // Appended piece by piece: gcc 12 warns falsely about "literal" + std::string in optimised builds.
        english.append(i == 124 ? std::string("Not enough tickets")
                                : std::string("e").append(std::to_string(i)));
        english.append("\n");
        tamil.append(i == 124 ? std::string("டிக்கெட்டுகள் போதவில்லை")
                              : std::string("t").append(std::to_string(i)));
        tamil.append("\n");
    }
    files.Set("Localization_EN", english);
    files.Set("Reference", english);
    files.Set("Localization_TA", tamil);
    // The loader looks a name up in the files when it is called, so the load must follow the
    // replacements.
    data.loadLocalizationData(kTamil);
    platform::Text label("Tickets", "Not enough tickets");
    LocalizationText translator;
    // Neither file contains the "!"; the composite adds it after text 124.
    EXPECT_EQ(Show(translator, label), "டிக்கெட்டுகள் போதவில்லை!");
}

// Through the engine: the component translates its label in the frame the label becomes visible.
class LocalizationTextEngineTest : public testing_common::EngineTest {
protected:
    LocalizationTextEngineTest() {
        auto* object = scene().CreateObject("Texts");
        data = object->AddComponent<LocalizationData>(store, files.Loader());
        auto& root = engine->ui().Root();
        page = root.AddChild<platform::Widget>("Page");
        label = page->AddChild<platform::Text>("Ok", "OK");
        // The page is hidden before any frame runs, so the tests decide when the label first
        // appears.
        page->SetActive(false);
        translator = object->AddComponent<LocalizationText>();
        translator->SetLabel("Page/Ok");
    }

    platform::MemoryPrefStore store;
    FakeResources files;
    LocalizationData* data = nullptr;
    platform::Widget* page = nullptr;
    platform::Text* label = nullptr;
    LocalizationText* translator = nullptr;
};

TEST_F(LocalizationTextEngineTest, TranslatesEachTimeTheLabelIsShown) {
    // StartUp takes its language from this preference, so it must be stored first.
    store.SetInt(prefkey::LastUsedLanguage, kTamil);
    data->StartUp();
    engine->RunFrames(2);
    EXPECT_EQ(label->GetText(), "OK") << "hidden labels wait";

    page->SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(label->GetText(), "சரி");

    // Labels on screen keep their text until shown again.
    data->loadLocalizationData(kBengali);
    engine->RunFrames(1);
    EXPECT_EQ(label->GetText(), "சரி");
    page->SetActive(false);
    // This frame runs with the page hidden, so that the component can notice the label going away
    // before it comes back.
    engine->RunFrames(1);
    page->SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(label->GetText(), "ঠিক আছে");
    EXPECT_EQ(LocalizationData::instance(), data);
    EXPECT_EQ(LocalisedText(kOk), "ঠিক আছে");
}

TEST_F(LocalizationTextEngineTest, TheTextsOutliveTheirScene) {
    // No language has been stored here, so the texts come up in English.
    data->StartUp();
    engine->scenes().RegisterScene("Next", [](platform::Scene&) {});
    engine->RunFrames(1);
    engine->scenes().LoadScene("Next");
    engine->RunFrames(1);
    ASSERT_EQ(LocalizationData::instance(), data);
    EXPECT_EQ(LocalisedText(kExtras), "Extras");

    // A start-up scene built again keeps the texts already loaded.
    auto* again = engine->scenes().Active()->CreateObject("Texts")->AddComponent<LocalizationData>(
        store, files.Loader());
    engine->RunFrames(2);
    EXPECT_EQ(LocalizationData::instance(), data);
    // The instance check alone would miss a second copy left beside the first, so the copies in
    // the persistent scene are counted too.
    EXPECT_EQ(engine->scenes().Persistent().FindObjectsOfType<LocalizationData>().size(), 1u);
    static_cast<void>(again);
}

} // namespace
} // namespace cricket
