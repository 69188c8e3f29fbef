#pragma once

#include "platform/math.h"
#include "platform/text_input.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Pointers (touch and mouse), keys and the device back key, as the game reads them during one frame.
//
// Coordinates: screen pixels, origin at the TOP-LEFT corner of the window, x to the right, y DOWN. The UI
// canvas uses the same orientation, so a pointer position can be compared with a widget's screen rectangle
// directly.
//
// Everything arrives through the Inject* functions, from a backend (GLFW, the browser) or from a test: the
// events are queued and take effect at the next BeginFrame(), which the engine calls once at the start of
// each frame. Between two BeginFrame() calls the state seen by the game never changes.
//
// Event times: every event carries the moment it happened, in seconds on the engine's real-time clock
// (GameTime::unscaledTime(), the sum of the frames' real seconds). A frame applies the events that happened
// since the previous one, so their times lie between the two frames' clocks, and a game rule that must know
// where something was at the moment of a touch (the ball under the timing needle) can interpolate between
// them. An event injected without a time (kAtFrame) takes the time of the frame that applies it.
namespace platform {

// "No time given": the event is dated by the frame that applies it. Any negative time means the same.
inline constexpr double kAtFrame = -1.0;

enum class PointerPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger, or the mouse while a button is held.
struct Pointer {
    int id = 0;
    PointerPhase phase = PointerPhase::Began;
    Vec2 position{0.0f, 0.0f};
    // Movement since the previous frame, in screen pixels (zero in the frame the pointer began).
    Vec2 delta{0.0f, 0.0f};
    // When the last event applied to it happened (engine clock, seconds): its press in the frame it began,
    // its release in the frame it ended.
    double time = 0.0;
};

// The mouse is pointer 0 while a button is held; backends give touches ids from 1 up.
inline constexpr int kMousePointerId = 0;

// clang-format off
enum class Key : uint8_t {
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Left, Right, Up, Down,
    Space, Enter, Escape, Backspace, Tab,
    LeftShift, RightShift, LeftControl, RightControl,
    Count
};
// clang-format on
inline constexpr int kKeyCount = static_cast<int>(Key::Count);

// "A", "Digit7", "LeftShift"... for logs and key bindings; "?" for a value out of range.
std::string_view KeyName(Key key);

class Input {
public:
    // Applies the events queued since the previous frame. Pointers that ended or were canceled in the
    // previous frame are removed first, the others become Stationary with a zero delta until an event moves
    // them. A pointer, a key and the back key change at most once per frame: a second change queued for the
    // same frame (a quick tap that began and ended between two frames) is carried to the next frame, so the
    // game sees every Began and every Ended.
    void BeginFrame();
    // The same, for a frame whose real-time clock reads `frameTime` (the engine passes
    // GameTime::unscaledTime() of the frame); events without a time of their own are dated with it.
    void BeginFrame(double frameTime);
    // The clock of the frame now applied.
    double FrameTime() const { return frameTime_; }

    // --- State of the current frame ---
    const std::vector<Pointer>& Pointers() const { return pointers_; }
    int PointerCount() const { return static_cast<int>(pointers_.size()); }
    // The pointer with that id, or nullptr.
    const Pointer* FindPointer(int id) const;

    // Key held down this frame.
    bool GetKey(Key key) const;
    // True only in the frame the key went down / came up.
    bool GetKeyDown(Key key) const;
    bool GetKeyUp(Key key) const;
    // When the key last went down or came up (engine clock, seconds); 0 before its first change.
    double KeyTime(Key key) const;

    // The device back key, true for one frame per press. Backends map Escape on desktop and the browser's
    // back to it; a raw Escape key press is not a back press by itself.
    bool BackPressed() const { return backPressed_; }

    // UTF-8 text typed this frame (for name entry), empty when none.
    const std::string& TextEntered() const { return text_; }

    // Typing into a text field (a player's name), with the phone's on-screen keyboard where there is one.
    TextEntry& textEntry() { return textEntry_; }
    const TextEntry& textEntry() const { return textEntry_; }

    // Last known mouse position, also while no button is held (desktop hover). (0, 0) until the first
    // report.
    Vec2 MousePosition() const { return mousePosition_; }

    // Set by the backend when the window or canvas changes size.
    void SetScreenSize(int width, int height);
    void SetScreenSize(Vec2 size);
    Vec2 ScreenSize() const { return screenSize_; }

    // --- Injection (backends and tests) ---
    // `time`: when the event happened on the engine's clock (see EventClock for a backend's own clock);
    // kAtFrame dates it by the frame that applies it.
    void InjectPointer(int id, PointerPhase phase, Vec2 position, double time = kAtFrame);
    void InjectKey(Key key, bool down, double time = kAtFrame);
    void InjectBack();
    void InjectText(std::string_view utf8);
    void InjectMousePosition(Vec2 position);
    // Cancels every live pointer at the next frame (the window lost focus, the app was paused).
    void CancelAllPointers();

    // True while queued events remain for coming frames.
    bool HasPendingEvents() const { return !pending_.empty(); }

    // --- Helpers for tests ---
    // Queues a press at `position` for the next frame and its release for the frame after. The events go
    // after anything already queued for that pointer, so consecutive calls make consecutive taps.
    void Tap(Vec2 position, int pointerId = kMousePointerId);
    // Queues a press at `from`, `frames` frames of movement that reach `to` on the last one, and the
    // release at `to` in the frame after that.
    void Swipe(Vec2 from, Vec2 to, int frames, int pointerId = kMousePointerId);

private:
    enum class EventType : uint8_t { Pointer, Key, Back, Text, MousePosition };
    struct Event {
        EventType type = EventType::Pointer;
        int id = 0;
        PointerPhase phase = PointerPhase::Began;
        Vec2 position{0.0f, 0.0f};
        Key key = Key::A;
        bool down = false;
        double time = kAtFrame;
        std::string text;
    };
    using Batch = std::vector<Event>;

    void ApplyQueuedEvents();
    void Queue(size_t frame, Event event);
    size_t FirstFreeFrameFor(int pointerId) const;
    // Applies one event; returns false when it must wait for the next frame.
    bool ApplyPointer(const Event& event);
    bool ApplyKey(const Event& event);
    double TimeOf(const Event& event) const;
    Pointer* FindLivePointer(int id);

    std::vector<Pointer> pointers_;
    std::array<bool, kKeyCount> keyHeld_{};
    std::array<bool, kKeyCount> keyDown_{};
    std::array<bool, kKeyCount> keyUp_{};
    std::array<double, kKeyCount> keyTime_{};
    double frameTime_ = 0.0;
    bool backPressed_ = false;
    std::string text_;
    Vec2 mousePosition_{0.0f, 0.0f};
    Vec2 screenSize_{1280.0f, 720.0f};
    // pending_[0] is applied by the next BeginFrame(), pending_[1] by the one after, and so on.
    std::vector<Batch> pending_;
    TextEntry textEntry_;
};

// A backend's own clock (glfwGetTime, the browser's performance clock) mapped onto the engine's, so that
// the events it reports carry engine times. The backend calls FrameRead where it reads its clock for a
// frame, with what the engine's clock will read in that frame (its clock now plus the frame's seconds).
class EventClock {
public:
    void FrameRead(double backendNow, double engineNow);
    // A reading of the backend's clock as engine time; kAtFrame before the first frame.
    double ToEngine(double backendTime) const;

private:
    bool read_ = false;
    double backendAtFrame_ = 0.0;
    double engineAtFrame_ = 0.0;
};

} // namespace platform
