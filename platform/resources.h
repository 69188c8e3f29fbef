#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// Text resources shipped with the game, found by name ("XML/GameMode/NplIndia", "Texts/English").
namespace platform {

// The folder that holds the resources. Looked up once: the CRICKET_RESOURCES environment variable, then a
// "resources" folder beside the executable or one level up, then the source tree the game was built from.
std::filesystem::path ResourceRoot();
void SetResourceRoot(const std::filesystem::path& root);
void SetExecutablePath(const std::filesystem::path& argv0);

// Loads a text resource by name. The name may omit its extension (".xml", ".txt", ".json", ".csv" are
// tried). Names with "..", a leading "/" or a backslash are refused, so they cannot leave the folder.
std::optional<std::string> LoadTextResource(std::string_view name);
bool IsSafeResourceName(std::string_view name);

} // namespace platform
