#pragma once

#include "platform/ui.h"

#include <optional>
#include <string_view>

// The colours a side plays in. The team files give each team a shirt and a trim colour ("#1C4FA0"); a match's
// team list may come from a player file that has none, so a team is matched to its kit by abbreviation, then
// by name, and a team found in no file gets a steady colour of its own from its name.
namespace cricket {

struct TeamInfo;

struct TeamKit {
    platform::Color shirt;
    platform::Color trousers;
    platform::Color trim; // helmet peak, keeper's gloves, cap
};

// "#RRGGBB" or "RRGGBB" (either case); nullopt for anything else.
std::optional<platform::Color> ParseKitColour(std::string_view text);

// A kit from its two colours: one-day kits are one colour top to toe, the trousers a shade darker.
TeamKit MakeKit(platform::Color shirt, platform::Color trim);

// The kit of a team in the shipped team files, by abbreviation or else by name (case-insensitive).
std::optional<TeamKit> FindTeamKit(std::string_view abbreviation, std::string_view name);

// The team's kit from the team files, or one made from its name when it is in none.
TeamKit KitFor(const TeamInfo& team);

// The two sides of a match could come out in the same colours: the fielding side then changes to its trim
// colour (or a white kit when that is close too), so the batsmen always stand out from the fielders.
TeamKit ContrastingKit(const TeamKit& batting, const TeamKit& fielding);

// How far apart two colours look (0 identical, about 1.7 black to white).
float ColourDistance(const platform::Color& a, const platform::Color& b);

} // namespace cricket
