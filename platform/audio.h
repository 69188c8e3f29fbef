#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Sound: clips played by name ("UI/Click" is resources/Audio/UI/Click.wav). A backend gives the engine a
// device (OpenAL on desktop, the browser's audio on the web); with no sound hardware (a server, a virtual
// display) the game gets SilentAudio and runs the same, only quietly.
namespace platform {

class AudioDevice {
public:
    virtual ~AudioDevice();

    // A real output device is open (false for SilentAudio).
    virtual bool HasDevice() const = 0;
    // Starts the clip at `volume` (0..1, times the master volume). Returns a voice id for Stop, or 0 when
    // nothing plays (silent device, unknown or damaged clip, every voice busy).
    virtual int PlayClip(std::string_view clipName, float volume = 1.0f, bool loop = false) = 0;
    // Stops a voice that PlayClip returned; unknown or finished voices are ignored.
    virtual void Stop(int voice) = 0;
    // 0..1; values outside are clamped.
    virtual void SetMasterVolume(float volume) = 0;
    // Called by the engine once per frame (reclaims voices that finished).
    virtual void Update() {}
};

// Plays nothing, but counts what it was asked, so tests can see the game asked for a sound.
class SilentAudio : public AudioDevice {
public:
    bool HasDevice() const override { return false; }
    int PlayClip(std::string_view clipName, float volume = 1.0f, bool loop = false) override;
    void Stop(int /*voice*/) override { ++stopRequests_; }
    void SetMasterVolume(float volume) override;

    int playRequests() const { return playRequests_; }
    int stopRequests() const { return stopRequests_; }
    const std::string& lastClip() const { return lastClip_; }
    float lastVolume() const { return lastVolume_; }
    float masterVolume() const { return masterVolume_; }

private:
    int playRequests_ = 0;
    int stopRequests_ = 0;
    std::string lastClip_;
    float lastVolume_ = 0.0f;
    float masterVolume_ = 1.0f;
};

// The running engine's device; outside an engine a process-wide SilentAudio stands in.
AudioDevice& Audio();
void SetCurrentAudio(AudioDevice* device);

// Decoded PCM: 16-bit signed samples, interleaved when there are two channels.
struct AudioClip {
    int sampleRate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    size_t FrameCount() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double Seconds() const { return sampleRate > 0 ? static_cast<double>(FrameCount()) / sampleRate : 0.0; }
};

// Reads a RIFF/WAVE file holding 16-bit PCM, mono or stereo, 8 to 192 kHz. Anything else (truncated, wrong
// tags, compressed, chunk sizes beyond the file) gives nullopt and a log line naming `nameForLog`.
std::optional<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string_view nameForLog);
// Loads resources/Audio/<clipName>.wav; nullopt (with a log line) when it is missing, unsafe or damaged.
std::optional<AudioClip> LoadAudioClip(std::string_view clipName);

} // namespace platform
