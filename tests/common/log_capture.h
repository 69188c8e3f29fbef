/*
 * Swaps the log sink for one that appends to `lines` and puts the former sink back on destruction,
 * so nested captures must end in reverse order.
 */
#pragma once

#include "platform/log.h"

#include <string>
#include <vector>

namespace testing_common {

// Collects log lines while it lives, so a test can check that bad input was reported.
class LogCapture {
public:
    LogCapture() {
        previous_ = platform::SetLogSink(
            [this](platform::LogLevel level, std::string_view tag, std::string_view msg) {
                // The views are copied into strings because the lines are read after the logging
                // call has returned.
                lines.push_back({level, std::string(tag), std::string(msg)});
            });
    }
    ~LogCapture() { platform::SetLogSink(previous_); }
    // The installed sink holds this object's address, and a copy's destructor would restore the
    // former sink while the original still captures.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        platform::LogLevel level;
        std::string tag;
        std::string message;
    };
    std::vector<Line> lines;

    bool Contains(std::string_view fragment) const {
        for (const auto& line : lines)
            if (line.message.find(fragment) != std::string::npos) return true;
        return false;
    }
    bool HasWarningOrError() const {
        for (const auto& line : lines)
            if (line.level >= platform::LogLevel::Warning) return true;
        return false;
    }

private:
    platform::LogSink previous_;
};

} // namespace testing_common
