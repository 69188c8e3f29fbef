/*
 * Turns the command line into one run of the game, in a window or headless, and returns the
 * process exit code. Arguments pass through two parsers: the common one first, then
 * ParseRunOptions on what it leaves over, and the common options are applied once both have
 * accepted their share. The resulting RunOptions goes to RunWindow or RunHeadless, which start the
 * engine, run frames while a ShownReporter compares the watched widgets with their last known
 * state, and quit the engine at the end. Exit code 0 is a normal end, 1 a window or main menu that
 * did not open, 2 a bad command line.
 */
#include "app/console.h"
#include "app/frame_stats.h"
#include "app/game_app.h"
#include "app/options.h"
#include "app/quick_match.h"
#include "core/records/game_info.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/ui.h"

#ifdef CRICKET_HAVE_DESKTOP
#include "platform/backend/desktop/desktop_backend.h"
#include "platform/backend/gl/gl_renderer.h"
#endif

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// An option listed here that ParseRunOptions does not test for, such as --data or --stage, has to
// be consumed by ParseCommonOptions, because whatever is left over ends in the unknown-option
// branch.
void PrintUsage() {
    std::cout << "usage: cricket [--data DIR] [--resources DIR] [--headless] [--size WxH] [--frames N]\n"
              << "               [--report PATH]... [--quickmatch] [--stage NAME] [--stats]\n\n"
              << "Starts " << cricket::GameInfo::title << " in a window"
#ifndef CRICKET_HAVE_DESKTOP
              << " (this build has none: it always runs headless)"
#endif
              << ", or headless when there is no display.\n"
              << "  --headless     no window: the screen is printed as text and commands are read from the\n"
              << "                 terminal: show | tap PATH | back | wait SECONDS | quit\n"
              << "  --size WxH     window size (default 1280x720); the UI scales from 1280 x 720\n"
              << "  --frames N     quit after N frames (headless: print the screen after N frames)\n"
              << "  --report PATH  print 'shown PATH X Y' (the widget's centre in window pixels) each time\n"
              << "                 the widget at PATH comes into view, and 'hidden PATH' when it leaves it,\n"
              << "                 for scripts that click it\n"
              << "  --quickmatch   straight from the menu to a quick match, the player's side batting\n"
              << "  --stage NAME   a quick match whose first ball is arranged to show a moment, held still\n"
              << "                 for a picture: catch, review, bowling (the player's meters and spot)\n"
              << "                 or batting (the player's swipe and its grade)\n"
              << "  --stats        every two seconds, the frame time split into logic and drawing (window)\n";
}

struct RunOptions {
    bool headless = false;
    int width = 1280;
    int height = 720;
    // Empty means no limit: the window runs until it is closed or the game quits, and a headless
    // run reads commands instead of counting frames.
    std::optional<long> frames;
    std::vector<std::string> reports;
    bool quickMatch = false;
    bool stats = false;
};

// Both numbers must use up their whole side of the first 'x': "1280x720" gives 1280 and 720, while
// "1280x720p" fails because parsing stops before the end. The outputs can be changed even when the
// result is false ("10x720" stores 10 before the range check), so callers must not use them after
// a failure.
bool ParseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    auto w = std::from_chars(begin, begin + x, width);
    auto h = std::from_chars(begin + x + 1, end, height);
    return w.ec == std::errc() && w.ptr == begin + x && h.ec == std::errc() && h.ptr == end && width >= 64 &&
           height >= 64 && width <= 16384 && height <= 16384;
}

// Reads the options of this executable; returns an exit code when it must stop now.
std::optional<int> ParseRunOptions(const std::vector<std::string>& args, RunOptions& run) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the argument after the current option and moves the loop past it, so it is not
        // read again as an option. It does not look at what it takes: in "--size --headless" the
        // second word becomes the size and is rejected there.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return 0;
        } else if (arg == "--headless") {
            run.headless = true;
        } else if (arg == "--quickmatch") {
            run.quickMatch = true;
        } else if (arg == "--stats") {
            run.stats = true;
        } else if (arg == "--size") {
            const auto size = value();
            if (!size || !ParseSize(*size, run.width, run.height)) {
                std::cerr << "cricket: --size needs WIDTHxHEIGHT, each 64 to 16384 (e.g. 1280x720)\n";
                return 2;
            }
        } else if (arg == "--frames") {
            const auto count = value();
            // Stays at -1 for a missing, non-numeric or overflowing count, as from_chars leaves
            // its output alone on an error, so the single test below covers them all.
            long frames = -1;
            if (count) {
                const auto parsed = std::from_chars(count->data(), count->data() + count->size(), frames);
                // For "12x" from_chars succeeds and stores 12, so trailing characters have to put
                // the value back to -1.
                if (parsed.ec != std::errc() || parsed.ptr != count->data() + count->size()) frames = -1;
            }
            if (frames < 1) {
                std::cerr << "cricket: --frames needs a positive whole number\n";
                return 2;
            }
            run.frames = frames;
        } else if (arg == "--report") {
            const auto path = value();
            if (!path || path->empty()) {
                std::cerr << "cricket: --report needs a widget path (e.g. MainMenu/Play)\n";
                return 2;
            }
            run.reports.push_back(*path);
        } else {
            std::cerr << "cricket: unknown option '" << arg << "'\n";
            PrintUsage();
            return 2;
        }
    }
    return std::nullopt;
}

// Prints a line when a watched widget comes into view or leaves it, so a script can click it and see the
// effect.
class ShownReporter {
public:
    // Every path starts as not shown, so the first Check prints a line for widgets already in view
    // and nothing for those that are absent.
    explicit ShownReporter(const std::vector<std::string>& paths) {
        for (const auto& path : paths)
            watched_.push_back({path, false});
    }
    // Prints on changes only. The widget is looked up by path on each call and no pointer is kept,
    // so one that was destroyed simply counts as hidden. A widget that moves while in view gets no
    // new line.
    void Check(const platform::Ui& ui) {
        for (auto& w : watched_) {
            const platform::Widget* widget = ui.Find(w.path);
            const bool shown = widget && widget->ActiveInHierarchy();
            if (shown && !w.shown) {
                const auto centre = widget->ScreenRect().Center();
                // endl flushes, so a script reading through a pipe gets the line at once.
                std::cout << "shown " << w.path << " " << std::lround(centre.x) << " "
                          << std::lround(centre.y) << std::endl;
            } else if (!shown && w.shown) {
                std::cout << "hidden " << w.path << std::endl;
            }
            w.shown = shown;
        }
    }

private:
    struct Watched {
        std::string path;
        bool shown;
    };
    std::vector<Watched> watched_;
};

int RunHeadless(const RunOptions& run) {
    auto engine = cricket::StartGame(std::make_unique<platform::HeadlessBackend>(
        1.0 / 60.0, platform::Vec2(static_cast<float>(run.width), static_cast<float>(run.height))));
    // Asked for before the menu is reached, since the run-up to the menu happens in the next call.
    if (run.quickMatch) cricket::StartQuickMatchAtMenu(*engine);
    if (!cricket::RunUntilMainMenu(*engine)) {
        std::cerr << "cricket: the main menu did not open\n";
        return 1;
    }
    cricket::HeadlessConsole console(*engine);
    ShownReporter reporter(run.reports);
    reporter.Check(engine->ui());
    // The count begins once the main menu is open; frames spent getting there are not part of it.
    if (run.frames) {
        for (long i = 0; i < *run.frames && !engine->QuitRequested(); ++i) {
            engine->Frame();
            reporter.Check(engine->ui());
        }
        console.PrintScreen(std::cout);
        engine->Quit();
        return 0;
    }
    // The greeting is printed only for a terminal, which keeps the output plain when commands are
    // piped in.
    const bool interactive = ::isatty(STDIN_FILENO) != 0;
    if (interactive) std::cout << cricket::GameInfo::title << " (headless). Type help for commands.\n";
    console.Run(std::cin, std::cout, interactive);
    engine->Quit();
    return 0;
}

#ifdef CRICKET_HAVE_DESKTOP
int RunWindow(const RunOptions& run) {
    platform::DesktopOptions desktop;
    desktop.width = run.width;
    desktop.height = run.height;
    desktop.title = cricket::GameInfo::title;
    auto backend = std::make_unique<platform::DesktopBackend>(desktop);
    // The move below hands the backend over, so this borrowed pointer must not be used after the
    // engine is gone.
    platform::DesktopBackend* window = backend.get();
    auto engine = cricket::StartGame(std::move(backend));
    if (!window->Ready()) {
        std::cerr << "cricket: no window could be opened; try --headless\n";
        return 1;
    }
    if (run.quickMatch) cricket::StartQuickMatchAtMenu(*engine);
    ShownReporter reporter(run.reports);
    long frames = 0;
    const auto start = std::chrono::steady_clock::now();
    cricket::FrameSplitMeter meter;
    while (!engine->QuitRequested() && !window->QuitRequested() && (!run.frames || frames < *run.frames)) {
        const auto frameStart = std::chrono::steady_clock::now();
        // The window keeps running totals, so one frame's share is the difference across Frame():
        // 2.000 s before and 2.004 s after is 4 ms of drawing.
        const double drawnBefore = window->drawSeconds();
        const int64_t framesBefore = window->framesDrawn();
        engine->Frame();
        if (run.stats) {
            // Drawing is the backend's Draw, the swap included; everything else in the frame is logic.
            const double frameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - frameStart)
                    .count();
            meter.Add(frameMs, (window->drawSeconds() - drawnBefore) * 1000.0);
            const platform::GlRenderer* renderer = window->renderer();
            // Without a newly drawn frame, the renderer's figures would be an earlier frame's,
            // counted twice.
            if (renderer && window->framesDrawn() > framesBefore) {
                const platform::RendererStats& drawn = renderer->Stats();
                meter.AddDrawn({drawn.sceneDrawCalls, drawn.triangles, drawn.shadowMilliseconds});
            }
            if (meter.Ready()) {
                const std::string line = cricket::FormatFrameSplit(meter.Take());
                platform::LogInfo("stats", line);
                cricket::ShowFrameSplit(engine->ui(), line);
            }
        }
        reporter.Check(engine->ui());
        ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Avoids dividing by zero in the rate.
    if (seconds > 0.0)
        platform::LogInfo("cricket", frames, " frames in ", seconds, " s (", frames / seconds,
                          " per second)");
    engine->Quit();
    return 0;
}
#endif

} // namespace

int main(int argc, char** argv) {
    platform::SetExecutablePath(argv[0]);
    const auto options = cricket::ParseCommonOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.error.empty()) {
        std::cerr << "cricket: " << options.error << "\n";
        return 2;
    }
    RunOptions run;
    // Comes before the common options are applied, so --help or a bad option exits without
    // applying them.
    if (const auto exitCode = ParseRunOptions(options.rest, run)) return *exitCode;
    cricket::ApplyCommonOptions(options);

#ifdef CRICKET_HAVE_DESKTOP
    if (!run.headless) {
        // Only a missing display falls through to headless; a window that fails to open ends the
        // run with 1.
        if (platform::DesktopBackend::DisplayAvailable()) return RunWindow(run);
        std::cerr << "cricket: no display; running headless\n";
    }
#endif
    return RunHeadless(run);
}
