/*
 * Plays clips through WebAudio, with the browser objects kept in Module.cricketAudio and the C++
 * class holding just the names it has uploaded or given up on. The audio context is made at the
 * first user gesture, and until it runs PlayClip() returns 0. After that PlayClip() uploads a clip
 * on first use and starts a voice, whose id is what Stop() takes. A voice is one source with its
 * own gain, feeding a shared master gain.
 */
#include "platform/backend/web/web_audio.h"

#include "platform/log.h"

#include <algorithm>
#include <emscripten.h>

namespace platform {
namespace {

constexpr std::string_view kTag = "audio";
// Voices that may sound at once. When all are taken a new clip is not started, and no playing
// voice is cut off for it.
constexpr int kMaxVoices = 32;

// clang-format off
EM_JS(int, cricket_audio_start, (), {
    var AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return 0;
    if (Module["cricketAudio"]) return 1;
    var a = Module["cricketAudio"] = { ctx: null, master: null, volume: 1, buffers: {}, voices: {}, next: 1 };
    // Made at the first gesture: before it the browser would keep it suspended and warn about it.
    var wake = function() {
        // Later gestures skip this and just resume a suspended context. The master gain starts
        // from a.volume, so a volume set before the first gesture is not lost.
        if (!a.ctx) {
            a.ctx = new AudioContextType();
            a.master = a.ctx.createGain();
            a.master.gain.value = a.volume;
            a.master.connect(a.ctx.destination);
        }
        // A refused resume is ignored; the listeners stay in place, so the next gesture tries
        // again.
        if (a.ctx.state !== "running") a.ctx.resume().catch(function() {});
    };
    ["pointerdown", "touchend", "keydown", "mousedown"].forEach(function(type) {
        // Capturing on the window sees the event before handlers on page elements can stop it.
        window.addEventListener(type, wake, { capture: true, passive: true });
    });
    return 1;
});

EM_JS(int, cricket_audio_running, (), {
    var a = Module["cricketAudio"];
    return a && a.ctx && a.ctx.state === "running" ? 1 : 0;
});

EM_JS(int, cricket_audio_has_buffer, (const char* name), {
    var a = Module["cricketAudio"];
    return a && a.buffers[UTF8ToString(name)] ? 1 : 0;
});

// Copies 16-bit interleaved samples into a browser buffer. It needs the context, so it returns 0
// before the first gesture.
EM_JS(int, cricket_audio_upload, (const char* name, const short* samples, int frames, int channels, int rate), {
    var a = Module["cricketAudio"];
    if (!a || !a.ctx) return 0;
    var buffer;
    try {
        // Throws for a sample rate, channel count or length the browser does not support.
        buffer = a.ctx.createBuffer(channels, frames, rate);
    } catch (e) {
        return 0;
    }
    for (var c = 0; c < channels; c++) {
        var data = buffer.getChannelData(c);
        // `samples` is a byte address and HEAP16 counts in two-byte steps, hence the shift. In
        // stereo, frame 3 of channel 1 is sample 3 * 2 + 1 = 7. Dividing by 32768 maps -32768 to
        // -1 and 16384 to 0.5.
        for (var i = 0; i < frames; i++) data[i] = HEAP16[(samples >> 1) + i * channels + c] / 32768;
    }
    a.buffers[UTF8ToString(name)] = buffer;
    return 1;
});

// Returns the voice id, or 0 when nothing was started. Ids begin at 1 and are not reused, so a
// stale id cannot stop a newer voice.
EM_JS(int, cricket_audio_play, (const char* name, float volume, int loop, int maxVoices), {
    var a = Module["cricketAudio"];
    var buffer = a && a.ctx && a.buffers[UTF8ToString(name)];
    if (!buffer || a.ctx.state !== "running" || Object.keys(a.voices).length >= maxVoices) return 0;
    var id = a.next++;
    var source = a.ctx.createBufferSource();
    var gain = a.ctx.createGain();
    gain.gain.value = volume;
    source.buffer = buffer;
    source.loop = !!loop;
    source.connect(gain);
    gain.connect(a.master);
    source.onended = function() {
        // Runs when a clip ends or is stopped. It releases the voice's slot and detaches its gain
        // from the master.
        gain.disconnect();
        delete a.voices[id];
    };
    a.voices[id] = source;
    source.start();
    return id;
});

EM_JS(void, cricket_audio_stop, (int voice), {
    var a = Module["cricketAudio"];
    var source = a && a.voices[voice];
    if (source) {
        try { source.stop(); } catch (e) {}
        // Frees the slot at once instead of waiting for onended, which may remove the same id
        // again without harm.
        delete a.voices[voice];
    }
});

EM_JS(void, cricket_audio_volume, (float volume), {
    var a = Module["cricketAudio"];
    if (!a) return;
    a.volume = volume;
    if (a.master) a.master.gain.value = volume;
});

EM_JS(void, cricket_audio_stop_all, (), {
    var a = Module["cricketAudio"];
    if (!a) return;
    Object.keys(a.voices).forEach(function(id) {
        try { a.voices[id].stop(); } catch (e) {}
    });
    a.voices = {};
});
// clang-format on

} // namespace

WebAudioDevice::WebAudioDevice() {
    if (!cricket_audio_start()) LogWarning(kTag, "this browser has no WebAudio; the game runs silent");
}

WebAudioDevice::~WebAudioDevice() {
    cricket_audio_stop_all();
}

// True from construction on if the browser has WebAudio, even while no context exists yet;
// Running() tells whether sound can be heard.
bool WebAudioDevice::HasDevice() const {
    return EM_ASM_INT({ return Module["cricketAudio"] ? 1 : 0; }) != 0;
}

bool WebAudioDevice::Running() const {
    return cricket_audio_running() != 0;
}

// Makes sure the browser holds the clip. Call it only while Running(): without a context the
// upload fails and the name lands in missing_, after which later calls give up at once.
bool WebAudioDevice::Upload(const std::string& clipName) {
    if (uploaded_.count(clipName) && cricket_audio_has_buffer(clipName.c_str())) return true;
    if (missing_.count(clipName)) return false;
    const auto clip = LoadAudioClip(clipName);
    if (!clip) {
        // Remembered so that a clip that cannot be loaded is not looked for again at each play.
        missing_.insert(clipName);
        return false;
    }
    if (!cricket_audio_upload(clipName.c_str(), clip->samples.data(), static_cast<int>(clip->FrameCount()),
                              clip->channels, clip->sampleRate)) {
        LogWarning(kTag, "the browser could not take the clip '", clipName, "'");
        missing_.insert(clipName);
        return false;
    }
    uploaded_.insert(clipName);
    return true;
}

int WebAudioDevice::PlayClip(std::string_view clipName, float volume, bool loop) {
    // Until the first tap there is no sound to make; the clip is not even decoded.
    if (!Running()) return 0;
    // An owned copy, because a string_view need not end in the zero that c_str() guarantees.
    const std::string name(clipName);
    if (!Upload(name)) return 0;
    return cricket_audio_play(name.c_str(), std::clamp(volume, 0.0f, 1.0f), loop ? 1 : 0, kMaxVoices);
}

void WebAudioDevice::Stop(int voice) {
    // 0 is what PlayClip() returns when nothing started, so it is ignored here.
    if (voice > 0) cricket_audio_stop(voice);
}

void WebAudioDevice::SetMasterVolume(float volume) {
    cricket_audio_volume(std::clamp(volume, 0.0f, 1.0f));
}

} // namespace platform
