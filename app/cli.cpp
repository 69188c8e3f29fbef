/*
 * Turns a command line into one subcommand's run and an exit code. RunCli takes out the options
 * that the commands share, answers a request for help itself, and otherwise looks up the first
 * remaining word in the table from CliCommands and calls that entry's function. The help is
 * printed from the same table, so a new entry appears in both places at once. Results go to out
 * and complaints to err. Here the exit code 2 stands for a wrong command line and 1 for a game
 * that did not reach its main menu; the other commands return their own codes.
 */
#include "app/cli.h"

#include "app/cli_ground.h"
#include "app/cli_match.h"
#include "app/cli_profile.h"
#include "app/cli_realism.h"
#include "app/cli_replay.h"
#include "app/cli_teams.h"
#include "app/cli_texts.h"
#include "app/console.h"
#include "app/game_app.h"
#include "app/options.h"
#include "core/records/game_info.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"

#include <ostream>

namespace cricket {
namespace {

void PrintHelp(std::ostream& out) {
    out << "cricket-cli: " << GameInfo::title << " without a window, for maintainers and checks.\n\n"
        << "usage: cricket-cli [--data DIR] [--resources DIR] COMMAND [ARGS...]\n\n"
        << "  --data DIR       keep the profile and saves in DIR instead of the player's data folder\n"
        << "  --resources DIR  read the game's resources from DIR\n\n"
        << "commands:\n";
    for (const auto& command : CliCommands())
        out << "  " << command.usage << "\n      " << command.summary << "\n";
}

// CliCommand::run fixes the signature, so the arguments and the error stream are accepted but left
// unnamed. Extra words after the command are ignored.
int RunVersion(const std::vector<std::string>&, std::ostream& out, std::ostream&) {
    out << GameInfo::title << " " << GameInfo::version << " (server build " << GameInfo::serverBuildNumber
        << ")\n";
    return 0;
}

// Starts the game headless, opens the menu, taps the given paths in order and prints the screen.
int RunScreen(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // The arguments are all read before the game starts, so a mistake costs no start-up. The paths
    // keep their order, because a tap may depend on what an earlier one opened.
    std::vector<std::string> taps;
    for (size_t i = 0; i < args.size(); ++i) {
        // A --tap in last place has no path to take, so it falls to the error branch and is
        // reported like an unknown word.
        if (args[i] == "--tap" && i + 1 < args.size()) {
            taps.push_back(args[++i]);
        } else {
            err << "screen: unknown argument '" << args[i] << "'\n";
            return 2;
        }
    }
    auto engine = StartGame(std::make_unique<platform::HeadlessBackend>());
    if (!RunUntilMainMenu(*engine)) {
        err << "screen: the main menu did not open\n";
        return 1;
    }
    HeadlessConsole console(*engine);
    for (const auto& path : taps) {
        if (!console.Execute("tap " + path, out)) break;
    }
    if (taps.empty()) console.PrintScreen(out);
    return 0;
}

} // namespace

const std::vector<CliCommand>& CliCommands() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An entry holds the name to match, the usage and summary for the help, and the
    // function to run. The order here is the order of the help.
    static const std::vector<CliCommand> commands = {
        {"version", "version", "prints the game's version", RunVersion},
        {"screen", "screen [--tap PATH]...",
         "starts the game headless, taps widgets by path and prints the screen", RunScreen},
        {"replay",
         "replay FILE|--csv FILE --match ID --overs N [--truncate] [--allow-unfinished] [--json] "
         "[--save-every]",
         "plays delivery reports (or a real match's ball-by-ball rows) into the scorecards and prints them, "
         "saving nothing; rows longer than --overs need --truncate, and a match its rows leave without a "
         "result by the game's rules (a revised target, an unfinished chase) needs --allow-unfinished; "
         "--save-every also cuts the match after every delivery, resumes it from the match save the game "
         "writes there (in memory: the profile is never touched) and checks that every resumed match ends "
         "with the same scorecard",
         RunReplay},
        {"match",
         "match [--overs N] [--seed S] [--teams A,B] [--mode 0-3] [--difficulty D] [--synthetic] [--json]",
         "plays a computer-against-computer match on the simulated ground (or a made-up one) and prints the "
         "scorecard, the result and what it would pay",
         RunMatch},
        {"realism",
         "realism [--matches M] [--overs N] [--seed S] [--difficulty D] [--teams A,B] [--run-distance U] "
         "[--user-side 0|1] [--json]",
         "plays seeded computer-against-computer matches on the ground (or one side by the user's controls) "
         "and prints their figures and dismissal shares beside real T20 averages",
         RunRealism},
        {"profile", "profile [--json] [--wait SECONDS] [--set KEY=VALUE]...",
         "prints the player's profile (running the first start on an empty folder), or sets values by name",
         RunProfile},
        {"teams", "teams [--json] [WorldCupSeries|NplIndia|NplPak|NplAus]",
         "lists the shipped teams and squads of every team file", RunTeams},
        {"ground", "ground --overs N --seed S [--swipes 1,3,8] [--swipe-timing BAND] [--json]",
         "the computer bowls N overs on the simulated ground; the computer bats, or the player's side swipes "
         "the given sectors (1 to 8) in turn, and with --swipe-timing each swipe is let go with the timing "
         "needle in the middle of BAND (too-early, early, good, perfect, slightly-late, late, too-late); "
         "each ball's report carries its timing grade",
         RunGround},
        {"texts", "texts [--lang CODE] [--label] [NUMBER...] | --languages | --check",
         "prints localised texts by number in one of the nine languages, or checks every language's texts",
         RunTexts},
    };
    return commands;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CommonOptions options = ParseCommonOptions(args);
    if (!options.error.empty()) {
        err << "cricket-cli: " << options.error << "\n";
        return 2;
    }
    // An empty command line prints the same help as --help but returns 2, so a script that forgot
    // the command sees a failure. Asking for help returns 0.
    if (options.rest.empty() || options.rest[0] == "--help" || options.rest[0] == "-h" ||
        options.rest[0] == "help") {
        PrintHelp(out);
        return options.rest.empty() ? 2 : 0;
    }
    // This comes before the lookup because the command must find the chosen data and resource
    // folders already in place when it runs.
    ApplyCommonOptions(options);
    const std::string& name = options.rest[0];
    for (const auto& command : CliCommands()) {
        // The function does not get its own name: for "screen --tap A" it receives "--tap" and
        // "A".
        if (command.name == name)
            return command.run({options.rest.begin() + 1, options.rest.end()}, out, err);
    }
    err << "cricket-cli: unknown command '" << name << "' (see cricket-cli --help)\n";
    return 2;
}

} // namespace cricket
