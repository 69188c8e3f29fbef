#include "modes/data/player_name.h"

#include <string>

#include <gtest/gtest.h>

namespace cricket {
namespace {

struct NameCase {
    const char* name;
    size_t length;
    const char* firstTwo;
};

// Whole characters: a letter with its vowel signs, a virama conjunct, a Latin letter with a combining
// accent; broken UTF-8 counts byte by byte and is never merged into a neighbour.
TEST(PlayerNameTest, CountsAndCutsWholeCharacters) {
    const NameCase cases[] = {
        {"Ravi", 4, "Ra"},
        {"", 0, ""},
        {"Jose\xCC\x81 Li", 7, "Jo"},
        {"e\xCC\x81\xCC\xA7x", 2, "e\xCC\x81\xCC\xA7x"},
        {"\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF\xE0\xA4\xA4", 2,
         "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBF\xE0\xA4\xA4"}, // क्षित
        {"கார்த்திக்", 5, "கார்"},                                            // Tamil, no conjuncts
        {"মিঠুন", 3, "মিঠু"},                                               // Bengali
        {"ಕನ್ನಡ", 3, "ಕನ್ನ"},                                               // Kannada conjunct
        {"മലയാളം", 4, "മല"},                                              // Malayalam
        {"\xE0\xA4\x95\xE0\xA5", 3, "\xE0\xA4\x95\xE0"},                  // cut sequence at end
        {"\xFF\x41", 2, "\xFF\x41"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(PlayerNameLength(c.name), c.length) << c.name;
        EXPECT_EQ(CutPlayerName(c.name, 2), c.firstTwo) << c.name;
        EXPECT_EQ(CutPlayerName(c.name, 100), c.name) << c.name;
    }
}

TEST(PlayerNameTest, SquadPageCutsLongNamesToTenCharacters) {
    EXPECT_EQ(SquadPageName("Abcdefghijkl"), "Abcdefghijkl");
    EXPECT_EQ(SquadPageName("Abcdefghijklm"), "Abcdefghij");
    // Thirteen Telugu characters of a consonant and a vowel sign each: cut after the tenth whole one.
    std::string telugu;
    for (int i = 0; i < 13; ++i)
        telugu += "కి";
    std::string ten;
    for (int i = 0; i < 10; ++i)
        ten += "కి";
    EXPECT_EQ(SquadPageName(telugu), ten);
}

TEST(PlayerNameTest, EditorAcceptsLettersOfEveryShippedScript) {
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] = {
        {"Arun Kumar-2", 0}, {"Zoë Ångström", 0},   {"অর্জুন দাস", 0}, {"अर्जुन", 0},  {"અર્જુન", 0},
        {"ಅರ್ಜುನ್", 0},        {"അർജുൻ", 0},           {"அர்ஜுன்", 0},    {"అర్జున్", 0}, {"रवि १२", 0},
        {"", 560},           {"   ", 560},          {"Ravi!", 559},  {"A_B", 559}, {"Ravi.K", 559},
        {"a\"b", 559},       {"\xE0\xA4\xBF", 559}, {"\xC3", 559},   {"दो।", 559}, {"🙂", 559},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayerNameError(c.name), c.error) << c.name;
    EXPECT_EQ(EditedPlayerName("   Ravi  K"), "Ravi  K");
    EXPECT_EQ(EditedPlayerName("   "), "");
}

} // namespace
} // namespace cricket
