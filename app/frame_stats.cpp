/*
 * Keeps running averages of frame timings and renderer figures, and turns them into a one-line
 * report shown in a label. Add and AddDrawn feed the same FrameSplit but count their frames
 * separately; Take hands it over and starts again, FormatFrameSplit makes the text, and
 * ShowFrameSplit splits that text by a marker the formatter writes.
 */
#include "app/frame_stats.h"

#include "platform/ui.h"

#include <algorithm>
#include <cstdio>

namespace cricket {

void FrameSplitMeter::Add(double frameMs, double drawMs, double intervalMs) {
    // Raised to zero first, because the interval may fall back on it and the clamp needs an upper
    // limit not below its lower one. A 10 ms frame with 12 ms of drawing becomes 10 ms of drawing
    // and no logic.
    frameMs = std::max(0.0, frameMs);
    if (intervalMs < 0.0) intervalMs = frameMs;
    drawMs = std::clamp(drawMs, 0.0, frameMs);
    const double logic = frameMs - drawMs;
    // Frames counted before this one. Each mean is updated in place: 10 ms after one frame, then a
    // 20 ms frame, gives (10 * 1 + 20) / 2 = 15. The counter therefore goes up last.
    const double n = split_.frames;
    split_.frameMs = (split_.frameMs * n + frameMs) / (n + 1);
    split_.intervalMs = (split_.intervalMs * n + intervalMs) / (n + 1);
    split_.logicMs = (split_.logicMs * n + logic) / (n + 1);
    split_.drawMs = (split_.drawMs * n + drawMs) / (n + 1);
    split_.worstLogicMs = std::max(split_.worstLogicMs, logic);
    ++split_.frames;
}

void FrameSplitMeter::AddDrawn(const FrameDrawFigures& figures) {
    // Divides by drawn frames, so frames without a draw don't pull these averages down.
    const double n = split_.drawnFrames;
    split_.sceneDrawCalls = (split_.sceneDrawCalls * n + figures.sceneDrawCalls) / (n + 1);
    split_.triangles = (split_.triangles * n + static_cast<double>(figures.triangles)) / (n + 1);
    split_.shadowMs = (split_.shadowMs * n + std::max(0.0, figures.shadowMs)) / (n + 1);
    ++split_.drawnFrames;
}

FrameSplit FrameSplitMeter::Take() {
    const FrameSplit taken = split_;
    // Clears the worst frame too, so it belongs to one report; the report length is kept.
    split_ = {};
    return taken;
}

std::string FormatCount(double count) {
    char text[32];
    // Negative counts show as "0". At the thresholds 999.5 gives "1.0k", 9950 gives "10k" and
    // 999500 gives "1.0M".
    count = std::max(0.0, count);
    // The thresholds are where the rounded figure would need the next unit ("1000k" is "1.0M").
    if (count < 999.5)
        std::snprintf(text, sizeof text, "%.0f", count);
    else if (count < 9950.0)
        std::snprintf(text, sizeof text, "%.1fk", count / 1e3);
    else if (count < 999500.0)
        std::snprintf(text, sizeof text, "%.0fk", count / 1e3);
    else
        std::snprintf(text, sizeof text, "%.1fM", count / 1e6);
    return text;
}

std::string FormatFrameSplit(const FrameSplit& split) {
    char line[240];
    // The rate comes from the interval between frame starts, not the time spent in a frame: 20 ms
    // gives 50 fps. Without an interval it is 0.
    const double fps = split.intervalMs > 0.0 ? 1000.0 / split.intervalMs : 0.0;
    int used = std::snprintf(line, sizeof line,
                             "%.0f fps, frame %.2f ms: logic %.2f ms (worst %.2f), drawing %.2f ms", fps,
                             split.frameMs, split.logicMs, split.worstLogicMs, split.drawMs);
    // snprintf returns the length it wanted, or a negative value on failure, so both are ruled out
    // before writing at line + used.
    if (split.drawnFrames > 0 && used > 0 && static_cast<size_t>(used) < sizeof line)
        std::snprintf(line + used, sizeof line - static_cast<size_t>(used),
                      " (shadows %.2f ms), %.0f draw calls, %s triangles", split.shadowMs,
                      split.sceneDrawCalls, FormatCount(split.triangles).c_str());
    return line;
}

void ShowFrameSplit(platform::Ui& ui, const std::string& line) {
    auto* label = ui.Find<platform::Text>("FrameStats");
    if (!label) {
        label = ui.Root().AddChild<platform::Text>("FrameStats");
        // Top left, clear of the pause button in the other corner (on an upright phone the line would reach
        // under it, so the renderer's figures take a second line).
        label->Place(platform::Vec2(0.0f, 0.0f), platform::Vec2(8, 6), platform::Vec2(760, 50));
        label->SetFontSize(18);
        label->SetAlignment(platform::TextAlign::Left);
        // Lets taps through to whatever lies under the label.
        label->raycastTarget = false;
    }
    // The marker must match the text in FormatFrameSplit. The space before the bracket is replaced
    // by the line break; a line without renderer figures stays whole.
    const size_t renderer = line.find(" (shadows");
    label->SetText(renderer == std::string::npos ? line
                                                 : line.substr(0, renderer) + "\n" + line.substr(renderer + 1));
    // Repeated on each call, so widgets added since don't cover the label.
    label->SetAsLastSibling();
}

} // namespace cricket
