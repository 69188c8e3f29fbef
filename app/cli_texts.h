#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cricket {

// `cricket-cli texts`: prints localised texts by number in any of the nine languages, lists the languages,
// or checks the shipped text resources. Reads the resources only; the player's profile is never touched.
int RunTexts(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace cricket
