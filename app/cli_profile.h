#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cricket {

// `cricket-cli profile [--json] [--set KEY=VALUE]...`: prints the player's profile from the data folder
// (running the first start on an empty folder), or sets profile values by name, each checked against the
// profile's catalogue for its store, type and range.
int RunProfile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace cricket
