/*
 * Measures and shows how frame time divides between logic and drawing. Add folds each frame into
 * running averages, Take hands them over and resets them, and FormatFrameSplit turns them into the
 * line that ShowFrameSplit puts on screen.
 */
#include "app/frame_stats.h"

#include "platform/ui.h"

#include <algorithm>
#include <cstdio>

namespace cricket {

void FrameSplitMeter::Add(double frameMs, double drawMs, double intervalMs) {
    frameMs = std::max(0.0, frameMs);
    if (intervalMs < 0.0) intervalMs = frameMs;
    // frameMs must already be raised to 0 here, as clamp needs its upper bound not below the
    // lower.
    drawMs = std::clamp(drawMs, 0.0, frameMs);
    const double logic = frameMs - drawMs;
    // The count before this frame weights the old average: two frames averaging 10 and a third of
    // 16 give (10 * 2 + 16) / 3 = 12.
    const double n = split_.frames;
    split_.frameMs = (split_.frameMs * n + frameMs) / (n + 1);
    split_.intervalMs = (split_.intervalMs * n + intervalMs) / (n + 1);
    split_.logicMs = (split_.logicMs * n + logic) / (n + 1);
    split_.drawMs = (split_.drawMs * n + drawMs) / (n + 1);
    split_.worstLogicMs = std::max(split_.worstLogicMs, logic);
    ++split_.frames;
}

FrameSplit FrameSplitMeter::Take() {
    const FrameSplit taken = split_;
    split_ = {};
    return taken;
}

std::string FormatFrameSplit(const FrameSplit& split) {
    char line[160];
    // An interval of 20 ms gives 50 fps; with no frames added it is 0 and must not be divided by.
    const double fps = split.intervalMs > 0.0 ? 1000.0 / split.intervalMs : 0.0;
    std::snprintf(line, sizeof line, "%.0f fps, frame %.2f ms: logic %.2f ms (worst %.2f), drawing %.2f ms",
                  fps, split.frameMs, split.logicMs, split.worstLogicMs, split.drawMs);
    return line;
}

void ShowFrameSplit(platform::Ui& ui, const std::string& line) {
    auto* label = ui.Find<platform::Text>("FrameStats");
    if (!label) {
        label = ui.Root().AddChild<platform::Text>("FrameStats");
        // Top left, clear of the pause button in the other corner.
        label->Place(platform::Vec2(0.0f, 0.0f), platform::Vec2(8, 6), platform::Vec2(760, 28));
        label->SetFontSize(18);
        label->SetAlignment(platform::TextAlign::Left);
        label->raycastTarget = false;
    }
    label->SetText(line);
    // Repeated on each call, since other widgets may have been added after the label.
    label->SetAsLastSibling();
}

} // namespace cricket
