#pragma once

#include "platform/audio.h"

#include <memory>
#include <set>
#include <string>

// Sound through the browser's WebAudio. Browsers let a page make sound only after the player touched it:
// the audio context is made at the first tap, click or key, and until then clips play silently (PlayClip
// returns 0). Clips are decoded from resources/Audio/<name>.wav once and kept as audio buffers in the page.
namespace platform {

class WebAudioDevice final : public AudioDevice {
public:
    WebAudioDevice();
    ~WebAudioDevice() override;

    // The browser has WebAudio (the context itself may still be waiting for the first tap).
    bool HasDevice() const override;
    int PlayClip(std::string_view clipName, float volume = 1.0f, bool loop = false) override;
    void Stop(int voice) override;
    void SetMasterVolume(float volume) override;

    // The first tap has happened and sound is playing.
    bool Running() const;

private:
    bool Upload(const std::string& clipName);

    std::set<std::string, std::less<>> uploaded_;
    std::set<std::string, std::less<>> missing_;
};

} // namespace platform
