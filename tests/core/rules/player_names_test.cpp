/*
 * Checks how a typed player name becomes the full name and the short scoreboard name, and that
 * cutting them counts characters, not bytes.
 */
#include "core/records/player_info.h"
#include "core/rules/player_names.h"

#include <gtest/gtest.h>

namespace cricket {
namespace {

TEST(PlayerNamesTest, FullAndScoreboardNames) {
    // Both names stop at twelve characters, and the short one is built from the uncut name: "T Q "
    // leaves eight for "Ashwood-". Capitals after a word's first letter are lowered, but a small
    // first letter stays small.
    const struct {
        const char* in;
        const char* full;
        const char* shortName;
    } cases[] = {
        {"ARLO  PENDRY", "Arlo Pendry", "A Pendry"},
        {"arlo pendry", "arlo pendry", "a pendry"},
        {"Ossian", "Ossian", "Ossian"},
        {"JM Bairstow", "Jm Bairstow", "J Bairstow"},
        {"Tobias Quill Ashwood-Reyne", "Tobias Quill", "T Q Ashwood-"},
        {"Arlo ", "Arlo", "Arlo"},
        {"  Arlo   Pendry  ", "Arlo Pendry", "A Pendry"},
        {"", "", ""},
        {"Zoë Ångström", "Zoë Ångström", "Z Ångström"},
        {"Ünal Ömerçelik-Şahinoğlu", "Ünal Ömerçel", "Ü Ömerçelik-"},
    };
    for (const auto& c : cases) {
        PlayerInfo player;
        player.PlayerName = c.in;
        FormatPlayerName(player);
        EXPECT_EQ(player.PlayerName, c.full) << c.in;
        EXPECT_EQ(player.ScoreboardName, c.shortName) << c.in;
    }
}

TEST(PlayerNamesTest, CutsNeverSplitACharacter) {
    // Each é takes two bytes, so three characters are six bytes here.
    EXPECT_EQ(FirstCharacters("ééééé", 3), "ééé");
    EXPECT_EQ(FirstCharacters("ab", 5), "ab");
    EXPECT_EQ(FirstCharacters("\xE2\x82", 1), "\xE2\x82") << "a cut-off sequence stays whole";
    std::string name = "Pendry   ";
    TrimLastSpaces(name);
    EXPECT_EQ(name, "Pendry");
}

} // namespace
} // namespace cricket
