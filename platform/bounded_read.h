#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <string>

// Reading a file a tool was pointed at without trusting its size: a device that never ends, a folder or a
// file far larger than its kind can be are refused before they fill the memory.
namespace platform {

struct BoundedRead {
    enum class Outcome { Read, Folder, TooLarge, Unreadable };
    Outcome outcome = Outcome::Read;
    std::string bytes;  // the whole contents when Read
    std::string reason; // the system's words when Unreadable ("No such file or directory")
    bool ok() const { return outcome == Outcome::Read; }
};

inline constexpr std::size_t kMebibyte = std::size_t{1} << 20;

// The whole file when it holds at most `maxBytes`. Never holds more than `maxBytes` + 1 bytes, whatever the
// file claims to be (a regular file's size is looked at first, a pipe or device is read up to the limit).
BoundedRead ReadFileAtMost(const std::filesystem::path& path, std::size_t maxBytes);
// The same for a stream read to its end (standard input).
BoundedRead ReadStreamAtMost(std::istream& in, std::size_t maxBytes);

} // namespace platform
