#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cricket {

// `cricket-cli ground --overs N --seed S [--json]`: the computer bowls N overs on the simulated ground at a
// batsman who leaves every ball; prints each delivery's report and a summary.
int RunGround(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace cricket
