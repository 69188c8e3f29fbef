/*
 * Resolves a team to the colours it plays in and keeps the two sides of a match apart. KitFor asks
 * FindTeamKit, which searches a table filled from the team files, and only on a miss turns a hash
 * of the team's name into a hue. ContrastingKit works afterwards on two finished kits and reads no
 * table. That table is the one piece of shared state: it is filled by the first lookup and stays
 * unchanged for the rest of the run.
 */
#include "ground/team_kit.h"

#include "core/records/team_info.h"
#include "modes/xml/xml_parser.h"
#include "platform/log.h"
#include "platform/resources.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace cricket {

using platform::Color;

namespace {

// The strings are owned copies because the parsed tree they are read from lasts only for one
// file's pass of the loop.
struct FileKit {
    std::string abbreviation;
    std::string name;
    TeamKit kit;
};

// Two empty texts count as equal, which is why FindTeamKit skips an empty key before comparing.
// The casts to unsigned char matter: std::tolower is undefined for a negative char.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Failure is -1, since 0 is a valid digit; callers must test for a negative value, not for zero.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Color Darker(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1.0f};
}

// Every team of the shipped team files that names its colours, read once.
const std::vector<FileKit>& FileKits() {
    // The lambda runs once, on the first call, and even an empty result is kept, so files that
    // failed to load are not tried again.
    static const std::vector<FileKit> kits = [] {
        std::vector<FileKit> found;
        // Order matters: lookups take the first match, so a team listed in two files gets its kit
        // from the earlier one.
        for (const char* file : {"XML/GameMode/WorldCupSeries", "XML/GameMode/NplIndia",
                                 "XML/GameMode/NplPak", "XML/GameMode/NplAus"}) {
            const std::optional<std::string> text = platform::LoadTextResource(file);
            if (!text) continue;
            XMLParser parser;
            const XMLNode root = parser.Parse(*text);
            const XMLNode* cricket = root.Child("cricket");
            const XMLNodeList* teams = cricket ? cricket->Children("team") : nullptr;
            if (!teams) continue;
            for (const XMLNode& team : *teams) {
                const auto shirt = ParseKitColour(team.AttributeText("shirt"));
                // A team without a readable shirt colour stays out of the table, so KitFor can
                // make one for it; a missing trim merely becomes white.
                if (!shirt) continue;
                const auto trim = ParseKitColour(team.AttributeText("trim"));
                found.push_back({std::string(team.AttributeText("abbr")),
                                 std::string(team.AttributeText("name")),
                                 MakeKit(*shirt, trim.value_or(Color{1.0f, 1.0f, 1.0f, 1.0f}))});
            }
        }
        if (found.empty()) platform::LogWarning("ground", "no team file names its kit colours");
        return found;
    }();
    return kits;
}

// FNV-1a over lower-cased bytes, so a change of case in the name keeps the colour. The
// multiplication is meant to wrap, which unsigned arithmetic guarantees.
uint32_t NameHash(std::string_view text) {
    uint32_t h = 2166136261u;
    for (const char c : text) {
        h ^= static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(c)));
        h *= 16777619u;
    }
    return h;
}

// A saturated colour of the given hue (0..1).
Color Hue(float hue, float value) {
    // The hue circle is cut into six sectors, with x the channel that rises or falls within one.
    // Hue 0.25 gives h = 1.5 and x = 0.5, hence {0.5, 1, 0} before the floor is mixed in.
    const float h = hue * 6.0f;
    const float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    Color c{0, 0, 0, 1};
    if (h < 1)
        c = {1, x, 0, 1};
    else if (h < 2)
        c = {x, 1, 0, 1};
    else if (h < 3)
        c = {0, 1, x, 1};
    else if (h < 4)
        c = {0, x, 1, 1};
    else if (h < 5)
        c = {x, 0, 1, 1};
    else
        c = {1, 0, x, 1};
    // Lifts the empty channels: at value 0.8 the example above becomes about {0.46, 0.8, 0.12}.
    const float floor = 0.15f;
    return {(floor + (1 - floor) * c.r) * value, (floor + (1 - floor) * c.g) * value,
            (floor + (1 - floor) * c.b) * value, 1.0f};
}

} // namespace

std::optional<Color> ParseKitColour(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    // Checked after at most one '#' is dropped, so the digit reads below stay in range. "#1C4FA0"
    // gives the bytes 28, 79 and 160.
    if (text.size() != 6) return std::nullopt;
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        const int hi = HexDigit(text[static_cast<size_t>(2 * i)]);
        const int lo = HexDigit(text[static_cast<size_t>(2 * i + 1)]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i] = hi * 16 + lo;
    }
    return Color::Bytes(static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
                        static_cast<uint8_t>(bytes[2]));
}

TeamKit MakeKit(Color shirt, Color trim) {
    shirt.a = 1.0f;
    trim.a = 1.0f;
    return {shirt, Darker(shirt, 0.78f), trim};
}

// The whole table is searched by abbreviation before any name is tried, so a later abbreviation
// match beats an earlier name match.
std::optional<TeamKit> FindTeamKit(std::string_view abbreviation, std::string_view name) {
    const auto& kits = FileKits();
    if (!abbreviation.empty())
        for (const FileKit& k : kits)
            if (SameText(k.abbreviation, abbreviation)) return k.kit;
    if (!name.empty())
        for (const FileKit& k : kits)
            if (SameText(k.name, name)) return k.kit;
    return std::nullopt;
}

TeamKit KitFor(const TeamInfo& team) {
    if (auto kit = FindTeamKit(team.abbrevation, team.teamName)) return *kit;
    const uint32_t h = NameHash(team.teamName.empty() ? team.abbrevation : team.teamName);
    // The remainder keeps the hue below 1, as Hue expects. The trim takes the opposite hue,
    // wrapped round: 0.75 gives 0.25.
    const float hue = static_cast<float>(h % 360u) / 360.0f;
    return MakeKit(Hue(hue, 0.8f), Hue(std::fmod(hue + 0.5f, 1.0f), 0.95f));
}

float ColourDistance(const Color& a, const Color& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

// Tries the least change first: keep the kit, then swap shirt and trim, then go white with the old
// shirt as trim. A distance of exactly 0.35 is far enough.
TeamKit ContrastingKit(const TeamKit& batting, const TeamKit& fielding) {
    constexpr float kTooClose = 0.35f;
    if (ColourDistance(batting.shirt, fielding.shirt) >= kTooClose) return fielding;
    if (ColourDistance(batting.shirt, fielding.trim) >= kTooClose)
        return MakeKit(fielding.trim, fielding.shirt);
    const Color white = Color::Bytes(240, 240, 236);
    TeamKit kit = MakeKit(white, fielding.shirt);
    // MakeKit has darkened the trousers to 0.78 of the shirt; this puts them back to the same
    // white.
    kit.trousers = white;
    return kit;
}

} // namespace cricket
