/*
 * Finds the resource folder and reads text files from it by name. The folder is looked up on first
 * use and then kept in one process-wide state, which the setters overwrite without locking. Names
 * are checked before they are joined to the root.
 */
#include "platform/resources.h"

#include "platform/files.h"
#include "platform/log.h"

#include <cstdlib>

#ifndef CRICKET_SOURCE_RESOURCES
#define CRICKET_SOURCE_RESOURCES "resources"
#endif

namespace platform {
namespace {

constexpr std::string_view kTag = "resources";

struct ResourceState {
    std::filesystem::path root;
    std::filesystem::path executable;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

std::filesystem::path FindRoot() {
    // The environment setting wins and is taken as it is, even if no such folder exists.
    if (const char* env = std::getenv("CRICKET_RESOURCES"); env && *env) return env;
    std::error_code ec;
    const auto& exe = State().executable;
    if (!exe.empty()) {
        const auto folder = std::filesystem::absolute(exe, ec).parent_path();
        // For /opt/game/bin/cricket this tries /opt/game/bin/resources, then /opt/game/resources.
        for (const auto& candidate : {folder / "resources", folder.parent_path() / "resources"}) {
            if (std::filesystem::is_directory(candidate, ec)) return candidate;
        }
    }
    return CRICKET_SOURCE_RESOURCES;
}

} // namespace

std::filesystem::path ResourceRoot() {
    auto& state = State();
    if (state.root.empty()) state.root = FindRoot();
    return state.root;
}

void SetResourceRoot(const std::filesystem::path& root) {
    State().root = root;
}

void SetExecutablePath(const std::filesystem::path& argv0) {
    State().executable = argv0;
    // Forces a new lookup with the new path. It also drops a root given to SetResourceRoot, so
    // call that one afterwards.
    State().root.clear();
}

bool IsSafeResourceName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    if (name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The <= lets a trailing slash be seen: "a/" leaves an empty last part at start == size, which
    // is refused.
    while (start <= name.size()) {
        const size_t end = name.find('/', start);
        const auto part =
            name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

std::optional<std::string> LoadTextResource(std::string_view name) {
    if (!IsSafeResourceName(name)) {
        LogWarning(kTag, "refused resource name '", name, "'");
        return std::nullopt;
    }
    const auto base = ResourceRoot() / std::string(name);
    for (const char* extension : {"", ".xml", ".txt", ".json", ".csv"}) {
        auto path = base;
        // Appends rather than replaces, so "teams.v2" becomes "teams.v2.xml". The bare name is
        // tried first, and a file that cannot be read falls through to the next extension.
        path += extension;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        if (auto text = ReadWholeFile(path)) return text;
    }
    LogWarning(kTag, "no text resource named '", name, "' under ", ResourceRoot().string());
    return std::nullopt;
}

} // namespace platform
