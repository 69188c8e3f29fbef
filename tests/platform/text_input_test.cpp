#include "platform/input.h"
#include "platform/text_input.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::Input;
using platform::Key;
using platform::TextEntry;
using platform::TextEntryEventKind;
using platform::TextFieldArea;
using platform::Vec2;

const TextFieldArea kField{Vec2(100, 50), Vec2(300, 40)};

std::vector<TextEntryEventKind> Kinds(const TextEntry& entry) {
    std::vector<TextEntryEventKind> kinds;
    for (const auto& event : entry.Events())
        kinds.push_back(event.kind);
    return kinds;
}

// One frame of a field that keeps offering itself, as a widget does in its Update.
void Frame(Input& input, const std::string& text = "Ravi") {
    input.BeginFrame();
    input.textEntry().Offer(kField, text, 20);
}

TEST(TextEntryTest, KeyboardEditsArriveOnlyWhileEntryIsActive) {
    Input input;
    Frame(input);
    TextEntry& entry = input.textEntry();
    input.InjectText("ab");
    Frame(input);
    EXPECT_TRUE(entry.Events().empty()) << "typing before the field was tapped went into it";

    entry.Begin();
    EXPECT_TRUE(entry.Active());
    input.InjectText("x\ty\n");
    input.InjectKey(Key::Backspace, true);
    Frame(input);
    ASSERT_EQ(Kinds(entry), (std::vector{TextEntryEventKind::Typed, TextEntryEventKind::Erased}));
    EXPECT_EQ(entry.Events()[0].text, "xy") << "control characters are not text";

    input.InjectKey(Key::Enter, true);
    Frame(input);
    EXPECT_EQ(Kinds(entry), std::vector{TextEntryEventKind::Done});
    EXPECT_FALSE(entry.Active());
    input.InjectText("z");
    Frame(input);
    EXPECT_TRUE(entry.Events().empty());
}

TEST(TextEntryTest, APlatformEditorReportsWholeTextsAndItsOwnFocus) {
    Input input;
    TextEntry& entry = input.textEntry();
    entry.SetPlatformEditor(true);
    Frame(input);
    const uint64_t offered = entry.revision();
    EXPECT_TRUE(entry.field().offered);
    EXPECT_FALSE(entry.field().active);
    EXPECT_EQ(entry.field().area, kField);

    // The player tapped the platform's element over the field: it took the focus by itself.
    entry.InjectBegan();
    entry.InjectReplaced("Ravi K");
    // Keys reach the Input too (a desktop browser), but with a platform editor they are not edits.
    input.InjectText("K");
    Frame(input, "Ravi K");
    ASSERT_EQ(Kinds(entry), (std::vector{TextEntryEventKind::Began, TextEntryEventKind::Replaced}));
    EXPECT_EQ(entry.Events()[1].text, "Ravi K");
    EXPECT_TRUE(entry.field().active);
    EXPECT_NE(entry.revision(), offered) << "the platform would not hear that entry began";

    // The field cuts what the platform reported back to the text it already offered: the platform still
    // hears of it, so its copy is cut too.
    const uint64_t beforeCut = entry.revision();
    entry.InjectReplaced("Ravi Kx");
    Frame(input, "Ravi K");
    EXPECT_NE(entry.revision(), beforeCut);
    EXPECT_EQ(entry.field().text, "Ravi K");

    entry.InjectDone();
    entry.InjectReplaced("late");
    Frame(input, "Ravi K");
    EXPECT_EQ(Kinds(entry), std::vector{TextEntryEventKind::Done}) << "an edit after Done went through";
    EXPECT_FALSE(entry.field().active);
}

TEST(TextEntryTest, AFieldThatStopsOfferingItselfIsWithdrawnAndItsEntryEnds) {
    Input input;
    TextEntry& entry = input.textEntry();
    Frame(input);
    entry.Begin();
    input.InjectText("a");
    input.BeginFrame(); // the page closed: nobody offers the field in this frame
    EXPECT_EQ(Kinds(entry), std::vector{TextEntryEventKind::Typed});
    input.BeginFrame();
    EXPECT_FALSE(entry.Offered());
    EXPECT_FALSE(entry.Active());
    EXPECT_FALSE(entry.field().offered);
    entry.Begin();
    EXPECT_FALSE(entry.Active()) << "entry began with no field to type into";
    entry.InjectReplaced("ghost");
    Frame(input);
    EXPECT_TRUE(entry.Events().empty());
}

} // namespace
