#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace cricket {

// The maintainers' command-line tool: subcommands that run the game headless for people (plain text) and for
// programs (--json).
struct CliCommand {
    std::string name;
    std::string usage;
    std::string summary;
    std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
};

const std::vector<CliCommand>& CliCommands();
// Runs `cricket-cli ARGS...` (without the program name); returns the exit code.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace cricket
