#pragma once

#include <string>

namespace platform {
class Ui;
} // namespace platform

namespace cricket {

// The frame time split into the game's logic (input, the ground's and the match's updates, animation,
// sound) and drawing, averaged over a run of frames, for the window's --stats and the page's ?stats=1.
struct FrameSplit {
    int frames = 0;
    double frameMs = 0;      // whole frames, on average
    double intervalMs = 0;   // from one frame's start to the next's, on average (the frame rate)
    double logicMs = 0;      // everything but drawing, on average
    double drawMs = 0;       // issuing the 3D view and the UI (and the swap, where it is measured)
    double worstLogicMs = 0; // the slowest frame's logic
};

class FrameSplitMeter {
public:
    explicit FrameSplitMeter(int framesPerReport = 120)
        : framesPerReport_(framesPerReport < 1 ? 1 : framesPerReport) {}

    // One frame: its whole time and the part of it spent drawing (milliseconds), and the time since the
    // previous frame started where that differs (a browser calls the frame when it is time to draw; a
    // negative interval means the frame's own time). A draw longer than the frame (clocks read at different
    // points) counts as the whole frame.
    void Add(double frameMs, double drawMs, double intervalMs = -1.0);
    // A report's worth of frames has been added.
    bool Ready() const { return split_.frames >= framesPerReport_; }
    // The averages so far, and a fresh start.
    FrameSplit Take();

private:
    int framesPerReport_;
    FrameSplit split_;
};

// "60 fps, frame 16.7 ms: logic 0.21 ms (worst 0.40), drawing 9.80 ms".
std::string FormatFrameSplit(const FrameSplit& split);

// Shows the line in a small label in the screen's corner ("FrameStats"), made again if a scene load cleared
// the widgets.
void ShowFrameSplit(platform::Ui& ui, const std::string& line);

} // namespace cricket
