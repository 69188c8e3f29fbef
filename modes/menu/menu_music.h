#pragma once

#include "platform/component.h"

#include <string_view>

// The menu's music: a quiet loop under every page of the menu scene, as loud as the player's music setting
// says, and heard at once when it changes (switched off, the loop stops; a new volume starts it again).
namespace cricket::menu {

inline constexpr std::string_view kMenuMusicClip = "Music/Menu";
// The loop at full music volume: under the clicks, never over them.
inline constexpr float kMenuMusicVolume = 0.5f;

// How loud the music is from the player's settings: the music switch and its volume (0 when off).
float MusicLevel();

class MenuMusic : public platform::Component {
public:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Follow();

    int voice_ = 0;
    float level_ = -1.0f;
    double retryAt_ = 0.0;
};

} // namespace cricket::menu
