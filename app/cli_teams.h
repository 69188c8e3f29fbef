#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cricket {

// `cricket-cli teams [--json] [NAME]`: the teams and squads of every shipped team file (or of the one whose
// resource name ends in NAME: WorldCupSeries, NplIndia, NplPak, NplAus), loaded as their modes load them,
// with the shipped players (an edited list stored in the profile is not read).
int RunTeams(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace cricket
