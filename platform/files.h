#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// Files of the player's data: where they live and how they are written without ever leaving a half-written
// file behind.
namespace platform {

// The per-user data folder: $XDG_DATA_HOME/<app> or ~/.local/share/<app> on Linux, overridden by
// SetDataFolder (the --data option of the game and the tools).
std::filesystem::path DataFolder();
void SetDataFolder(const std::filesystem::path& folder);
void SetDataFolderAppName(std::string_view appName);

// A file name inside the data folder. Only plain names are accepted (letters, digits, '.', '-', '_'; no
// separators, no leading dot), so a stored or received name can never reach outside the folder.
std::optional<std::filesystem::path> DataFile(std::string_view name);
bool IsPlainFileName(std::string_view name);

// The whole file, when it can be read and holds at most `maxBytes` (a larger one, a folder or a device that
// never ends is refused with a log line, without reading more than the limit).
inline constexpr size_t kDefaultReadLimit = size_t{64} << 20;
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes = kDefaultReadLimit);

enum class Durability { Flush, Sync };

// Writes `bytes` to a temporary file beside `path` (a name of its own for each write and process) and renames
// it over `path`. With `keepPrevious` the file that was there is kept under that name first, so that at every
// moment `path` holds either the old or the new content and `keepPrevious` the one before. With
// Durability::Sync the new file is synced to disk before it is renamed, and the folder after (a power cut
// then leaves the old or the new file, never an empty one). Returns false, with a log line, on any failure;
// the old file is then untouched.
bool AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes,
                     Durability durability = Durability::Flush, const std::filesystem::path& keepPrevious = {});

// Test hooks: returning false simulates a crash at that point (nothing after it happens: no rename, no
// clean-up). The interrupt hook is called just before the new file is renamed into place; the step hook at
// each step of a write.
using WriteInterruptHook = std::function<bool(const std::filesystem::path& target)>;
void SetWriteInterruptHookForTests(WriteInterruptHook hook);
enum class WriteStep {
    TempWritten,  // the new content is in its temporary file
    PreviousKept, // the old file is also under the backup name
    Replaced,     // the new file is in place (the folder not yet synced)
};
using WriteStepHook = std::function<bool(const std::filesystem::path& target, WriteStep step)>;
void SetWriteStepHookForTests(WriteStepHook hook);

// The data folder's lock: one copy of the game, or one tool, writes the player's files at a time (a second
// copy opens them read-only). Held while the object lives, and by the system until the process ends, however
// it ends.
class DataFolderLock {
public:
    static constexpr std::string_view kLockFile = "profile.lock";
    // Takes the lock of `folder`, waiting up to `waitSeconds` for another holder to let it go; nullptr when
    // it is still held then (or the lock file cannot be made, with a log line).
    static std::unique_ptr<DataFolderLock> Acquire(const std::filesystem::path& folder, double waitSeconds = 0.0);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

} // namespace platform
