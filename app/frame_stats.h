#pragma once

#include <cstdint>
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
    // What the renderer did, averaged over the frames it drew (a frame run without a draw, as when the
    // browser has no GPU context, leaves these alone).
    int drawnFrames = 0;
    double sceneDrawCalls = 0; // the 3D view's, its shadow passes included
    double triangles = 0;
    double shadowMs = 0; // the part of drawing spent on the sun's shadow maps
};

// One drawn frame's figures from the renderer (platform::RendererStats), copied here so that the meter is
// tested without a graphics backend.
struct FrameDrawFigures {
    int sceneDrawCalls = 0;
    int64_t triangles = 0;
    double shadowMs = 0;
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
    // The renderer's figures of the frame just added, when it drew one.
    void AddDrawn(const FrameDrawFigures& figures);
    // A report's worth of frames has been added.
    bool Ready() const { return split_.frames >= framesPerReport_; }
    // The averages so far, and a fresh start.
    FrameSplit Take();

private:
    int framesPerReport_;
    FrameSplit split_;
};

// "60 fps, frame 16.7 ms: logic 0.21 ms (worst 0.40), drawing 9.80 ms (shadows 1.20 ms), 112 draw calls,
// 41k triangles"; the renderer's part only when a frame of the report was drawn.
std::string FormatFrameSplit(const FrameSplit& split);

// A count as the line shows it: "850", "4.2k", "41k", "1.3M".
std::string FormatCount(double count);

// Shows the line in a small label in the screen's corner ("FrameStats"), made again if a scene load cleared
// the widgets.
void ShowFrameSplit(platform::Ui& ui, const std::string& line);

} // namespace cricket
