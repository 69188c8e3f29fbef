/*
 * Checks the shipped language resources against the reference list, the English texts and the code
 * that looks texts up by number. The parameterised tests run once for each language index and
 * mostly read the raw lines of that language's resource, where a line's position is its text
 * number. The checks on composite labels and on lookups load the same resources through
 * LocalizationData, backed by a preference store held in memory. The UTF-8 and script helpers at
 * the top serve the test that looks for characters of the wrong script or ones the fonts cannot
 * draw.
 */
#include "core/match_services.h"
#include "localisation/composite_texts.h"
#include "localisation/languages.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "localisation/text_lines.h"
#include "platform/prefs.h"
#include "platform/resources.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The text resources the game ships: nine languages and the reference list.
namespace cricket {
namespace {

// A resource that does not load gives an empty list, so callers must check sizes before they
// index.
std::vector<std::string> RawLines(std::string_view resource) {
    const auto text = platform::LoadTextResource(resource);
    return text ? SplitTextLines(*text) : std::vector<std::string>{};
}

std::string ResourceOf(const LanguageInfo& language) {
    return std::string(kLocalizationResourcePrefix) + std::string(language.code);
}

// Code points of a UTF-8 text; nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> CodePoints(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many continuation bytes follow; a continuation byte in lead
        // position, or 0xF8 and above, gives -1.
        const int extra = b < 0x80             ? 0
                          : (b & 0xE0) == 0xC0 ? 1
                          : (b & 0xF0) == 0xE0 ? 2
                          : (b & 0xF8) == 0xF0 ? 3
                                               : -1;
        // A plain ASCII byte can't fail the length test. A longer sequence fails when its last
        // byte lies past the end: E0 A4 alone has i = 0, extra = 2 and size 2, and 2 >= 2 rejects
        // it before the loop below reads s[2].
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0))
            return std::nullopt;
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three further bytes. E0 A4 95 starts at 0, becomes 0x24, then (0x24 << 6) | 0x15 =
        // U+0915.
        char32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// The Unicode block of each language's script (English: none).
std::pair<char32_t, char32_t> ScriptBlock(std::string_view code) {
    if (code == "BE") return {0x0980, 0x09FF};
    if (code == "GU") return {0x0A80, 0x0AFF};
    // Hindi and Marathi share one block, so text of one pasted into the other's file is not
    // noticed by the script check.
    if (code == "HI" || code == "MAR") return {0x0900, 0x097F};
    if (code == "KA") return {0x0C80, 0x0CFF};
    if (code == "MAL") return {0x0D00, 0x0D7F};
    if (code == "TA") return {0x0B80, 0x0BFF};
    if (code == "TE") return {0x0C00, 0x0C7F};
    // A low end of 0 marks a language without an Indian script. With this range every Indian
    // character counts as foreign.
    return {0, 0};
}

// The dandas (U+0964, U+0965) are shared by the scripts of the north and are not counted.
bool IsIndic(char32_t cp) {
    return cp >= 0x0900 && cp <= 0x0DFF && cp != 0x0964 && cp != 0x0965;
}

// Characters outside the Indian scripts that the Noto faces of every Indian script also draw. Anything else
// inside an Indian-script run (a middle dot, "&", "@") is shaped with that script's face and shows as a box.
bool DrawnByEveryIndicFace(char32_t cp) {
    // The gaps in the ranges are deliberate exclusions: "$" (0x24), "&" (0x26), "@" (0x40) and the
    // backtick (0x60). Letters are handled separately below.
    const bool ascii = (cp >= 0x20 && cp <= 0x23) || cp == 0x25 || (cp >= 0x27 && cp <= 0x3F) ||
                       (cp >= 0x5B && cp <= 0x5F) || (cp >= 0x7B && cp <= 0x7E);
    const bool latinLetter = (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
    const bool punctuation = cp == 0x200C || cp == 0x200D || cp == 0x2013 || cp == 0x2014 || cp == 0x2018 ||
                             cp == 0x2019 || cp == 0x201C || cp == 0x201D || cp == 0x2026 || cp == 0x0964 ||
                             cp == 0x0965;
    return ascii || latinLetter || punctuation;
}

class ShippedLanguageTest : public ::testing::TestWithParam<int> {
protected:
    // The dereference relies on the parameter being a valid index, which the range at the
    // instantiation guarantees.
    const LanguageInfo& language() const { return *LanguageByIndex(GetParam()); }
    std::vector<std::string> lines() const { return RawLines(ResourceOf(language())); }
};

TEST_P(ShippedLanguageTest, HasAsManyLinesAsTheReferenceList) {
    const auto reference = RawLines(kReferenceResource);
    // Without this lower bound, a reference list and a language that both failed to load would
    // agree at zero lines.
    ASSERT_GE(reference.size(), static_cast<size_t>(textid::kTextCount));
    EXPECT_EQ(lines().size(), reference.size());
}

TEST_P(ShippedLanguageTest, EveryNumberTheGameUsesHasAText) {
    const auto texts = lines();
    for (int number : textid::UsedTextNumbers()) {
        ASSERT_LT(number, static_cast<int>(texts.size()));
        // The text is judged by its reference key, so a line that reduces to an empty key counts
        // as missing too.
        EXPECT_FALSE(ReferenceKey(texts[static_cast<size_t>(number)]).empty())
            << language().code << " text " << number << " is empty";
    }
}

TEST_P(ShippedLanguageTest, KeepsThePlaceholdersOfTheEnglishText) {
    const auto english = RawLines("Localization_EN");
    const auto texts = lines();
    // Lines are compared by index below, so a difference in length has to end the test here.
    ASSERT_EQ(texts.size(), english.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        for (char mark : {'#', '$'}) {
            // Only the number of marks must match; a translation may move them to suit its word
            // order.
            EXPECT_EQ(std::count(texts[i].begin(), texts[i].end(), mark),
                      std::count(english[i].begin(), english[i].end(), mark))
                << language().code << " text " << i << " has the wrong number of '" << mark << "'";
        }
    }
    // The toss line loses its leading "# " before it is shown.
    EXPECT_EQ(texts[textid::TossLostChoice].rfind("# ", 0), 0u) << language().code;
}

TEST_P(ShippedLanguageTest, IsCleanUtf8InItsOwnScript) {
    const auto text = platform::LoadTextResource(ResourceOf(language()));
    ASSERT_TRUE(text);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the mark.
    EXPECT_NE(text->rfind("\xEF\xBB\xBF", 0), 0u) << "byte-order mark";
    EXPECT_EQ(text->find('\r'), std::string::npos) << "carriage return";
    const auto [low, high] = ScriptBlock(language().code);
    int inScript = 0;
    int nonEmpty = 0;
    const auto texts = lines();
    for (size_t i = 0; i < texts.size(); ++i) {
        const auto points = CodePoints(texts[i]);
        ASSERT_TRUE(points) << language().code << " text " << i << " is not valid UTF-8";
        // Empty lines are left out of the count, since they could not contain the language's
        // script.
        if (texts[i].empty()) continue;
        ++nonEmpty;
        bool own = false;
        for (char32_t cp : *points) {
            // Another Indian script inside this language's file is a pasting mistake.
            EXPECT_FALSE(IsIndic(cp) && (cp < low || cp > high))
                << language().code << " text " << i << " has U+" << std::hex << static_cast<unsigned>(cp);
            own = own || (cp >= low && cp <= high);
            // "$" is a placeholder, replaced before the text is drawn.
            if (low != 0 && !(cp >= low && cp <= high) && cp != '$') {
                EXPECT_TRUE(DrawnByEveryIndicFace(cp))
                    << language().code << " text " << i << " has U+" << std::hex << static_cast<unsigned>(cp)
                    << ", which its font lacks";
            }
        }
        // Adds one per text, however many of its characters belong to the script.
        inScript += own;
    }
    if (low == 0) {
        EXPECT_EQ(inScript, 0);
    } else {
        // Only a few texts ("XP", "T20" and the like) may stay in Latin letters.
        EXPECT_GE(inScript, nonEmpty - 3) << language().code;
    }
}

TEST_P(ShippedLanguageTest, CompositeLabelsAndThePickerAreComplete) {
    platform::MemoryPrefStore store;
    LocalizationData data(store);
    data.loadLocalizationData(GetParam());
    // If the load failed, the checks below would examine some other language's texts and prove
    // nothing about this one.
    ASSERT_EQ(data.languageIndex(), GetParam()) << "the resource did not load";
    const auto text = [&data](int number) { return data.getText(number); };
    for (int label : CompositeLabels()) {
        const auto built = BuildCompositeText(label, text, LiveInningsFigures{120, 60, 60});
        ASSERT_TRUE(built);
        // A brace left in the result means that a slot of the composite pattern was not filled.
        EXPECT_EQ(built->find_first_of("{}"), std::string::npos) << label;
        EXPECT_GT(built->size(), 2u) << language().code << " composite " << label;
    }
    for (std::string_view picker : {language().pickerTitle, language().pickerNote, language().pickerOk})
        EXPECT_FALSE(picker.empty());
    EXPECT_FALSE(language().nativeName.empty());
}

// Range leaves out its upper end, so the indices run from 0 to kLanguageCount - 1. The language
// code becomes the test's suffix, which makes a failure name its language.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedLanguageTest, ::testing::Range(0, kLanguageCount),
                         [](const auto& param) { return std::string(LanguageByIndex(param.param)->code); });

TEST(ShippedTexts, TheReferenceListFindsEveryEnglishText) {
    platform::MemoryPrefStore store;
    LocalizationData data(store);
    data.loadLocalizationData(kEnglish);
    for (int number : textid::UsedTextNumbers()) {
        const std::string& english = data.getText(number);
        const int found = data.FindReference(english);
        ASSERT_GE(found, 0) << "text " << number << " '" << english << "'";
        // Several numbers may carry the same wording, and the lookup may return any of them. The
        // keys are therefore compared, not the numbers.
        EXPECT_EQ(ReferenceKey(data.getText(found)), ReferenceKey(english)) << number;
    }
    EXPECT_EQ(data.FindReference("# OVER MATCH"), textid::OverMatch);
    EXPECT_EQ(data.FindReference("OK"), textid::Ok);
}

// MatchTexts supplies its own wording without LocalizationData, so a change to one of these
// English lines has to be made in both places.
TEST(ShippedTexts, MatchCoreDefaultsAreTheEnglishTexts) {
    platform::MemoryPrefStore store;
    LocalizationData data(store);
    data.loadLocalizationData(kEnglish);
    const MatchTexts defaults;
    for (int number : {textid::Extras, textid::RebowlWhenBatting, textid::RebowlWhenBowling})
        EXPECT_EQ(data.getText(number), defaults.GetText(number)) << number;
}

TEST(ShippedTexts, LanguageTable) {
    // The order matters as much as the codes: the position is the language index, with EN at 1 as
    // the default and TA at 7.
    const char* codes[] = {"BE", "EN", "GU", "HI", "KA", "MAL", "MAR", "TA", "TE"};
    for (int i = 0; i < kLanguageCount; ++i) {
        EXPECT_EQ(LanguageByIndex(i)->code, codes[i]);
        EXPECT_EQ(LanguageIndexFromCode(codes[i]), i);
    }
    // Codes are matched without regard to case here; unknown codes and indices just outside the
    // table give an empty result.
    EXPECT_EQ(LanguageIndexFromCode("ta"), 7);
    EXPECT_FALSE(LanguageIndexFromCode("XX"));
    EXPECT_FALSE(LanguageByIndex(-1));
    EXPECT_FALSE(LanguageByIndex(kLanguageCount));
    EXPECT_EQ(kDefaultLanguage, 1);
}

} // namespace
} // namespace cricket
