#pragma once

#include "platform/audio.h"

#include <memory>
#include <string>

// Sound through OpenAL (OpenAL Soft on Linux). Each clip is decoded once into a buffer; a fixed pool of
// sources plays them, so a burst of sounds can never exhaust the device.
namespace platform {

class OpenAlAudio : public AudioDevice {
public:
    ~OpenAlAudio() override;

    // Opens the named output device (empty: the system default). Returns nullptr, with a log line, when
    // there is none to open (a server, a virtual display without sound).
    static std::unique_ptr<OpenAlAudio> Open(const std::string& deviceName = {});

    bool HasDevice() const override { return true; }
    int PlayClip(std::string_view clipName, float volume = 1.0f, bool loop = false) override;
    void Stop(int voice) override;
    void SetMasterVolume(float volume) override;
    void Update() override;

    // Voices playing now.
    int ActiveVoices() const;

private:
    struct Impl;
    explicit OpenAlAudio(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The desktop's sound: OpenAL when a device opens, otherwise SilentAudio (the game runs the same, silent).
// $CRICKET_AUDIO_DEVICE picks a device by name; "none" forces silence. With no name, a Linux machine with
// no sound card and no sound server goes silent at once.
std::unique_ptr<AudioDevice> MakeDesktopAudio(const std::string& deviceName = {});

} // namespace platform
