#include "platform/backend/web/web_backend.h"

#include "platform/backend/gl/gl_api.h"
#include "platform/backend/gl/gl_renderer.h"
#include "platform/backend/web/web_audio.h"
#include "platform/backend/web/web_services.h"
#include "platform/backend/web/web_text.h"
#include "platform/drawing_detail.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/time.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <string_view>

namespace platform {
namespace {

constexpr std::string_view kTag = "web";

// The browser's back button as the device back key. An entry is pushed onto the page's history at the
// player's first touch, click or key (browsers skip entries pushed without one when going back); going back
// pops it, counts one back press and arms the next push for the next touch. A back press with no entry
// armed leaves the page, as it should on the first screen of a site.
// clang-format off
EM_JS(void, cricket_back_install, (), {
    var b = Module["cricketBack"] = { presses: 0, armed: false };
    var arm = function() {
        if (b.armed) return;
        b.armed = true;
        history.pushState({ cricket: true }, "");
    };
    ["pointerdown", "touchend", "keydown"].forEach(function(type) {
        window.addEventListener(type, arm, { capture: true, passive: true });
    });
    window.addEventListener("popstate", function() {
        if (!b.armed) return;
        b.armed = false;
        b.presses++;
    });
});

EM_JS(int, cricket_back_take, (), {
    var b = Module["cricketBack"];
    if (!b) return 0;
    var n = b.presses;
    b.presses = 0;
    return n;
});

EM_JS(void, cricket_first_frame, (), {
    if (typeof Module["cricketFirstFrame"] === "function") Module["cricketFirstFrame"]();
});

// The phone's keyboard for text fields: one hidden input element that the game lays over the field it offers,
// so a tap on the field lands on the element and the browser opens its keyboard (phones open it only for a
// tap on an editable element, not for a focus given later from a frame). The element's text is invisible,
// the game draws the field; every change of its value, Enter (the keyboard's Done) and a loss of focus the
// game did not ask for are kept here until the next frame takes them. The game's own copy of the text is
// mirrored into data-text, for the page's checks.
EM_JS(void, cricket_text_install, (), {
    var el = document.createElement("input");
    el.type = "text";
    el.id = "cricket-text-entry";
    el.autocomplete = "off";
    el.spellcheck = false;
    el.setAttribute("autocapitalize", "words");
    el.setAttribute("enterkeyhint", "done");
    el.setAttribute("aria-label", "Name");
    // 16px keeps phones from zooming the page when the element takes the focus.
    el.style.cssText = "position:fixed;left:0;top:0;width:1px;height:1px;display:none;z-index:5;" +
        "margin:0;padding:0;border:0;outline:none;background:transparent;color:transparent;" +
        "caret-color:transparent;font-size:16px;-webkit-user-select:text;user-select:text;" +
        "touch-action:manipulation;";
    document.body.appendChild(el);
    var t = Module["cricketTextEntry"] = { el: el, began: false, changed: false, done: false, quiet: false };
    el.addEventListener("focus", function() { t.began = true; });
    el.addEventListener("input", function() { t.changed = true; });
    el.addEventListener("keydown", function(event) {
        if (event.key === "Enter" || event.key === "Escape") {
            event.preventDefault();
            t.done = true;
        }
    });
    el.addEventListener("blur", function() { if (!t.quiet) t.done = true; });
});

EM_JS(void, cricket_text_show, (int offered, int active, double x, double y, double w, double h,
                                const char* text, int limit), {
    var t = Module["cricketTextEntry"];
    if (!t) return;
    var el = t.el;
    var value = UTF8ToString(text);
    el.dataset.text = value;
    if (!offered) {
        t.quiet = true;
        if (document.activeElement === el) el.blur();
        t.quiet = false;
        el.style.display = "none";
        return;
    }
    el.style.display = "block";
    el.style.left = x + "px";
    el.style.top = y + "px";
    el.style.width = w + "px";
    el.style.height = h + "px";
    // A limit in whole characters cannot be told to the element; four bytes a character is its ceiling.
    el.maxLength = Math.max(1, limit * 8);
    // Written back only when the game's rules changed it (cut to the limit), so typing is not disturbed.
    if (el.value !== value) el.value = value;
    if (active && document.activeElement !== el) {
        el.focus({ preventScroll: true });
    } else if (!active && document.activeElement === el) {
        t.quiet = true;
        el.blur();
        t.quiet = false;
    }
});

// Bit 1: the element took the focus, 2: its value changed, 4: entry is done. The flags are cleared.
EM_JS(int, cricket_text_take, (), {
    var t = Module["cricketTextEntry"];
    if (!t) return 0;
    var flags = (t.began ? 1 : 0) | (t.changed ? 2 : 0) | (t.done ? 4 : 0);
    t.began = t.changed = t.done = false;
    return flags;
});

// The element's value as UTF-8, in a buffer the caller frees.
EM_JS(char*, cricket_text_value, (), {
    var t = Module["cricketTextEntry"];
    var s = t ? t.el.value : "";
    var size = lengthBytesUTF8(s) + 1;
    var buffer = _malloc(size);
    stringToUTF8(s, buffer, size);
    return buffer;
});

EM_JS(int, cricket_text_focused, (), {
    var t = Module["cricketTextEntry"];
    return t && document.activeElement === t.el ? 1 : 0;
});
// clang-format on

bool MapCode(std::string_view code, Key& key) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
        key = static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
        return true;
    }
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
        key = static_cast<Key>(static_cast<int>(Key::Digit0) + (code[5] - '0'));
        return true;
    }
    struct Named {
        std::string_view code;
        Key key;
    };
    static constexpr Named kNamed[] = {
        {"ArrowLeft", Key::Left},
        {"ArrowRight", Key::Right},
        {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down},
        {"Space", Key::Space},
        {"Enter", Key::Enter},
        {"NumpadEnter", Key::Enter},
        {"Escape", Key::Escape},
        {"Backspace", Key::Backspace},
        {"Tab", Key::Tab},
        {"ShiftLeft", Key::LeftShift},
        {"ShiftRight", Key::RightShift},
        {"ControlLeft", Key::LeftControl},
        {"ControlRight", Key::RightControl},
    };
    for (const Named& named : kNamed) {
        if (named.code == code) {
            key = named.key;
            return true;
        }
    }
    return false;
}

// One character typed (the key's value is a single code point, not a name such as "Shift").
bool IsTypedCharacter(std::string_view key) {
    if (key.empty()) return false;
    const auto lead = static_cast<unsigned char>(key[0]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return key.size() == length && lead >= 0x20 && lead != 0x7F;
}

EM_BOOL TouchCallback(int eventType, const EmscriptenTouchEvent* event, void* user) {
    static_cast<WebBackend*>(user)->OnTouch(eventType, event);
    // Handled here: no page scroll or zoom, and no mouse events made up from the touch.
    return EM_TRUE;
}

EM_BOOL MouseCallback(int eventType, const EmscriptenMouseEvent* event, void* user) {
    static_cast<WebBackend*>(user)->OnMouse(eventType, event);
    return eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
}

EM_BOOL KeyCallback(int eventType, const EmscriptenKeyboardEvent* event, void* user) {
    return static_cast<WebBackend*>(user)->OnKey(eventType, event) ? EM_TRUE : EM_FALSE;
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* event, void* user) {
    static_cast<WebBackend*>(user)->OnVisibility(event->hidden != 0);
    return EM_FALSE;
}

EM_BOOL ContextCallback(int eventType, const void*, void* user) {
    auto* backend = static_cast<WebBackend*>(user);
    if (eventType == EMSCRIPTEN_EVENT_WEBGLCONTEXTLOST)
        backend->OnContextLost();
    else
        backend->OnContextRestored();
    // Handled: without this the browser would never give a lost context back.
    return EM_TRUE;
}

EM_BOOL BlurCallback(int, const EmscriptenFocusEvent*, void* user) {
    static_cast<WebBackend*>(user)->OnBlur();
    return EM_FALSE;
}

} // namespace

WebBackend::WebBackend(WebOptions options) : options_(std::move(options)) {}

WebBackend::~WebBackend() {
    Shutdown();
}

bool WebBackend::Init(Engine& engine) {
    engine_ = &engine;
    // Toasts show on the page.
    if (engine.services().system) engine.services().system = std::make_unique<WebSystemServices>();

    MeasureCanvas();
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // The widgets are anti-aliased by their shader; the canvas is multisampled by the browser only where the
    // drawing detail asks for it (large pixels), as it can only be chosen with the context.
    const DrawingChoice drawing =
        ChooseDrawing(CurrentDrawingDetail(), true, emscripten_get_device_pixel_ratio());
    attributes.antialias = drawing.browserAntialias ? EM_TRUE : EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    context_ = emscripten_webgl_create_context(options_.canvas.c_str(), &attributes);
    if (context_ <= 0) {
        LogError(kTag, "this browser cannot give the game WebGL 2");
        context_ = 0;
        return false;
    }
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init()) {
        LogError(kTag, "the renderer could not start on this WebGL");
        renderer_.reset();
        return false;
    }
    ApplyDrawingDetail();

    text_ = std::make_unique<WebTextRasteriser>();
    fontEpoch_ = WebTextRasteriser::FontEpoch();
    // Labels shrink to fit by the browser's own measures, the ones it draws with.
    engine.ui().SetTextMetrics(text_.get());
    RegisterEvents();
    cricket_back_install();
    cricket_text_install();
    engine.input().textEntry().SetPlatformEditor(true);
    LogInfo(kTag, "canvas ", cssSize_.x, "x", cssSize_.y, " (framebuffer ", framebufferWidth_, "x",
            framebufferHeight_, ")");
    return true;
}

void WebBackend::RegisterEvents() {
    const char* canvas = options_.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_FALSE, TouchCallback);
    emscripten_set_touchmove_callback(canvas, this, EM_FALSE, TouchCallback);
    emscripten_set_touchend_callback(canvas, this, EM_FALSE, TouchCallback);
    emscripten_set_touchcancel_callback(canvas, this, EM_FALSE, TouchCallback);
    emscripten_set_mousedown_callback(canvas, this, EM_FALSE, MouseCallback);
    // Moves and the release are followed on the whole window, so a drag that leaves the canvas still ends.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, MouseCallback);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, MouseCallback);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, KeyCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, KeyCallback);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, VisibilityCallback);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, BlurCallback);
    emscripten_set_webglcontextlost_callback(canvas, this, EM_FALSE, ContextCallback);
    emscripten_set_webglcontextrestored_callback(canvas, this, EM_FALSE, ContextCallback);
}

void WebBackend::OnContextLost() {
    LogWarning(kTag, "the browser took the WebGL context away; drawing waits until it comes back");
    contextLost_ = true;
    // Its GL objects are gone with the context; deleting them now does nothing.
    renderer_.reset();
}

void WebBackend::OnContextRestored() {
    if (!context_) return;
    contextLost_ = false;
    emscripten_webgl_make_context_current(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init()) {
        LogError(kTag, "the renderer could not start again on the restored WebGL context");
        renderer_.reset();
        return;
    }
    LogInfo(kTag, "the WebGL context is back");
}

int WebBackend::TouchId(long identifier, bool create) {
    if (auto it = touchIds_.find(identifier); it != touchIds_.end()) return it->second;
    if (!create) return -1;
    // Touches get the smallest id from 1 up that no live touch has.
    int id = 1;
    for (bool taken = true; taken; ++id) {
        taken =
            std::any_of(touchIds_.begin(), touchIds_.end(), [id](const auto& t) { return t.second == id; });
        if (!taken) break;
    }
    touchIds_.emplace(identifier, id);
    return id;
}

// Positions are client pixels: the page keeps the canvas at its top-left corner, filling the window.
void WebBackend::OnTouch(int eventType, const void* raw) {
    if (!engine_) return;
    const auto* event = static_cast<const EmscriptenTouchEvent*>(raw);
    Input& input = engine_->input();
    // The event's own time stamp (milliseconds on the page's performance clock, as the frame clock).
    const double time = eventClock_.ToEngine(event->timestamp / 1000.0);
    for (int i = 0; i < event->numTouches && i < 32; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const Vec2 at(static_cast<float>(touch.clientX), static_cast<float>(touch.clientY));
        switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            input.InjectPointer(TouchId(touch.identifier, true), PointerPhase::Began, at, time);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            if (const int id = TouchId(touch.identifier, false); id > 0)
                input.InjectPointer(id, PointerPhase::Moved, at, time);
            break;
        case EMSCRIPTEN_EVENT_TOUCHEND:
        case EMSCRIPTEN_EVENT_TOUCHCANCEL:
            if (const int id = TouchId(touch.identifier, false); id > 0) {
                input.InjectPointer(
                    id, eventType == EMSCRIPTEN_EVENT_TOUCHEND ? PointerPhase::Ended : PointerPhase::Canceled,
                    at, time);
                touchIds_.erase(touch.identifier);
            }
            break;
        default:
            break;
        }
    }
}

void WebBackend::OnMouse(int eventType, const void* raw) {
    if (!engine_) return;
    const auto* event = static_cast<const EmscriptenMouseEvent*>(raw);
    Input& input = engine_->input();
    const double time = eventClock_.ToEngine(event->timestamp / 1000.0);
    const Vec2 at(static_cast<float>(event->clientX), static_cast<float>(event->clientY));
    switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (event->button != 0 || mouseDown_) return;
        mouseDown_ = true;
        input.InjectMousePosition(at);
        input.InjectPointer(kMousePointerId, PointerPhase::Began, at, time);
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        input.InjectMousePosition(at);
        if (mouseDown_) input.InjectPointer(kMousePointerId, PointerPhase::Moved, at, time);
        break;
    case EMSCRIPTEN_EVENT_MOUSEUP:
        if (event->button != 0 || !mouseDown_) return;
        mouseDown_ = false;
        input.InjectPointer(kMousePointerId, PointerPhase::Ended, at, time);
        break;
    default:
        break;
    }
}

bool WebBackend::OnKey(int eventType, const void* raw) {
    if (!engine_) return false;
    // Keys typed into the text-entry element are its own: the game reads them through its value.
    if (cricket_text_focused()) return false;
    const auto* event = static_cast<const EmscriptenKeyboardEvent*>(raw);
    Input& input = engine_->input();
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    const bool command = event->ctrlKey || event->metaKey || event->altKey;
    if (down && !command && IsTypedCharacter(event->key)) input.InjectText(event->key);
    Key key{};
    if (!MapCode(event->code, key)) return false;
    if (down && event->repeat) return true;
    input.InjectKey(key, down, eventClock_.ToEngine(event->timestamp / 1000.0));
    // Escape is the back key for players with a keyboard, as on the desktop.
    if (key == Key::Escape && down) input.InjectBack();
    // Keys the game reads must not scroll the page or move the focus; shortcuts stay the browser's.
    return !command;
}

void WebBackend::OnVisibility(bool hidden) {
    if (engine_) engine_->SetPaused(hidden);
}

void WebBackend::OnBlur() {
    mouseDown_ = false;
    if (engine_) engine_->input().CancelAllPointers();
}

void WebBackend::PollEvents(Input& input) {
    for (int presses = cricket_back_take(); presses > 0; --presses)
        input.InjectBack();
    TextEntry& entry = input.textEntry();
    const int flags = cricket_text_take();
    if (flags & 1) entry.InjectBegan();
    if (flags & 2) {
        char* value = cricket_text_value();
        entry.InjectReplaced(value ? value : "");
        std::free(value);
    }
    if (flags & 4) entry.InjectDone();
}

void WebBackend::ShowTextEntry(const TextEntry& entry) {
    if (entry.revision() == textEntryRevision_) return;
    textEntryRevision_ = entry.revision();
    const TextEntry::Field& field = entry.field();
    cricket_text_show(field.offered ? 1 : 0, field.active ? 1 : 0, field.area.position.x,
                      field.area.position.y, field.area.size.x, field.area.size.y, field.text.c_str(),
                      static_cast<int>(field.limit));
}

double WebBackend::FrameSeconds() {
    const double now = emscripten_get_now() / 1000.0;
    const double last = lastTime_;
    lastTime_ = now;
    // A tab in the background gets no frames: coming back must not be one huge step of game time.
    const double seconds = last < 0.0 ? 1.0 / 60.0 : std::clamp(now - last, 0.0, 0.1);
    // The engine's clock takes these seconds at the start of the frame they are read for.
    eventClock_.FrameRead(now, Time().unscaledTime() + seconds);
    return seconds;
}

void WebBackend::ApplyDrawingDetail() {
    drawingVersion_ = DrawingDetailVersion();
    const DrawingChoice choice =
        ChooseDrawing(CurrentDrawingDetail(), true, emscripten_get_device_pixel_ratio());
    drawingPixelRatio_ = choice.maxPixelRatio;
    if (!renderer_) return;
    renderer_->SetDrawing(choice);
}

void WebBackend::MeasureCanvas() {
    double width = 0.0;
    double height = 0.0;
    if (emscripten_get_element_css_size(options_.canvas.c_str(), &width, &height) !=
            EMSCRIPTEN_RESULT_SUCCESS ||
        width < 1.0 || height < 1.0)
        return;
    cssSize_ = Vec2(static_cast<float>(width), static_cast<float>(height));
    const double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0,
                                    std::max(1.0, std::min(options_.maxPixelRatio, drawingPixelRatio_)));
    const int fbWidth = std::max(1, static_cast<int>(std::lround(width * ratio)));
    const int fbHeight = std::max(1, static_cast<int>(std::lround(height * ratio)));
    if (fbWidth != framebufferWidth_ || fbHeight != framebufferHeight_) {
        framebufferWidth_ = fbWidth;
        framebufferHeight_ = fbHeight;
        emscripten_set_canvas_element_size(options_.canvas.c_str(), fbWidth, fbHeight);
    }
}

void WebBackend::Draw(Engine& engine) {
    ShowTextEntry(engine.input().textEntry());
    if (!renderer_) return;
    if (drawingVersion_ != DrawingDetailVersion()) ApplyDrawingDetail();
    // The page may have turned or been resized since the last frame; the engine reads ScreenSize() next.
    MeasureCanvas();
    const int epoch = WebTextRasteriser::FontEpoch();
    if (epoch != fontEpoch_) {
        // A face that was loading has arrived: texts drawn with a stand-in are drawn again.
        fontEpoch_ = epoch;
        engine.ui().RefitTexts();
        renderer_ = std::make_unique<GlRenderer>();
        if (!renderer_->Init()) {
            LogError(kTag, "the renderer could not restart");
            renderer_.reset();
            return;
        }
    }
    renderer_->BeginFrame(framebufferWidth_, framebufferHeight_, options_.clearColour);
    renderer_->DrawScene(engine.scenes());
    renderer_->DrawUi(engine.ui(), *text_);
    renderer_->EndFrame();
    if (framesDrawn_++ == 0) cricket_first_frame();
}

Vec2 WebBackend::ScreenSize() const {
    return cssSize_;
}

std::unique_ptr<AudioDevice> WebBackend::CreateAudio() {
    return std::make_unique<WebAudioDevice>();
}

void WebBackend::Shutdown() {
    renderer_.reset();
    if (engine_) engine_->ui().SetTextMetrics(nullptr);
    text_.reset();
    if (context_) {
        emscripten_webgl_destroy_context(static_cast<EMSCRIPTEN_WEBGL_CONTEXT_HANDLE>(context_));
        context_ = 0;
    }
}

} // namespace platform
