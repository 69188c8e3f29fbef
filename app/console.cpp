/*
 * Drives the game from lines of text. Run prints the screen, then hands each line to Execute until
 * that returns false or the input ends. Commands act on the engine's UI and input, run some frames
 * so that the game can respond, and print the widget tree again.
 */
#include "app/console.h"

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

namespace cricket {
namespace {
constexpr int kFramesPerSecond = 60;

void PrintWidget(const platform::Widget& widget, std::ostream& out, int depth) {
    // An inactive widget hides everything below it as well.
    if (!widget.ActiveSelf()) return;
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    if (const auto* button = widget.As<platform::Button>()) {
        const auto* label = button->Find<platform::Text>("Label");
        out << indent << "[" << (label ? label->GetText() : button->Name()) << "]  tap " << button->Path()
            << (button->Interactable() ? "" : "  (disabled)") << "\n";
        // Stops at the button, so its label is not printed a second time as a child.
        return;
    }
    if (const auto* text = widget.As<platform::Text>()) {
        if (!text->GetText().empty()) out << indent << text->GetText() << "\n";
    }
    for (size_t i = 0; i < widget.ChildCount(); ++i)
        PrintWidget(*widget.Child(i), out, depth + 1);
}

} // namespace

void HeadlessConsole::PrintScreen(std::ostream& out) const {
    const auto* scene = engine_.scenes().Active();
    out << "--- " << (scene ? scene->name() : "no scene") << " ---\n";
    const platform::Widget& root = engine_.ui().Root();
    // The root itself is not shown; its children start at indent 0.
    for (size_t i = 0; i < root.ChildCount(); ++i)
        PrintWidget(*root.Child(i), out, 0);
}

bool HeadlessConsole::Execute(const std::string& line, std::ostream& out) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    // A blank line does nothing and keeps the session going.
    if (command.empty()) return true;
    if (command == "quit" || command == "exit") return false;
    if (command == "help") {
        out << "commands: show | tap PATH | back | wait SECONDS | quit\n";
    } else if (command == "show") {
        PrintScreen(out);
    } else if (command == "tap") {
        std::string path;
        // Reads up to the next white space, so a path containing a space cannot be tapped.
        words >> path;
        if (!engine_.ui().Tap(path)) {
            out << "nothing to tap at '" << path << "'\n";
            return true;
        }
        engine_.RunFrames(2);
        PrintScreen(out);
    } else if (command == "back") {
        engine_.input().InjectBack();
        engine_.RunFrames(2);
        PrintScreen(out);
    } else if (command == "wait") {
        double seconds = 0;
        words >> seconds;
        // Written as a negation so that NaN is caught too. Anything over 3600 becomes 0, not 3600,
        // and so does a missing or unreadable number.
        if (!(seconds >= 0) || seconds > 3600) seconds = 0;
        // Rounded up: 2 seconds run 120 frames, and 0.01 seconds still run one.
        engine_.RunFrames(static_cast<int>(std::ceil(seconds * kFramesPerSecond)));
        PrintScreen(out);
    } else {
        out << "unknown command '" << command << "' (try help)\n";
    }
    // Also ends the session when the game itself has asked to quit.
    return !engine_.QuitRequested();
}

void HeadlessConsole::Run(std::istream& in, std::ostream& out, bool prompt) {
    PrintScreen(out);
    std::string line;
    while (true) {
        if (prompt) out << "> " << std::flush;
        if (!std::getline(in, line)) break;
        if (!Execute(line, out)) break;
    }
}

} // namespace cricket
