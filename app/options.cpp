/*
 * Turns the command line into a CommonOptions, then passes its values on to the platform layer and
 * the stage request. Parsing applies nothing: a malformed option only sets error and the scan goes
 * on, a later error replacing an earlier one. Arguments not recognised here are kept in order in
 * rest.
 */
#include "app/options.h"

#include "app/stage_moment.h"
#include "platform/files.h"
#include "platform/resources.h"

namespace cricket {

CommonOptions ParseCommonOptions(const std::vector<std::string>& args) {
    CommonOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto takeValue = [&](std::optional<std::filesystem::path>& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                options.error = arg + " needs a folder";
                return;
            }
            // Stepping i consumes the folder, so the loop does not read it again as an argument.
            into = args[++i];
        };
        if (arg == "--data") {
            takeValue(options.dataFolder);
        } else if (arg.rfind("--data=", 0) == 0) {
            options.dataFolder = arg.substr(7);
        } else if (arg == "--stage" || arg.rfind("--stage=", 0) == 0) {
            std::string name;
            // The bare option is 7 characters long, so a longer one has its value from index 8:
            // "--stage=bowling" gives "bowling". With no name at all the text stays empty and ends
            // in the error below.
            if (arg.size() > 7) {
                name = arg.substr(8);
            } else if (i + 1 < args.size()) {
                name = args[++i];
            }
            if (ParseStageMoment(name)) {
                options.stage = name;
            } else {
                options.error = "--stage needs catch, review, bowling or batting";
            }
        } else if (arg == "--resources") {
            takeValue(options.resources);
        } else if (arg.rfind("--resources=", 0) == 0) {
            options.resources = arg.substr(12);
        } else {
            options.rest.push_back(arg);
        }
    }
    return options;
}

void ApplyCommonOptions(const CommonOptions& options) {
    if (options.dataFolder) platform::SetDataFolder(*options.dataFolder);
    if (options.resources) platform::SetResourceRoot(*options.resources);
    if (options.stage) {
        if (const auto moment = ParseStageMoment(*options.stage)) RequestStagedMoment(*moment);
    }
}

} // namespace cricket
