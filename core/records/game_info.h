#pragma once

// Names and numbers that identify this game to the player, the file system and the game server.
namespace cricket {

struct GameInfo {
    static constexpr const char* title = "Willow Cricket";
    static constexpr const char* dataFolderName = "willow-cricket";
    static constexpr const char* version = "0.1.0";
    // The build number the game server expects in every request.
    static constexpr int serverBuildNumber = 18;
};

} // namespace cricket
