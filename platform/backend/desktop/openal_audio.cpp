/*
 * Plays named clips through OpenAL on a fixed set of sources. PlayClip loads a clip into a cached
 * buffer, takes a free source and returns a voice id, or 0 when nothing plays; Stop finds the
 * source again by that id. A finished sound gives its source back when Update next runs, which
 * PlayClip does itself. MakeDesktopAudio chooses between this and SilentAudio, so its caller gets
 * a device even where OpenAL cannot start.
 */
#include "platform/backend/desktop/openal_audio.h"

#include "platform/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>

namespace platform {
namespace {
constexpr std::string_view kTag = "audio";
constexpr size_t kVoices = 24;

// True when this Linux machine plainly has nothing to play sound on: no sound card and no sound server
// (PulseAudio or PipeWire). Asking OpenAL anyway would end the same way, after the ALSA library has printed
// a screenful of errors, as it does on every server and virtual display.
bool NoSoundHardware() {
#ifdef __linux__
    std::error_code ec;
    // A configured sound server may be on another machine, so no local card is needed.
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return false;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path folder(runtime);
        if (std::filesystem::exists(folder / "pulse" / "native", ec) ||
            std::filesystem::exists(folder / "pipewire-0", ec))
            return false;
    }
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return true;
    std::string line;
    while (std::getline(cards, line))
        if (line.find('[') != std::string::npos) return false; // " 0 [PCH ]: HDA-Intel - ..."
    return true;
#else
    return false;
#endif
}
} // namespace

struct OpenAlAudio::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::array<ALuint, kVoices> sources{};
    // The voice id each source plays (0 when free) and its clip's gain before the master volume.
    std::array<int, kVoices> voiceIds{};
    std::array<float, kVoices> gains{};
    // Buffer per clip; 0 remembers a clip that failed to load, so it is not retried every time.
    std::unordered_map<std::string, ALuint> buffers;
    float master = 1.0f;
    int nextVoice = 1;

    ~Impl() {
        if (context) {
            for (ALuint source : sources)
                if (source) alSourceStop(source);
            // Sources go before buffers, as OpenAL refuses to delete a buffer still attached to a
            // source. The context is released before it is destroyed, and the device closes last.
            alDeleteSources(static_cast<ALsizei>(kVoices), sources.data());
            for (auto& [name, buffer] : buffers)
                if (buffer) alDeleteBuffers(1, &buffer);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }

    ALuint Buffer(std::string_view clipName) {
        const std::string key(clipName);
        if (auto it = buffers.find(key); it != buffers.end()) return it->second;
        ALuint buffer = 0;
        if (auto clip = LoadAudioClip(clipName)) {
            // Clears any older error, so that the check below speaks for this clip alone.
            // alBufferData copies the samples, so the clip may go at the end of this block.
            alGetError();
            alGenBuffers(1, &buffer);
            alBufferData(buffer, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16,
                         clip->samples.data(), static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)),
                         clip->sampleRate);
            if (alGetError() != AL_NO_ERROR) {
                LogWarning(kTag, "clip '", clipName, "' was refused by the device");
                alDeleteBuffers(1, &buffer);
                buffer = 0;
            }
        }
        buffers.emplace(key, buffer);
        return buffer;
    }

    // Returns -1 for a voice that holds no source. Voice 0 has to be refused, since it would match
    // the free slots.
    int SlotOf(int voice) const {
        for (size_t i = 0; i < kVoices; ++i)
            if (voice != 0 && voiceIds[i] == voice) return static_cast<int>(i);
        return -1;
    }

    bool Playing(size_t slot) const {
        // Starts as stopped, so a failed query frees the slot and does not hold it for good. A
        // paused sound still owns its source.
        ALint state = AL_STOPPED;
        alGetSourcei(sources[slot], AL_SOURCE_STATE, &state);
        return state == AL_PLAYING || state == AL_PAUSED;
    }
};

OpenAlAudio::OpenAlAudio(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
OpenAlAudio::~OpenAlAudio() = default;

// Gives null on failure; Impl's destructor then closes what was opened so far.
std::unique_ptr<OpenAlAudio> OpenAlAudio::Open(const std::string& deviceName) {
    auto impl = std::make_unique<Impl>();
    impl->device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
    if (!impl->device) {
        LogInfo(kTag, "no sound device", deviceName.empty() ? "" : " named ", deviceName, "; playing silent");
        return nullptr;
    }
    impl->context = alcCreateContext(impl->device, nullptr);
    if (!impl->context || !alcMakeContextCurrent(impl->context)) {
        LogWarning(kTag, "the sound device opened but gave no context; playing silent");
        return nullptr;
    }
    alGetError();
    alGenSources(static_cast<ALsizei>(kVoices), impl->sources.data());
    if (alGetError() != AL_NO_ERROR) {
        LogWarning(kTag, "the sound device has no voices; playing silent");
        impl->sources.fill(0);
        return nullptr;
    }
    const ALCchar* name = alcGetString(impl->device, ALC_DEVICE_SPECIFIER);
    LogInfo(kTag, "sound on ", name ? name : "the default device");
    return std::unique_ptr<OpenAlAudio>(new OpenAlAudio(std::move(impl)));
}

int OpenAlAudio::PlayClip(std::string_view clipName, float volume, bool loop) {
    Impl& s = *impl_;
    const ALuint buffer = s.Buffer(clipName);
    if (!buffer) return 0;
    // Gives back the sources of finished sounds before looking for a free one. If all 24 are still
    // busy, the new sound is dropped and no playing one is cut off.
    Update();
    size_t slot = kVoices;
    for (size_t i = 0; i < kVoices; ++i)
        if (s.voiceIds[i] == 0) {
            slot = i;
            break;
        }
    if (slot == kVoices) return 0;
    const ALuint source = s.sources[slot];
    s.gains[slot] = std::clamp(volume, 0.0f, 1.0f);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_GAIN, s.gains[slot] * s.master);
    alSourcePlay(source);
    const int voice = s.nextVoice++;
    if (s.nextVoice <= 0) s.nextVoice = 1;
    s.voiceIds[slot] = voice;
    return voice;
}

void OpenAlAudio::Stop(int voice) {
    const int slot = impl_->SlotOf(voice);
    if (slot < 0) return;
    alSourceStop(impl_->sources[static_cast<size_t>(slot)]);
    impl_->voiceIds[static_cast<size_t>(slot)] = 0;
}

void OpenAlAudio::SetMasterVolume(float volume) {
    Impl& s = *impl_;
    s.master = std::clamp(volume, 0.0f, 1.0f);
    for (size_t i = 0; i < kVoices; ++i)
        if (s.voiceIds[i] != 0) alSourcef(s.sources[i], AL_GAIN, s.gains[i] * s.master);
}

void OpenAlAudio::Update() {
    Impl& s = *impl_;
    for (size_t i = 0; i < kVoices; ++i)
        if (s.voiceIds[i] != 0 && !s.Playing(i)) s.voiceIds[i] = 0;
}

// Counts the slots as last updated, so a sound that has just ended is included until the next
// Update.
int OpenAlAudio::ActiveVoices() const {
    return static_cast<int>(
        std::count_if(impl_->voiceIds.begin(), impl_->voiceIds.end(), [](int v) { return v; }));
}

std::unique_ptr<AudioDevice> MakeDesktopAudio(const std::string& deviceName) {
    std::string name = deviceName;
    if (name.empty())
        if (const char* env = std::getenv("CRICKET_AUDIO_DEVICE")) name = env;
    // Tested after the variable is read, so either the argument or the environment can switch
    // sound off. A non-empty argument wins over the variable.
    if (name == "none") {
        LogInfo(kTag, "sound switched off; playing silent");
        return std::make_unique<SilentAudio>();
    }
    // A device asked for by name is tried even when the machine seems to have no sound.
    if (name.empty() && NoSoundHardware()) {
        LogInfo(kTag, "no sound card or sound server; playing silent");
        return std::make_unique<SilentAudio>();
    }
    if (auto device = OpenAlAudio::Open(name)) return device;
    return std::make_unique<SilentAudio>();
}

} // namespace platform
