/*
 * Drives the language picker through a small menu, by taps on widget paths and the back key, and
 * checks the labels, the stored choice and whether the picker is open. The fixture builds the
 * menu, its texts and the picker in its constructor, so each test starts with the picker closed.
 * Taps made between frames take effect at once, which lets a test chain them; the back key and the
 * button's hiding are given a frame to be handled. Choosing a language loads it straight away,
 * while OK decides whether the scene has to load again.
 */
#include "localisation/language_picker.h"
#include "localisation/languages.h"
#include "localisation/localization_data.h"
#include "localisation/localization_text.h"
#include "localisation_fixture.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progression/profile_keys.h"
#include "tests/common/engine_fixture.h"

#include <gtest/gtest.h>

namespace cricket {
namespace {

using namespace testing_texts;

class LanguagePickerTest : public testing_common::EngineTest {
protected:
    // Uses the engine and scene already here, so the base class must have them ready by the end of
    // its own construction.
    LanguagePickerTest() {
        auto* object = scene().CreateObject("Menu");
        data = object->AddComponent<LocalizationData>(store, files.Loader());
        menu = engine->ui().Root().AddChild<platform::Widget>("Menu");
        menu->Stretch();
        menu->AddChild<platform::Text>("Back", "BACK");
        menu->AddChild<platform::Text>("Title", "Willow Cricket");
        cover = menu->AddChild<platform::Widget>("Modes");
        cover->SetActive(false);
        // Runs before the picker adds its own widgets, so the count covers just the two texts
        // above, Back and Title.
        labels = LocaliseLabels(*object, *menu);
        picker = object->AddComponent<LanguagePicker>();
        // The names given here are the pages that hide the open button while they are active.
        picker->Build(*menu, {"Modes"});
        engine->RunFrames(1);
    }

    platform::Text* Label(std::string_view path) { return engine->ui().Find<platform::Text>(path); }

    platform::MemoryPrefStore store;
    FakeResources files;
    LocalizationData* data = nullptr;
    platform::Widget* menu = nullptr;
    platform::Widget* cover = nullptr;
    LanguagePicker* picker = nullptr;
    int labels = 0;
};

TEST_F(LanguagePickerTest, ShowsEveryLanguageInItsOwnScriptAndFont) {
    ASSERT_TRUE(engine->ui().Tap("Menu/LanguageButton"));
    engine->RunFrames(1);
    ASSERT_TRUE(picker->IsShowing());
    for (const LanguageInfo& language : Languages()) {
        const auto* name =
            Label("Menu/LanguagePicker/Card/Languages/" + std::string(language.code) + "/Label");
        ASSERT_NE(name, nullptr) << language.code;
        EXPECT_EQ(name->GetText(), language.nativeName);
        EXPECT_EQ(name->FontHint(), language.fontHint);
    }
    EXPECT_EQ(Label("Menu/LanguagePicker/Card/TitleBox/Title")->GetText(), "Select your language!");
    EXPECT_EQ(Label("Menu/LanguagePicker/Card/NoteBox/Note")->GetText(),
              "Note: You can change language at any time from the setting screen.");
    EXPECT_EQ(Label("Menu/LanguagePicker/Card/OK/Label")->GetText(), "OK");
}

TEST_F(LanguagePickerTest, ChoosingALanguageLoadsItAndOkShowsTheSceneAgain) {
    ASSERT_TRUE(engine->ui().Tap("Menu/LanguageButton"));
    ASSERT_TRUE(engine->ui().Tap("Menu/LanguagePicker/Card/Languages/TA"));
    EXPECT_EQ(data->getLanguageCode(), "TA");
    // The choice is stored on the tap itself, before OK is pressed.
    EXPECT_EQ(store.GetInt(prefkey::LastUsedLanguage), kTamil);
    EXPECT_EQ(picker->selected(), kTamil);
    const auto* title = Label("Menu/LanguagePicker/Card/TitleBox/Title");
    EXPECT_EQ(title->GetText(), LanguageByIndex(kTamil)->pickerTitle);
    EXPECT_EQ(title->FontHint(), "Tamil");

    // Outside a frame the scene loads again at once: the menu is built anew, in the new language.
    ASSERT_TRUE(engine->ui().Tap("Menu/LanguagePicker/Card/OK"));
    // Nothing here builds the menu a second time, so the lookup finds none; the widget pointers
    // taken earlier, such as menu and title, must not be used from here on.
    EXPECT_EQ(engine->ui().Find("Menu"), nullptr);
    EXPECT_EQ(LocalizationData::instance(), data) << "the texts live on";
}

TEST_F(LanguagePickerTest, OkWithTheSameLanguageOnlyCloses) {
    ASSERT_TRUE(engine->ui().Tap("Menu/LanguageButton"));
    // English is already the language in use, so OK has no change to show and the menu stays.
    ASSERT_TRUE(engine->ui().Tap("Menu/LanguagePicker/Card/Languages/EN"));
    ASSERT_TRUE(engine->ui().Tap("Menu/LanguagePicker/Card/OK"));
    EXPECT_FALSE(picker->IsShowing());
    EXPECT_NE(engine->ui().Find("Menu"), nullptr) << "nothing to show again";
}

TEST_F(LanguagePickerTest, TheBackKeyClosesIt) {
    ASSERT_TRUE(engine->ui().Tap("Menu/LanguageButton"));
    engine->RunFrames(1);
    engine->input().InjectBack();
    engine->RunFrames(1);
    EXPECT_FALSE(picker->IsShowing());
}

TEST_F(LanguagePickerTest, TheOpenButtonHidesBehindACoveringPage) {
    EXPECT_TRUE(engine->ui().Find("Menu/LanguageButton")->ActiveInHierarchy());
    cover->SetActive(true);
    // The button follows the covering page during a frame, so each change of the page needs one
    // before the next tap.
    engine->RunFrames(1);
    EXPECT_FALSE(engine->ui().Tap("Menu/LanguageButton"));
    cover->SetActive(false);
    engine->RunFrames(1);
    EXPECT_TRUE(engine->ui().Tap("Menu/LanguageButton"));
}

TEST_F(LanguagePickerTest, LocalisedLabelsTranslateAsTheyComeIntoView) {
    EXPECT_EQ(labels, 2);
    data->loadLocalizationData(kTamil);
    // Labels translate when they come into view, so the menu is hidden for one frame and shown for
    // the next.
    menu->SetActive(false);
    engine->RunFrames(1);
    menu->SetActive(true);
    engine->RunFrames(1);
    EXPECT_EQ(Label("Menu/Back")->GetText(), "பின்செல்");
    EXPECT_EQ(Label("Menu/Title")->GetText(), "Willow Cricket") << "not in the reference list";
}

} // namespace
} // namespace cricket
