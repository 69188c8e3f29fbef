/*
 * Filters messages by level and hands the rest to one replaceable sink, standard error by default;
 * sink and level are shared by the whole program.
 */
#include "platform/log.h"

#include <cstdio>
#include <utility>

namespace platform {
namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "debug";
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void StderrSink(LogLevel level, std::string_view tag, std::string_view message) {
    // The explicit lengths are needed because a string_view may lack a terminating zero.
    std::fprintf(stderr, "[%s] %.*s: %.*s\n", LevelName(level), static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

LogSink& Sink() {
    // Created on first use, so logging also works during static initialization.
    static LogSink sink = StderrSink;
    return sink;
}

LogLevel& MinLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

} // namespace

LogSink SetLogSink(LogSink sink) {
    // Calling an empty std::function would throw, so an empty sink restores the default.
    if (!sink) sink = StderrSink;
    return std::exchange(Sink(), std::move(sink));
}

void SetMinLogLevel(LogLevel level) {
    MinLevel() = level;
}

void LogMessage(LogLevel level, std::string_view tag, std::string_view message) {
    if (level < MinLevel()) return;
    Sink()(level, tag, message);
}

} // namespace platform
