#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

// Diagnostic log of the engine and the game. Messages go to standard error by default; tests and tools can
// capture them. Never pass a secret (keys, tokens, passwords) to the log.
namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

// Replaces the sink; returns the previous one so a test can restore it.
LogSink SetLogSink(LogSink sink);
void SetMinLogLevel(LogLevel level);
void LogMessage(LogLevel level, std::string_view tag, std::string_view message);

namespace detail {
template <typename... Args>
std::string Concat(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}
} // namespace detail

template <typename... Args>
void LogDebug(std::string_view tag, const Args&... args) {
    LogMessage(LogLevel::Debug, tag, detail::Concat(args...));
}
template <typename... Args>
void LogInfo(std::string_view tag, const Args&... args) {
    LogMessage(LogLevel::Info, tag, detail::Concat(args...));
}
template <typename... Args>
void LogWarning(std::string_view tag, const Args&... args) {
    LogMessage(LogLevel::Warning, tag, detail::Concat(args...));
}
template <typename... Args>
void LogError(std::string_view tag, const Args&... args) {
    LogMessage(LogLevel::Error, tag, detail::Concat(args...));
}

} // namespace platform
