/*
 * Runs the engine in a GLFW window with an OpenGL 3.3 core context. Init opens the window, hooks
 * up the callbacks and creates the renderer and the text rasteriser. PollEvents lends the engine's
 * Input to the callbacks, which translate mouse, key and text events and stamp pointer and key
 * events through the event clock that FrameSeconds keeps in step. Draw renders the scene and then
 * the widgets, copies the picture if capturing is on, and swaps buffers. Shutdown undoes Init in
 * an order that keeps the GL context alive until the renderer is gone.
 */
#include "platform/backend/desktop/desktop_backend.h"

#include "platform/backend/desktop/freetype_text.h"
#include "platform/backend/desktop/openal_audio.h"
#include "platform/backend/gl/gl_api.h"
#include "platform/backend/gl/gl_renderer.h"
#include "platform/drawing_detail.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

constexpr std::string_view kTag = "desktop";

// GLFW starts once and stays up for the life of the process. Terminating it unloads the GL driver, whose
// own allocations would then show up as leaks of an unknown module under the leak checker; a windowed game
// changes no video mode, so there is nothing to restore at exit.
bool AcquireGlfw() {
    // The static runs the lambda once and remembers the result, so a failed start is not tried
    // again. The error callback is set before glfwInit so that its own errors reach the log too.
    static const bool started = [] {
        glfwSetErrorCallback(
            [](int code, const char* text) { LogWarning(kTag, "GLFW error ", code, ": ", text); });
        return glfwInit() == GLFW_TRUE;
    }();
    return started;
}

// Letters and digits are mapped by their distance from the first one, so Key must list A to Z and
// Digit0 to Digit9 without gaps: GLFW_KEY_C becomes Key::A + 2. For an unmapped key it returns
// false and leaves `key` untouched.
bool MapKey(int glfwKey, Key& key) {
    if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) {
        key = static_cast<Key>(static_cast<int>(Key::A) + (glfwKey - GLFW_KEY_A));
        return true;
    }
    if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) {
        key = static_cast<Key>(static_cast<int>(Key::Digit0) + (glfwKey - GLFW_KEY_0));
        return true;
    }
    switch (glfwKey) {
    case GLFW_KEY_LEFT:
        key = Key::Left;
        return true;
    case GLFW_KEY_RIGHT:
        key = Key::Right;
        return true;
    case GLFW_KEY_UP:
        key = Key::Up;
        return true;
    case GLFW_KEY_DOWN:
        key = Key::Down;
        return true;
    case GLFW_KEY_SPACE:
        key = Key::Space;
        return true;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER:
        key = Key::Enter;
        return true;
    case GLFW_KEY_ESCAPE:
        key = Key::Escape;
        return true;
    case GLFW_KEY_BACKSPACE:
        key = Key::Backspace;
        return true;
    case GLFW_KEY_TAB:
        key = Key::Tab;
        return true;
    case GLFW_KEY_LEFT_SHIFT:
        key = Key::LeftShift;
        return true;
    case GLFW_KEY_RIGHT_SHIFT:
        key = Key::RightShift;
        return true;
    case GLFW_KEY_LEFT_CONTROL:
        key = Key::LeftControl;
        return true;
    case GLFW_KEY_RIGHT_CONTROL:
        key = Key::RightControl;
        return true;
    default:
        return false;
    }
}

// Picks one to four bytes by the size of the code point and spreads its bits over them, six in
// each continuation byte. U+20AC takes three: 0xE0 | 2, 0x80 | 0x02 and 0x80 | 0x2C, that is E2 82
// AC. Values from 0x110000 up give an empty string.
std::string EncodeUtf8(unsigned cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x110000) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

} // namespace

// What the GLFW callbacks work on. They capture nothing and reach it through the window's user
// pointer, so it must stay at one address for as long as the window exists.
struct DesktopBackend::Window {
    GLFWwindow* handle = nullptr;
    // Set while PollEvents runs, so the callbacks can feed it.
    Input* input = nullptr;
    Engine* engine = nullptr;
    const EventClock* clock = nullptr;
    // Whether a Began was sent that still lacks its end; keeps presses and releases paired.
    bool mouseDown = false;
    // The last cursor position, kept because GLFW's button events carry none.
    Vec2 mouse{0.0f, 0.0f};
};

DesktopBackend::DesktopBackend(DesktopOptions options) : options_(std::move(options)) {}

DesktopBackend::~DesktopBackend() {
    Shutdown();
}

// Looks only at the environment and does not try to connect. A variable that is set but empty
// counts as no display.
bool DesktopBackend::DisplayAvailable() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

bool DesktopBackend::Init(Engine& engine) {
    engine_ = &engine;
    // A repeated call keeps the window it has, and succeeds only if the renderer started as well.
    if (window_) return Ready();
    if (!AcquireGlfw()) {
        LogError(kTag, "GLFW could not start (no display?)");
        return false;
    }
    // Hints persist between windows in GLFW, so they are reset first; they affect only windows
    // created afterwards.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    // macOS grants a core context of this version only when it is forward compatible.
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, options_.visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    // GLFW rejects sizes below 1, hence the lower bound.
    GLFWwindow* handle = glfwCreateWindow(std::max(1, options_.width), std::max(1, options_.height),
                                          options_.title.c_str(), nullptr, nullptr);
    if (!handle) {
        LogError(kTag, "no OpenGL 3.3 window could be opened");
        return false;
    }
    window_ = std::make_unique<Window>();
    window_->handle = handle;
    window_->engine = &engine;
    window_->clock = &eventClock_;
    glfwSetWindowUserPointer(handle, window_.get());
    // The swap interval and the renderer's GL calls below act on the current context, so this has
    // to come first.
    glfwMakeContextCurrent(handle);
    glfwSwapInterval(options_.vsync ? 1 : 0);

    glfwSetMouseButtonCallback(handle, [](GLFWwindow* w, int button, int action, int) {
        auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
        // `input` is null outside PollEvents, and button events arriving then are dropped.
        if (!self->input || button != GLFW_MOUSE_BUTTON_LEFT) return;
        // GLFW gives no event times: the moment the callback runs stands for it.
        const double at = self->clock->ToEngine(glfwGetTime());
        if (action == GLFW_PRESS && !self->mouseDown) {
            self->mouseDown = true;
            self->input->InjectPointer(kMousePointerId, PointerPhase::Began, self->mouse, at);
        } else if (action == GLFW_RELEASE && self->mouseDown) {
            self->mouseDown = false;
            self->input->InjectPointer(kMousePointerId, PointerPhase::Ended, self->mouse, at);
        }
    });
    glfwSetCursorPosCallback(handle, [](GLFWwindow* w, double x, double y) {
        auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
        // Stored even when there is no input to feed, so that the next press starts where the
        // cursor really is.
        self->mouse = Vec2(static_cast<float>(x), static_cast<float>(y));
        if (!self->input) return;
        self->input->InjectMousePosition(self->mouse);
        // The plain mouse position is reported on every move, but the pointer moves only while the
        // button is held.
        if (self->mouseDown)
            self->input->InjectPointer(kMousePointerId, PointerPhase::Moved, self->mouse,
                                       self->clock->ToEngine(glfwGetTime()));
    });
    glfwSetKeyCallback(handle, [](GLFWwindow* w, int key, int scancode, int action, int mods) {
        OnKey(w, key, scancode, action, mods);
    });
    glfwSetCharCallback(handle, [](GLFWwindow* w, unsigned codePoint) {
        auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
        if (self->input) self->input->InjectText(EncodeUtf8(codePoint));
    });
    glfwSetWindowFocusCallback(handle, [](GLFWwindow* w, int focused) {
        auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
        // The button may be released over another window, where no release event would reach this
        // one. Clearing mouseDown also makes a late release send no Ended for a pointer already
        // cancelled.
        if (!focused && self->input) {
            self->mouseDown = false;
            self->input->CancelAllPointers();
        }
    });
    glfwSetWindowIconifyCallback(handle, [](GLFWwindow* w, int iconified) {
        auto* self = static_cast<Window*>(glfwGetWindowUserPointer(w));
        if (self->engine) self->engine->SetPaused(iconified != 0);
    });

    renderer_ = std::make_unique<GlRenderer>();
    // On failure window_ stays set but Ready() is false, so Draw does nothing; Shutdown still
    // destroys the window.
    if (!renderer_->Init()) {
        LogError(kTag, "the renderer could not start on this OpenGL");
        renderer_.reset();
        return false;
    }
    text_ = std::make_unique<FreeTypeTextRasteriser>();
    if (!text_->HasFonts()) LogError(kTag, "no Noto fonts found; texts will not be drawn");
    // Labels shrink to fit by the same shaping that draws them.
    engine.ui().SetTextMetrics(text_.get());
    int fbWidth = 0;
    int fbHeight = 0;
    glfwGetFramebufferSize(handle, &fbWidth, &fbHeight);
    LogInfo(kTag, "window ", options_.width, "x", options_.height, " (framebuffer ", fbWidth, "x", fbHeight,
            ")");
    return true;
}

// Auto-repeat is dropped, so a held key gives one press and one release. Escape is injected as a
// key both ways, but as back only on the press, once per stroke.
void DesktopBackend::OnKey(void* w, int glfwKey, int, int action, int) {
    auto* self = static_cast<Window*>(glfwGetWindowUserPointer(static_cast<GLFWwindow*>(w)));
    if (!self->input || action == GLFW_REPEAT) return;
    Key key{};
    if (!MapKey(glfwKey, key)) return;
    const bool down = action == GLFW_PRESS;
    self->input->InjectKey(key, down, self->clock->ToEngine(glfwGetTime()));
    // Escape is the device's back key.
    if (key == Key::Escape && down) self->input->InjectBack();
}

void DesktopBackend::PollEvents(Input& input) {
    if (!window_) return;
    // The callbacks run inside glfwPollEvents on this thread, so the pointer needs to be set only
    // around that call.
    window_->input = &input;
    glfwPollEvents();
    window_->input = nullptr;
}

// Returns the time since the previous call, held between 0 and 0.1 s: a stall of 2.5 s counts as
// 0.1. A negative lastTime_ means there is no previous reading, and a sixtieth of a second is used
// instead.
double DesktopBackend::FrameSeconds() {
    const double now = window_ ? glfwGetTime() : 0.0;
    const double last = lastTime_;
    lastTime_ = now;
    // A stall (a dragged window, a breakpoint) must not become one huge step of game time.
    const double seconds = last < 0.0 ? 1.0 / 60.0 : std::clamp(now - last, 0.0, 0.1);
    // The engine's clock takes these seconds at the start of the frame they are read for.
    eventClock_.FrameRead(now, Time().unscaledTime() + seconds);
    return seconds;
}

void DesktopBackend::Draw(Engine& engine) {
    if (!Ready()) return;
    // The measured span includes the buffer swap, so time spent waiting there for vsync counts in
    // the average that Shutdown logs.
    const double start = glfwGetTime();
    glfwMakeContextCurrent(window_->handle);
    int fbWidth = 0;
    int fbHeight = 0;
    glfwGetFramebufferSize(window_->handle, &fbWidth, &fbHeight);
    if (fbWidth <= 0 || fbHeight <= 0) return; // minimised
    // The drawing settings are chosen again only when the detail version has changed, not on every
    // frame.
    if (drawingVersion_ != DrawingDetailVersion()) {
        // The window's framebuffer follows the screen, so only the renderer's own choices change.
        drawingVersion_ = DrawingDetailVersion();
        renderer_->SetDrawing(ChooseDrawing(CurrentDrawingDetail(), false));
    }
    renderer_->BeginFrame(fbWidth, fbHeight, options_.clearColour);
    renderer_->DrawScene(engine.scenes());
    renderer_->DrawUi(engine.ui(), *text_);
    renderer_->EndFrame();
    // Read before the swap, because the back buffer's contents are undefined after it.
    if (capture_) {
        std::vector<uint8_t> pixels(static_cast<size_t>(fbWidth) * static_cast<size_t>(fbHeight) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, fbWidth, fbHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL rows start at the bottom.
        const size_t row = static_cast<size_t>(fbWidth) * 4;
        captured_.resize(pixels.size());
        // Copies the rows in reverse so that the captured picture starts at the top: with a height
        // of 3, row 0 comes from GL row 2.
        for (int y = 0; y < fbHeight; ++y)
            std::copy_n(pixels.data() + static_cast<size_t>(fbHeight - 1 - y) * row, row,
                        captured_.data() + static_cast<size_t>(y) * row);
        capturedWidth_ = fbWidth;
        capturedHeight_ = fbHeight;
    }
    glfwSwapBuffers(window_->handle);
    ++framesDrawn_;
    drawSeconds_ += glfwGetTime() - start;
}

// Having no window counts as a request to quit, so this is true before Init and after Shutdown.
bool DesktopBackend::QuitRequested() const {
    return !window_ || glfwWindowShouldClose(window_->handle);
}

// Uses window units, not framebuffer pixels, to match the cursor positions given to Input; the two
// differ on some scaled displays. Neither side is ever below 1.
Vec2 DesktopBackend::ScreenSize() const {
    if (!window_) return Vec2(static_cast<float>(options_.width), static_cast<float>(options_.height));
    int width = 0;
    int height = 0;
    glfwGetWindowSize(window_->handle, &width, &height);
    return Vec2(static_cast<float>(std::max(1, width)), static_cast<float>(std::max(1, height)));
}

std::unique_ptr<AudioDevice> DesktopBackend::CreateAudio() {
    return MakeDesktopAudio(options_.audioDevice);
}

// Draw also uses text_, which needs no test here: Init creates it right after the renderer has
// started, and Shutdown releases the two together.
bool DesktopBackend::Ready() const {
    return window_ && renderer_;
}

void DesktopBackend::SetWindowSize(int width, int height) {
    if (window_) glfwSetWindowSize(window_->handle, std::max(1, width), std::max(1, height));
}

// Returns a reference to the backend's own buffer, which the next captured frame overwrites. The
// pixels are RGBA, four bytes each, top row first.
const std::vector<uint8_t>& DesktopBackend::CapturedFrame(int& width, int& height) const {
    width = capturedWidth_;
    height = capturedHeight_;
    return captured_;
}

// Does nothing without a window, so the destructor may call it again after an explicit shutdown.
// The engine given to Init must still exist here, since its UI is told to let go of the text
// metrics.
void DesktopBackend::Shutdown() {
    if (!window_) return;
    if (framesDrawn_ > 0 && renderer_) {
        const RendererStats& stats = renderer_->Stats();
        LogInfo(
            kTag, framesDrawn_, " frames drawn, ", drawSeconds_ * 1000.0 / static_cast<double>(framesDrawn_),
            " ms each on average; the last one ", stats.quads, " quads in ", stats.drawCalls, " draw calls");
    }
    // The renderer is released while its context is current, because destroying the window takes
    // the context with it.
    glfwMakeContextCurrent(window_->handle);
    renderer_.reset();
    // The UI holds a plain pointer to text_, so it is cleared before the object is freed.
    if (engine_) engine_->ui().SetTextMetrics(nullptr);
    text_.reset();
    // The GLFW window goes before the Window state that its user pointer refers to.
    glfwDestroyWindow(window_->handle);
    window_.reset();
}

} // namespace platform
