#include "modes/menu/menu_music.h"

#include "core/controller/controller.h"
#include "platform/audio.h"
#include "platform/time.h"

#include <algorithm>

namespace cricket::menu {

namespace {
// A browser makes no sound before the player's first touch: until the loop plays it is asked for again,
// once a second.
constexpr double kRetrySeconds = 1.0;
} // namespace

float MusicLevel() {
    return CONTROLLER::bgMusicVal != 0 ? std::clamp(CONTROLLER::menuBgVolume, 0.0f, 1.0f) : 0.0f;
}

void MenuMusic::Start() {
    Follow();
}

void MenuMusic::Update() {
    Follow();
}

void MenuMusic::Follow() {
    platform::AudioDevice& audio = platform::Audio();
    const float level = MusicLevel();
    const double now = platform::Time().unscaledTime();
    const bool waking = voice_ == 0 && level > 0.0f && audio.HasDevice() && now >= retryAt_;
    if (level == level_ && !waking) return;
    level_ = level;
    // A looping voice keeps the volume it started with: a new level starts the loop again.
    if (voice_) audio.Stop(voice_);
    voice_ = 0;
    if (level <= 0.0f) return;
    voice_ = audio.PlayClip(kMenuMusicClip, kMenuMusicVolume * level, true);
    retryAt_ = now + kRetrySeconds;
}

void MenuMusic::OnDestroy() {
    if (voice_) platform::Audio().Stop(voice_);
    voice_ = 0;
}

} // namespace cricket::menu
