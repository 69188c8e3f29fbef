/*
 * Reads a file or stream to its end under a byte limit and reports how that went. Both entry
 * points feed one shared loop through a callback and look for a read error only afterwards,
 * because the loop sees an error and the end of the data alike.
 */
#include "platform/bounded_read.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <istream>
#include <memory>
#include <system_error>

namespace platform {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

BoundedRead Unreadable(std::string reason) {
    BoundedRead r;
    r.outcome = BoundedRead::Outcome::Unreadable;
    r.reason = std::move(reason);
    return r;
}

BoundedRead TooLarge() {
    BoundedRead r;
    r.outcome = BoundedRead::Outcome::TooLarge;
    return r;
}

// Appends up to `room` + 1 bytes from `read` (which fills a buffer and says how much it gave); true once the
// source is exhausted within the limit.
template <typename ReadSome>
bool ReadUpTo(std::string& bytes, std::size_t maxBytes, const ReadSome& read) {
    char buffer[kChunk];
    for (;;) {
        // The extra byte tells a source that just fits from a longer one. With a limit of 10, a
        // 10-byte source gives 10 and then 0, while an 11-byte one gives 11 and is refused. Room
        // is at least 1 on each pass, so a zero count comes from the source.
        const std::size_t room = maxBytes + 1 - bytes.size();
        const std::size_t got = read(buffer, room < kChunk ? room : kChunk);
        if (got == 0) return true;
        bytes.append(buffer, got);
        if (bytes.size() > maxBytes) return false;
    }
}

} // namespace

BoundedRead ReadFileAtMost(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec) return Unreadable(ec.message());
    if (std::filesystem::is_directory(status)) {
        BoundedRead r;
        r.outcome = BoundedRead::Outcome::Folder;
        return r;
    }
    if (std::filesystem::is_regular_file(status)) {
        // Only a shortcut: if the size is unknown or the file grows later, the read loop still
        // holds the limit.
        const auto size = std::filesystem::file_size(path, ec);
        if (!ec && size > maxBytes) return TooLarge();
    }
    // Cleared so that an older error is not reported as the reason.
    errno = 0;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.string().c_str(), "rb"),
                                                               &std::fclose);
    if (!file) return Unreadable(errno != 0 ? std::strerror(errno) : "it could not be opened");
    BoundedRead r;
    const bool whole = ReadUpTo(r.bytes, maxBytes, [&](char* buffer, std::size_t size) {
        return std::fread(buffer, 1, size, file.get());
    });
    if (!whole) return TooLarge();
    if (std::ferror(file.get())) return Unreadable(errno != 0 ? std::strerror(errno) : "a read failed");
    return r;
}

BoundedRead ReadStreamAtMost(std::istream& in, std::size_t maxBytes) {
    BoundedRead r;
    const bool whole = ReadUpTo(r.bytes, maxBytes, [&](char* buffer, std::size_t size) {
        in.read(buffer, static_cast<std::streamsize>(size));
        return static_cast<std::size_t>(in.gcount());
    });
    if (!whole) return TooLarge();
    // Reaching the end in mid-read also sets failbit, so only bad() marks a real error.
    if (in.bad()) return Unreadable("a read failed");
    return r;
}

} // namespace platform
