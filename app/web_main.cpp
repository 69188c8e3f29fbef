// The game in a browser page (the web build's `cricket`): the engine runs one frame per animation frame of
// the page. The page (web/index.html) has already loaded the fonts and unsealed the stores when main runs.
#include "app/frame_stats.h"
#include "app/game_app.h"
#include "app/quick_match.h"
#include "ground/ground_controller.h"
#include "localisation/localization_data.h"
#include "localisation/text_ids.h"
#include "platform/backend/gl/gl_renderer.h"
#include "platform/backend/web/web_backend.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/resources.h"
#include "platform/time.h"
#include "platform/ui.h"

#include <emscripten.h>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<platform::Engine> g_engine;
platform::WebBackend* g_backend = nullptr;

// clang-format off
EM_JS(void, cricket_console, (int level, const char* line), {
    var text = UTF8ToString(line);
    if (level >= 3) console.error(text);
    else if (level === 2) console.warn(text);
    else if (level === 1) console.info(text);
    else console.debug(text);
});

// 1 when the page's address asks for the option ("?quickmatch=1", "?stats=1").
EM_JS(int, cricket_url_option, (const char* name), {
    try {
        return new URLSearchParams(window.location.search).get(UTF8ToString(name)) === "1" ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, cricket_fatal, (const char* message), {
    if (typeof Module["showError"] === "function") Module["showError"](UTF8ToString(message));
});

// 1 when another tab of the game holds the stores (web/stores.js decides before main runs).
EM_JS(int, cricket_tab_read_only, (), {
    return Module["cricketStores"] && Module["cricketStores"].readOnly ? 1 : 0;
});

EM_JS(void, cricket_show_notice, (const char* text), {
    if (typeof Module["showNotice"] === "function") Module["showNotice"](UTF8ToString(text));
});

// Each report's averages for the page's scripts; the page's own counter keeps the frame rate beside them.
EM_JS(void, cricket_report_frame_stats, (double sceneDrawCalls, double triangles, double shadowMs,
                                         double logicMs, double drawMs, int drawn), {
    var stats = window.cricketFrameStats = window.cricketFrameStats || { fps: 0 };
    stats.sceneDrawCalls = drawn ? sceneDrawCalls : null;
    stats.triangles = drawn ? triangles : null;
    stats.shadowMs = drawn ? shadowMs : null;
    stats.logicMs = logicMs;
    stats.drawMs = drawMs;
    stats.reports = (stats.reports || 0) + 1;
});
// clang-format on

// Log lines go to the browser's console at their own level, so a page test can tell an error from news.
void ConsoleSink(platform::LogLevel level, std::string_view tag, std::string_view message) {
    const std::string line = std::string("[") + std::string(tag) + "] " + std::string(message);
    int code = 1;
    switch (level) {
    case platform::LogLevel::Debug:
        code = 0;
        break;
    case platform::LogLevel::Info:
        code = 1;
        break;
    case platform::LogLevel::Warning:
        code = 2;
        break;
    case platform::LogLevel::Error:
        code = 3;
        break;
    }
    cricket_console(code, line.c_str());
}

bool g_stats = false;
cricket::FrameSplitMeter g_meter;
bool g_readOnlyTab = false;

// A second tab cannot save: the page's notice says so in the player's language, and again in the new one
// when he changes it.
void ShowSecondTabNotice() {
    static int shownLanguage = -1;
    const cricket::LocalizationData* texts = cricket::LocalizationData::instance();
    if (!g_readOnlyTab || !texts || texts->languageIndex() == shownLanguage) return;
    shownLanguage = texts->languageIndex();
    const std::string& text = texts->getText(cricket::textid::SecondTabNotice);
    cricket_show_notice(!text.empty()
                            ? text.c_str()
                            : "The game is already open in another tab. This tab will not save your "
                              "progress: close it, or close the other tab and reload this one.");
}

void Tick() {
    if (!g_engine || g_engine->QuitRequested()) {
        emscripten_cancel_main_loop();
        return;
    }
    const double start = emscripten_get_now();
    static double previousStart = -1.0;
    const double interval = previousStart < 0.0 ? -1.0 : start - previousStart;
    previousStart = start;
    const int64_t drawnBefore = g_backend ? g_backend->framesDrawn() : 0;
    g_engine->Frame();
    ShowSecondTabNotice();
    if (!g_stats) return;
    // Drawing is the renderer's part of the frame; the browser composites the canvas after the tick.
    const bool drawn = g_backend && g_backend->framesDrawn() > drawnBefore;
    g_meter.Add(emscripten_get_now() - start, drawn ? platform::GlRenderer::LastDrawMilliseconds() : 0.0,
                interval);
    if (const platform::GlRenderer* renderer = drawn ? g_backend->renderer() : nullptr) {
        const platform::RendererStats& figures = renderer->Stats();
        g_meter.AddDrawn({figures.sceneDrawCalls, figures.triangles, figures.shadowMilliseconds});
    }
    if (g_meter.Ready()) {
        const cricket::FrameSplit split = g_meter.Take();
        cricket_report_frame_stats(split.sceneDrawCalls, split.triangles, split.shadowMs, split.logicMs,
                                   split.drawMs, split.drawnFrames > 0 ? 1 : 0);
        const std::string line = cricket::FormatFrameSplit(split);
        platform::LogInfo("stats", line);
        cricket::ShowFrameSplit(g_engine->ui(), line);
    }
}

// Two small stores that only the page's checks open (window.cricketDebug in web/index.html): they show that
// a value survives a reload, sealed where it should be, without touching the player's profile.
platform::PrefStore* CheckStore(int sealed) {
    static std::unique_ptr<platform::PrefStore> stores[2];
    if (!g_engine) return nullptr;
    auto& store = stores[sealed ? 1 : 0];
    if (!store) {
        platform::PrefStoreOptions options;
        options.fileName = sealed ? "check.protected" : "check.json";
        store = sealed ? platform::OpenProtectedStore(options) : platform::OpenPlainStore(options);
        g_engine->WatchStore(store.get());
    }
    return store.get();
}

std::vector<std::string>& HttpAnswers() {
    static std::vector<std::string> answers;
    return answers;
}

} // namespace

// Hooks for the page's checks and for people looking at the game from the browser's console.
extern "C" {

// The widget's rectangle in CSS pixels as JSON ({"x":..,"y":..,"width":..,"height":..}); empty when there is
// no such widget.
EMSCRIPTEN_KEEPALIVE const char* cricket_debug_widget_rect(const char* path) {
    static std::string json;
    json.clear();
    const platform::Widget* widget = g_engine ? g_engine->ui().Find(path) : nullptr;
    if (!widget) return json.c_str();
    const platform::Rect rect = widget->ScreenRect();
    json = "{\"x\":" + std::to_string(rect.x) + ",\"y\":" + std::to_string(rect.y) +
           ",\"width\":" + std::to_string(rect.width) + ",\"height\":" + std::to_string(rect.height) + "}";
    return json.c_str();
}

// The text of a Text widget; empty when there is no such widget.
EMSCRIPTEN_KEEPALIVE const char* cricket_debug_widget_text(const char* path) {
    static std::string text;
    const auto* widget = g_engine ? g_engine->ui().Find<platform::Text>(path) : nullptr;
    text = widget ? widget->GetText() : std::string();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE int cricket_debug_widget_active(const char* path) {
    const platform::Widget* widget = g_engine ? g_engine->ui().Find(path) : nullptr;
    return widget && widget->ActiveInHierarchy() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double cricket_debug_frame_count() {
    return g_engine ? static_cast<double>(g_engine->frameCount()) : 0.0;
}

// Frames the backend has drawn (frames without a GPU context are run but not drawn).
EMSCRIPTEN_KEEPALIVE double cricket_debug_frames_drawn() {
    return g_backend ? static_cast<double>(g_backend->framesDrawn()) : 0.0;
}

// Changes the text of a Text widget; 0 when there is no such widget.
EMSCRIPTEN_KEEPALIVE int cricket_debug_set_text(const char* path, const char* text) {
    auto* widget = g_engine ? g_engine->ui().Find<platform::Text>(path) : nullptr;
    if (!widget) return 0;
    widget->SetText(text);
    return 1;
}

EMSCRIPTEN_KEEPALIVE void cricket_debug_pref_set(int sealed, const char* key, const char* value) {
    if (auto* store = CheckStore(sealed)) store->SetString(key, value);
}

// The stored text, or an empty text when the key is not there.
EMSCRIPTEN_KEEPALIVE const char* cricket_debug_pref_get(int sealed, const char* key) {
    static std::string value;
    auto* store = CheckStore(sealed);
    value = store ? store->GetString(key) : std::string();
    return value.c_str();
}

// 1 when the browser has confirmed that the store holds its current values.
EMSCRIPTEN_KEEPALIVE int cricket_debug_pref_saved(int sealed) {
    auto* store = CheckStore(sealed);
    return store && !store->IsDirty() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE int cricket_debug_pref_sync(int sealed) {
    auto* store = CheckStore(sealed);
    return store && store->Sync() ? 1 : 0;
}

// Starts a GET through the game's HTTP client; returns a number for cricket_debug_http_result.
EMSCRIPTEN_KEEPALIVE int cricket_debug_http_get(const char* url) {
    if (!g_engine) return -1;
    const int n = static_cast<int>(HttpAnswers().size());
    HttpAnswers().emplace_back();
    g_engine->http().Get(url, [n](platform::HttpResponse response) {
        platform::JsonValue answer = platform::JsonValue::Object();
        answer.Set("ok", response.ok);
        answer.Set("status", response.status);
        answer.Set("error", response.error);
        answer.Set("text", response.text.substr(0, 200));
        answer.Set("length", static_cast<int64_t>(response.text.size()));
        HttpAnswers()[static_cast<size_t>(n)] = answer.Dump();
    });
    return n;
}

// The answer as JSON ({"ok", "status", "error", "text" (its start), "length"}), empty while it is on its way.
EMSCRIPTEN_KEEPALIVE const char* cricket_debug_http_result(int n) {
    static const std::string none;
    if (n < 0 || static_cast<size_t>(n) >= HttpAnswers().size()) return none.c_str();
    return HttpAnswers()[static_cast<size_t>(n)].c_str();
}

// The striker's timing as JSON, for the page's checks of the needle: the phase, whether the player bats,
// the delivery's number, the ball's latest z and its speed along the pitch (units per real second) with the
// page's performance clock (milliseconds) of that frame, the needle, the grade's text ids, whether the
// stroke's moment was taken and when (page clock), and the perfect zone's half-width. Empty off the ground.
EMSCRIPTEN_KEEPALIVE const char* cricket_debug_batting() {
    static std::string json;
    json.clear();
    cricket::GroundController* ground = g_engine ? cricket::GroundController::instance() : nullptr;
    if (!ground || !g_backend) return json.c_str();
    double at = 0;
    float z = 0, speed = 0;
    const bool released = ground->LatestBallSample(at, z, speed);
    // The sample's engine time is this long before the last frame's, on either clock.
    const double atMs = (g_backend->frameClock() - (platform::Time().unscaledTime() - at)) * 1000.0;
    platform::JsonValue doc = platform::JsonValue::Object();
    doc.Set("action", ground->action);
    doc.Set("userBats", ground->battingBy == "user");
    doc.Set("ball", ground->deliveriesAsked);
    doc.Set("released", released);
    doc.Set("z", static_cast<double>(z));
    doc.Set("speed", static_cast<double>(speed));
    doc.Set("atMs", atMs);
    doc.Set("meter", static_cast<double>(ground->battingTimingMeter));
    doc.Set("grade", ground->timingText);
    doc.Set("moment", ground->StrokeMomentTaken());
    doc.Set("momentMs",
            (g_backend->frameClock() - (platform::Time().unscaledTime() - ground->StrokeMomentTime())) *
                1000.0);
    doc.Set("perfect", ground->btmPerfectValue);
    json = doc.Dump(0);
    return json.c_str();
}

// The player's delivery as the page's checks follow it: where the pitching spot stands and whether it can
// still be dragged, and where the ball first pitched. Empty when there is no ground.
EMSCRIPTEN_KEEPALIVE const char* cricket_debug_bowling() {
    static std::string json;
    json.clear();
    cricket::GroundController* ground = g_engine ? cricket::GroundController::instance() : nullptr;
    if (!ground) return json.c_str();
    const platform::GameObject* spot = ground->objects().BowlingSpot;
    const platform::Vec3 at = spot ? spot->Position() : platform::Vec3(0.0f);
    platform::JsonValue doc = platform::JsonValue::Object();
    doc.Set("action", ground->action);
    doc.Set("userBowls", ground->bowlingBy == "user");
    doc.Set("ball", ground->deliveriesAsked);
    doc.Set("meterStep", ground->bowlingControls.action);
    doc.Set("canMove", ground->userBowlerCanMoveBowlingSpot);
    doc.Set("locked", ground->userBowlingSpotSelected);
    doc.Set("fullToss", ground->IsFullTossBall);
    doc.Set("spotX", static_cast<double>(at.x));
    doc.Set("spotZ", static_cast<double>(at.z));
    doc.Set("pitched", ground->ballPitched);
    doc.Set("pitchFromX", static_cast<double>(ground->ballPitchedFrom.x));
    doc.Set("pitchFromZ", static_cast<double>(ground->ballPitchedFrom.z));
    doc.Set("pitchX", static_cast<double>(ground->ballPitchedAt.x));
    doc.Set("pitchZ", static_cast<double>(ground->ballPitchedAt.z));
    json = doc.Dump(0);
    return json.c_str();
}

} // extern "C"

int main() {
    platform::SetLogSink(ConsoleSink);
    // Preloaded into the page's memory file system by the build (--preload-file resources@/resources).
    platform::SetResourceRoot("/resources");
    platform::SetDataFolder("/data");

    auto backend = std::make_unique<platform::WebBackend>();
    g_backend = backend.get();
    g_engine = cricket::StartGame(std::move(backend));
    if (!g_backend->Ready()) {
        cricket_fatal("This browser cannot run the game: it needs WebGL 2.");
        return 1;
    }
    g_readOnlyTab = cricket_tab_read_only() != 0;
    ShowSecondTabNotice();
    g_stats = cricket_url_option("stats") != 0;
    // "?quickmatch=1&easy=1": the quick match on "easy".
    if (cricket_url_option("quickmatch"))
        cricket::StartQuickMatchAtMenu(*g_engine, true, cricket_url_option("easy") ? "easy" : "medium");
    emscripten_set_main_loop(Tick, 0, EM_TRUE);
    return 0;
}
