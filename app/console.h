#pragma once

#include <iosfwd>
#include <string>

namespace platform {
class Engine;
}

namespace cricket {

// A text view of the headless game: prints what the screen shows (texts, and buttons by path) and takes
// commands ("tap MainMenu/Play", "back", "wait 2", "show", "quit"), so the game can be driven from a terminal
// or a script without a window.
class HeadlessConsole {
public:
    explicit HeadlessConsole(platform::Engine& engine) : engine_(engine) {}

    void PrintScreen(std::ostream& out) const;
    // Runs one command; returns false when the command asks to stop.
    bool Execute(const std::string& line, std::ostream& out);
    // Reads commands until the input ends or "quit".
    void Run(std::istream& in, std::ostream& out, bool prompt);

private:
    platform::Engine& engine_;
};

} // namespace cricket
