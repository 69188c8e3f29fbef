#pragma once

#include <filesystem>
#include <functional>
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

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

enum class Durability { Flush, Sync };

// Writes `bytes` to a temporary file beside `path` and renames it over `path`. With Durability::Sync the
// file and its folder are synced to disk first (used at pause and quit). Returns false, with a log line, on
// any failure; the old file is then untouched.
bool AtomicWriteFile(const std::filesystem::path& path, std::string_view bytes,
                     Durability durability = Durability::Flush);

// Test hook: called after the temporary file is written and before the rename. Returning false simulates a
// crash at that point (the rename never happens).
using WriteInterruptHook = std::function<bool(const std::filesystem::path& target)>;
void SetWriteInterruptHookForTests(WriteInterruptHook hook);

} // namespace platform
