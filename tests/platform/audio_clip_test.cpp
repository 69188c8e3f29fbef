/*
 * Builds small WAV files in memory and checks that the decoder accepts the good ones and refuses
 * damaged ones with a log line naming the clip and the reason. The writer helpers turn a WavSpec
 * into bytes, and each damaged case starts from the default valid file, then patches it or
 * rebuilds it from a changed spec. Later tests load clips by name, then follow the global audio
 * device through an engine's lifetime, with and without a device supplied.
 */
#include "platform/audio.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/engine.h"
#include "tests/common/log_capture.h"

#include <cstring>
#include <functional>

#include <gtest/gtest.h>

namespace {

using platform::DecodeWav;

// WAV numbers are little-endian, so the low byte goes first: 22050 is 0x5622 and is written as 22
// 56.
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters without the terminating zero, so the tag must have at least four.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

// The defaults describe a valid mono file, so a test changes just the field it is about. A
// negative blockAlignOverride means the block size is worked out from the channel count.
struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    int16_t blockAlignOverride = -1;
    std::vector<int16_t> samples{100, -200, 300, -400};
    // An odd-sized chunk before the data, which must be skipped with its pad byte.
    bool oddChunkFirst = false;
};

// With the defaults the fmt chunk header starts at byte 12, its body at 20, the data header at 36
// and the samples at 44, giving 52 bytes. The damaged cases rely on these offsets, so moving a
// field here means updating them too.
std::vector<uint8_t> MakeWav(const WavSpec& wav) {
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    Put32(out, 0); // writers get this wrong; the reader ignores it
    PutTag(out, "WAVE");
    if (wav.oddChunkFirst) {
        PutTag(out, "LIST");
        // The size counts the three letters but not the zero after them. A reader that forgot the
        // pad byte would look for the next tag one byte early and miss "fmt ".
        Put32(out, 3);
        out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, wav.format);
    Put16(out, wav.channels);
    Put32(out, wav.rate);
    // Two bytes per sample are assumed here and below whatever wav.bits says, so changing bits
    // alters that one header field and not the sample data.
    Put32(out, wav.rate * wav.channels * 2u);
    Put16(out, wav.blockAlignOverride >= 0 ? static_cast<uint16_t>(wav.blockAlignOverride)
                                           : static_cast<uint16_t>(wav.channels * 2));
    Put16(out, wav.bits);
    PutTag(out, "data");
    Put32(out, static_cast<uint32_t>(wav.samples.size() * 2));
    for (int16_t s : wav.samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

TEST(AudioClipTest, DecodesMonoAndStereoPcmAndSkipsOtherChunks) {
    WavSpec mono;
    mono.oddChunkFirst = true;
    auto clip = DecodeWav(MakeWav(mono), "mono");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->samples, mono.samples);

    WavSpec stereo;
    stereo.channels = 2;
    stereo.rate = 48000;
    clip = DecodeWav(MakeWav(stereo), "stereo");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels, 2);
    // Four samples over two channels make two frames, and the length in seconds follows from
    // frames, not samples.
    EXPECT_EQ(clip->FrameCount(), 2u);
    EXPECT_DOUBLE_EQ(clip->Seconds(), 2.0 / 48000.0);
}

// The apply function edits a valid file in place, and reason is a piece of text the log must
// contain. The name becomes part of the test name, so it must be unique and use only letters,
// digits or underscores.
struct Damage {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> apply;
    const char* reason;
};

class AudioClipDamageTest : public ::testing::TestWithParam<Damage> {};

TEST_P(AudioClipDamageTest, IsRefusedWithALogLine) {
    std::vector<uint8_t> bytes = MakeWav(WavSpec{});
    GetParam().apply(bytes);
    // Capture starts after the bytes are built, around the decode call under test.
    testing_common::LogCapture log;
    EXPECT_FALSE(DecodeWav(bytes, "damaged"));
    EXPECT_TRUE(log.Contains("damaged")) << "no log line names the clip";
    EXPECT_TRUE(log.Contains(GetParam().reason)) << log.lines.size();
}

WavSpec With(std::function<void(WavSpec&)> change) {
    WavSpec wav;
    change(wav);
    return wav;
}

// HugeChunkSize overwrites bytes 16 to 19, the fmt chunk's size, with 0x7FFFFFFF, far beyond the
// 52 bytes present. TruncatedData leaves 49 bytes while the data chunk still claims 8 bytes of
// samples. NoData cuts at 36, just after the complete fmt chunk, so nothing but the data chunk is
// absent.
INSTANTIATE_TEST_SUITE_P(
    Malformed, AudioClipDamageTest,
    ::testing::Values(
        Damage{"Empty", [](auto& b) { b.clear(); }, "shorter than a RIFF header"},
        Damage{"NotRiff", [](auto& b) { std::memcpy(b.data(), "RIFX", 4); }, "not a RIFF/WAVE"},
        Damage{"TruncatedData", [](auto& b) { b.resize(b.size() - 3); }, "past the end"},
        Damage{"HugeChunkSize", [](auto& b) { b[16] = 0xFF, b[17] = 0xFF, b[18] = 0xFF, b[19] = 0x7F; },
               "past the end"},
        Damage{"Compressed", [](auto& b) { b = MakeWav(With([](WavSpec& s) { s.format = 2; })); }, "not PCM"},
        Damage{"EightBit", [](auto& b) { b = MakeWav(With([](WavSpec& s) { s.bits = 8; })); }, "16-bit"},
        Damage{"ThreeChannels",
               [](auto& b) {
                   b = MakeWav(With([](WavSpec& s) {
                       s.channels = 3;
                       // Three samples fill one whole three-channel frame, leaving the channel
                       // count as the thing to refuse.
                       s.samples = {1, 2, 3};
                   }));
               },
               "mono nor stereo"},
        Damage{"AbsurdRate", [](auto& b) { b = MakeWav(With([](WavSpec& s) { s.rate = 1000000; })); },
               "sample rate"},
        Damage{"WrongBlockAlign",
               [](auto& b) { b = MakeWav(With([](WavSpec& s) { s.blockAlignOverride = 3; })); },
               "block size"},
        Damage{"NoSamples", [](auto& b) { b = MakeWav(With([](WavSpec& s) { s.samples.clear(); })); },
               "no samples"},
        Damage{"HalfAFrame",
               [](auto& b) {
                   b = MakeWav(With([](WavSpec& s) {
                       s.channels = 2;
                       // Three samples are 6 bytes, but a stereo frame takes 4, so the data stops
                       // halfway through the second frame.
                       s.samples = {1, 2, 3};
                   }));
               },
               "inside a sample frame"},
        Damage{"NoData", [](auto& b) { b.resize(36); }, "no data chunk"}),
    [](const ::testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

TEST(AudioClipTest, TheShippedClipsLoadAndUnsafeNamesAreRefused) {
    for (const char* name : {"UI/Click", "Ground/BatKnock", "Crowd/Cheer"}) {
        const auto clip = platform::LoadAudioClip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Seconds(), 0.02) << name;
        EXPECT_LT(clip->Seconds(), 5.0) << name;
    }
    // Created after the good clips have loaded, so the two lines counted below belong to the two
    // refusals: a name that climbs out of its folder and a well-formed name with no clip.
    testing_common::LogCapture log;
    EXPECT_FALSE(platform::LoadAudioClip("../../etc/passwd"));
    EXPECT_FALSE(platform::LoadAudioClip("UI/NoSuchClip"));
    EXPECT_EQ(log.lines.size(), 2u);
}

// Counts the engine's calls, standing in for a real device.
class CountingAudio : public platform::AudioDevice {
public:
    // The counter belongs to the test and must outlive the device. Keeping it outside lets the
    // test read it after the engine has taken ownership.
    explicit CountingAudio(int* updates) : updates_(updates) {}
    bool HasDevice() const override { return true; }
    int PlayClip(std::string_view, float, bool) override { return 1; }
    void Stop(int) override {}
    void SetMasterVolume(float) override {}
    void Update() override { ++*updates_; }

private:
    int* updates_;
};

TEST(AudioEngineTest, AnEngineWithoutADeviceRunsSilentAndHandsBackTheFallbackWhenItGoes) {
    {
        // The inner scope destroys the engine before the last two checks, which need the global
        // device to have been replaced by then.
        platform::Engine engine(std::make_unique<platform::HeadlessBackend>());
        EXPECT_EQ(&platform::Audio(), &engine.audio());
        EXPECT_FALSE(platform::Audio().HasDevice());
        EXPECT_EQ(platform::Audio().PlayClip("UI/Click"), 0);
        auto* silent = dynamic_cast<platform::SilentAudio*>(&engine.audio());
        ASSERT_NE(silent, nullptr);
        EXPECT_EQ(silent->playRequests(), 1);
        EXPECT_EQ(silent->lastClip(), "UI/Click");
        engine.RunFrames(3);
    }
    // No dangling device once the engine is gone.
    EXPECT_FALSE(platform::Audio().HasDevice());
    // Zero is again the result for a clip that did not start, the same answer the silent device
    // gave inside the scope.
    EXPECT_EQ(platform::Audio().PlayClip("UI/Click"), 0);
}

TEST(AudioEngineTest, TheEngineUpdatesAGivenDeviceOncePerFrame) {
    // Declared before the engine so that it is destroyed after it, since the device holds a
    // pointer to it.
    int updates = 0;
    platform::EngineOptions options;
    options.audio = std::make_unique<CountingAudio>(&updates);
    platform::Engine engine(std::make_unique<platform::HeadlessBackend>(), std::move(options));
    EXPECT_TRUE(platform::Audio().HasDevice());
    engine.RunFrames(5);
    EXPECT_EQ(updates, 5);
}

} // namespace
