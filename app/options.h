#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace cricket {

// Options every executable of the game takes.
struct CommonOptions {
    std::optional<std::filesystem::path> dataFolder; // --data DIR
    std::optional<std::filesystem::path> resources;  // --resources DIR
    std::optional<std::string> stage;                // --stage NAME: a staged moment (app/stage_moment.h)
    std::vector<std::string> rest;                   // what the executable reads itself
    std::string error;                               // set when an option is malformed
};

CommonOptions ParseCommonOptions(const std::vector<std::string>& args);
// Applies the data and resource folders to the engine layer.
void ApplyCommonOptions(const CommonOptions& options);

} // namespace cricket
