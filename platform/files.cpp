/*
 * Finds the game's data folder, checks file names, reads files up to a size limit and replaces
 * them without exposing a half-written one. A write goes to a temporary file beside the target,
 * can keep the old file under a backup name, and then renames the new one into place. The folder
 * override, app name and test hooks share one state. Writes do not take DataFolderLock themselves,
 * so callers that need exclusion must hold it.
 */
#include "platform/files.h"

#include "platform/bounded_read.h"
#include "platform/log.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::string_view kTag = "files";

struct FileState {
    std::filesystem::path override;
    std::string appName = "willow-cricket";
    WriteInterruptHook interruptHook;
    WriteStepHook stepHook;
};

FileState& State() {
    static FileState state;
    return state;
}

// write may take only part of the bytes: if 4096 of 10000 go out, the next call resumes at offset
// 4096. Interruption by a signal is retried, not treated as a failure.
bool WriteAll(int fd, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// A rename changes an entry in the folder, so it is sure to survive a power cut only once the
// folder itself is synced.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

// An override is returned as given, without the app name. Variables set to empty count as unset,
// and the folder is not created here.
std::filesystem::path DataFolder() {
    FileState& state = State();
    if (!state.override.empty()) return state.override;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / state.appName;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / state.appName;
    return std::filesystem::current_path() / ("." + state.appName);
}

void SetDataFolder(const std::filesystem::path& folder) {
    State().override = folder;
}

void SetDataFolderAppName(std::string_view appName) {
    State().appName = std::string(appName);
}

// With no slash and no leading dot, a name cannot step out of the data folder: `save-1.json`
// passes, `../save` and `.hidden` do not.
bool IsPlainFileName(std::string_view name) {
    if (name.empty() || name.size() > 200 || name.front() == '.') return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataFile(std::string_view name) {
    if (!IsPlainFileName(name)) {
        LogWarning(kTag, "refused data file name '", name, "'");
        return std::nullopt;
    }
    return DataFolder() / std::string(name);
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes) {
    BoundedRead read = ReadFileAtMost(path, maxBytes);
    switch (read.outcome) {
    case BoundedRead::Outcome::Read:
        return std::move(read.bytes);
    case BoundedRead::Outcome::TooLarge:
        LogWarning(kTag, path.string(), " is larger than the ", maxBytes, " bytes it may be; not read");
        return std::nullopt;
    case BoundedRead::Outcome::Folder:
        LogWarning(kTag, path.string(), " is a folder, not a file");
        return std::nullopt;
    case BoundedRead::Outcome::Unreadable:
        return std::nullopt;
    }
    return std::nullopt;
}

std::filesystem::path UniqueTempPath(const std::filesystem::path& path) {
    // Unique per process and per write: two copies of the game (or the game and a tool) writing the same
    // file at once never share a temporary file, so neither can rename the other's half-written one.
    static unsigned counter = 0;
    auto temp = path;
    // Appended to the full path, so the file stays in the target's folder, as rename needs both on
    // one file system: `save.json` becomes, say, `save.json.tmp-812-1`.
    temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
    return temp;
}

bool AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes, Durability durability,
                     const std::filesystem::path& keepPrevious) {
    std::error_code ec;
    const auto folder = path.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) {
        LogError(kTag, "cannot create folder ", folder.string(), ": ", ec.message());
        return false;
    }
    const auto temp = UniqueTempPath(path);
    // O_EXCL refuses a name that already exists instead of writing into it. Mode 0600 carries over
    // to the final file, whatever the old one allowed.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogError(kTag, "cannot write ", temp.string(), ": ", std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    // Synced before the rename below, or a power cut could leave the real name on data that never
    // reached the disk. The close comes first in its expression so that it runs even after a
    // failure.
    if (ok && durability == Durability::Sync) ok = ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        LogError(kTag, "writing ", temp.string(), " failed: ", std::strerror(errno));
        std::filesystem::remove(temp, ec);
        return false;
    }
    // A test hook that answers false stops the write as a crash would, leaving temporary files
    // behind. After WriteStep::Replaced the result is false though the new file is in place.
    const auto interrupted = [&](WriteStep step) { return State().stepHook && !State().stepHook(path, step); };
    if (interrupted(WriteStep::TempWritten)) return false;
    // The previous file becomes the backup without ever leaving the name empty: a second name for it is made
    // and renamed over the old backup, and only then does the new file replace it.
    if (!keepPrevious.empty() && std::filesystem::exists(path, ec)) {
        // link() fails on an existing name, so a leftover is removed first. If the backup cannot
        // be made, the write is given up and the current file stays.
        auto link = keepPrevious;
        link += ".tmp-" + std::to_string(::getpid());
        std::filesystem::remove(link, ec);
        if (::link(path.c_str(), link.c_str()) != 0 || ::rename(link.c_str(), keepPrevious.c_str()) != 0) {
            LogError(kTag, "cannot keep ", path.filename().string(), " as ", keepPrevious.filename().string(),
                     ": ", std::strerror(errno));
            std::filesystem::remove(link, ec);
            std::filesystem::remove(temp, ec);
            return false;
        }
        if (interrupted(WriteStep::PreviousKept)) return false;
    }
    if (State().interruptHook && !State().interruptHook(path)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        LogError(kTag, "cannot replace ", path.string(), ": ", std::strerror(errno));
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (interrupted(WriteStep::Replaced)) return false;
    if (durability == Durability::Sync) SyncFolder(folder.empty() ? std::filesystem::path(".") : folder);
    return true;
}

void SetWriteInterruptHookForTests(WriteInterruptHook hook) {
    State().interruptHook = std::move(hook);
}

void SetWriteStepHookForTests(WriteStepHook hook) {
    State().stepHook = std::move(hook);
}

// Tries at least once, even for a zero or negative wait, then about every 5 ms until the deadline;
// a timeout returns null without logging. A folder that could not be created shows up as a failed
// open.
std::unique_ptr<DataFolderLock> DataFolderLock::Acquire(const std::filesystem::path& folder, double waitSeconds) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto path = folder / std::string(kLockFile);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        LogError(kTag, "cannot make the lock file ", path.string(), ": ", std::strerror(errno));
        return nullptr;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(std::max(0.0, waitSeconds));
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK && errno != EINTR) {
            LogError(kTag, "cannot lock ", path.string(), ": ", std::strerror(errno));
            ::close(fd);
            return nullptr;
        }
        if (std::chrono::steady_clock::now() >= until) {
            ::close(fd);
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

// The lock file stays on disk: deleting it would let one process lock the old file and another a
// new one of the same name.
DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

} // namespace platform
