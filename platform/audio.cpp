/*
 * Finds, reads and decodes WAV clips, and keeps the process-wide pointer to the current sound
 * device. LoadAudioClip turns a clip name into a resource path, checks it, reads the file into
 * memory and passes the bytes to DecodeWav, which walks the chunks and builds samples only once
 * the format and the data have passed its checks. A refused clip comes back as nullopt with a log
 * warning. Audio() answers with the device given to SetCurrentAudio, or with a shared SilentAudio
 * when none is set.
 */
#include "platform/audio.h"

#include "platform/log.h"
#include "platform/resources.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {
namespace {

constexpr std::string_view kTag = "audio";
// Larger clips are refused rather than read: a minute of stereo at 48 kHz is about 11 MB.
constexpr size_t kMaxClipBytes = 32u * 1024u * 1024u;

// The one pointer that Audio, SetCurrentAudio and the AudioDevice destructor share, returned by
// reference so they can assign it. It does not own the device.
AudioDevice*& CurrentSlot() {
    static AudioDevice* current = nullptr;
    return current;
}

// Builds the value from little-endian bytes by shifts, so neither the host's byte order nor the
// alignment of p matters: 44 AC 00 00 gives 0xAC44, 44100. The caller must have checked that four
// bytes are there.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

// A device destroyed while current empties the slot, so Audio() falls back to silence instead of
// returning a dangling reference. One that has already been replaced leaves its successor in
// place.
AudioDevice::~AudioDevice() {
    if (CurrentSlot() == this) CurrentSlot() = nullptr;
}

int SilentAudio::PlayClip(std::string_view clipName, float volume, bool /*loop*/) {
    ++playRequests_;
    lastClip_ = std::string(clipName);
    lastVolume_ = volume;
    return 0;
}

void SilentAudio::SetMasterVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

AudioDevice& Audio() {
    if (AudioDevice* current = CurrentSlot()) return *current;
    static SilentAudio fallback;
    return fallback;
}

void SetCurrentAudio(AudioDevice* device) {
    CurrentSlot() = device;
}

std::optional<AudioClip> DecodeWav(std::span<const uint8_t> bytes, std::string_view nameForLog) {
    auto reject = [&](std::string_view why) -> std::optional<AudioClip> {
        LogWarning(kTag, "clip '", nameForLog, "' is not usable: ", why);
        return std::nullopt;
    };
    if (bytes.size() < 12) return reject("shorter than a RIFF header");
    if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return reject("not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    std::span<const uint8_t> data;
    bool haveData = false;

    // Chunks follow the 12-byte header, each an id, a size and the body padded to an even length. The
    // declared RIFF size is ignored (writers often get it wrong); every chunk must fit in the bytes we have.
    size_t offset = 12;
    while (offset + 8 <= bytes.size()) {
        const uint8_t* header = bytes.data() + offset;
        const uint64_t size = ReadU32(header + 4);
        const size_t body = offset + 8;
        // The loop condition keeps body within bytes.size(), so this subtraction cannot wrap.
        if (size > bytes.size() - body) return reject("a chunk runs past the end of the file");
        if (std::memcmp(header, "fmt ", 4) == 0) {
            if (size < 16) return reject("format chunk too short");
            const uint8_t* f = bytes.data() + body;
            uint16_t format = ReadU16(f);
            channels = ReadU16(f + 2);
            sampleRate = ReadU32(f + 4);
            blockAlign = ReadU16(f + 12);
            const uint16_t bits = ReadU16(f + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in its sub-format GUID.
            if (format == 0xFFFE && size >= 40) format = ReadU16(f + 24);
            if (format != 1) return reject("not PCM");
            if (bits != 16) return reject("not 16-bit samples");
            if (channels < 1 || channels > 2) return reject("neither mono nor stereo");
            if (sampleRate < 8000 || sampleRate > 192000) return reject("sample rate out of range");
            // Once this holds blockAlign is 2 or 4, so the remainder taken after the loop never
            // divides by zero.
            if (blockAlign != channels * 2u) return reject("block size does not match the channels");
            haveFormat = true;
        } else if (std::memcmp(header, "data", 4) == 0) {
            // Only a view into the caller's bytes. The data chunk may come before the format
            // chunk, because the two are checked against each other after the loop.
            data = bytes.subspan(body, static_cast<size_t>(size));
            haveData = true;
        }
        // An odd body is followed by one pad byte: a 5-byte body at 20 puts the next header at 26.
        // If the pad is missing at the very end, the loop just stops.
        offset = body + static_cast<size_t>(size) + static_cast<size_t>(size & 1u);
    }
    if (!haveFormat) return reject("no format chunk");
    if (!haveData) return reject("no data chunk");
    if (data.size() % blockAlign != 0) return reject("data ends inside a sample frame");
    if (data.empty()) return reject("no samples");

    AudioClip clip;
    clip.sampleRate = static_cast<int>(sampleRate);
    clip.channels = channels;
    // Counts samples, not frames: 8 bytes of stereo give 4 samples, which are 2 frames.
    clip.samples.resize(data.size() / 2);
    for (size_t i = 0; i < clip.samples.size(); ++i)
        clip.samples[i] = static_cast<int16_t>(ReadU16(data.data() + 2 * i));
    return clip;
}

std::optional<AudioClip> LoadAudioClip(std::string_view clipName) {
    const std::string name = "Audio/" + std::string(clipName) + ".wav";
    if (!IsSafeResourceName(name)) {
        LogWarning(kTag, "refused clip name '", clipName, "'");
        return std::nullopt;
    }
    const auto path = ResourceRoot() / name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogWarning(kTag, "no clip '", clipName, "' at ", path.string());
        return std::nullopt;
    }
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, so the sign is tested before the cast to unsigned, and the limit
    // before memory is allocated.
    const auto length = static_cast<std::streamoff>(in.tellg());
    if (length < 0 || static_cast<uint64_t>(length) > kMaxClipBytes) {
        LogWarning(kTag, "clip '", clipName, "' is too large or unreadable");
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        LogWarning(kTag, "clip '", clipName, "' could not be read");
        return std::nullopt;
    }
    return DecodeWav(bytes, clipName);
}

} // namespace platform
