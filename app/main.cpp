#include "app/console.h"
#include "app/game_app.h"
#include "app/options.h"
#include "core/game_info.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"
#include "platform/resources.h"

#include <iostream>
#include <string>
#include <unistd.h>

namespace {

void PrintUsage() {
    std::cout << "usage: cricket [--data DIR] [--resources DIR] [--headless]\n\n"
              << "Starts " << cricket::GameInfo::title
              << ". Without a window (--headless, the only mode for\n"
              << "now) the screen is printed as text and commands are read from the terminal:\n"
              << "  show | tap PATH | back | wait SECONDS | quit\n";
}

} // namespace

int main(int argc, char** argv) {
    platform::SetExecutablePath(argv[0]);
    const auto options = cricket::ParseCommonOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::cerr << "cricket: " << options.error << "\n";
        return 2;
    }
    for (const auto& arg : options.rest) {
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        }
        if (arg != "--headless") {
            std::cerr << "cricket: unknown option '" << arg << "'\n";
            PrintUsage();
            return 2;
        }
    }
    cricket::ApplyCommonOptions(options);

    auto engine = cricket::StartGame(std::make_unique<platform::HeadlessBackend>());
    if (!cricket::RunUntilMainMenu(*engine)) {
        std::cerr << "cricket: the main menu did not open\n";
        return 1;
    }
    cricket::HeadlessConsole console(*engine);
    const bool interactive = ::isatty(STDIN_FILENO) != 0;
    if (interactive) std::cout << cricket::GameInfo::title << " (headless). Type help for commands.\n";
    console.Run(std::cin, std::cout, interactive);
    engine->Quit();
    return 0;
}
