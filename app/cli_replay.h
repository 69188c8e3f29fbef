#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cricket {

// `cricket-cli replay`: plays a match's delivery reports, or a real match from a ball-by-ball CSV file,
// through the match bookkeeping and prints the scorecard (plain text, or --json for programs).
int RunReplay(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace cricket
