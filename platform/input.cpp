/*
 * Turns injected events into the state of pointers, keys, back button and text that holds for one
 * frame. The Inject methods, Tap and Swipe only queue events in pending_, which has one batch for
 * each coming frame; BeginFrame takes the front batch and applies it. An event that would hide an
 * earlier change of the same pointer or key is carried into the next batch, so a quick press and
 * release are both seen. EventClock stands apart and converts backend times to engine times.
 */
#include "platform/input.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace platform {
namespace {

constexpr std::string_view kTag = "Input";

// KeyName indexes this by the key's number, so the order here has to follow the Key enumerators.
constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "A",      "B",         "C",      "D",         "E",          "F",           "G",
    "H",      "I",         "J",      "K",         "L",          "M",           "N",
    "O",      "P",         "Q",      "R",         "S",          "T",           "U",
    "V",      "W",         "X",      "Y",         "Z",          "Digit0",      "Digit1",
    "Digit2", "Digit3",    "Digit4", "Digit5",    "Digit6",     "Digit7",      "Digit8",
    "Digit9", "Left",      "Right",  "Up",        "Down",       "Space",       "Enter",
    "Escape", "Backspace", "Tab",    "LeftShift", "RightShift", "LeftControl", "RightControl"};

bool IsFinite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// These phases must stay visible for a whole frame, so a pointer in one of them takes no further
// event until the next.
bool ChangedThisFrame(PointerPhase phase) {
    return phase == PointerPhase::Began || phase == PointerPhase::Ended || phase == PointerPhase::Canceled;
}

bool ValidKey(Key key) {
    return static_cast<int>(key) < kKeyCount;
}

} // namespace

std::string_view KeyName(Key key) {
    if (!ValidKey(key)) return "?";
    return kKeyNames[static_cast<size_t>(key)];
}

void Input::BeginFrame() {
    BeginFrame(frameTime_);
}

// A time that is not finite leaves the previous frame time in use. Events are applied before the
// text entry runs, so it sees this frame's input.
void Input::BeginFrame(double frameTime) {
    if (std::isfinite(frameTime)) frameTime_ = frameTime;
    ApplyQueuedEvents();
    textEntry_.BeginFrame(*this);
}

void Input::ApplyQueuedEvents() {
    // Pointers that ended were left in the list for the frame in which they did; they go now,
    // which also frees their id for a new press.
    std::erase_if(pointers_, [](const Pointer& p) {
        return p.phase == PointerPhase::Ended || p.phase == PointerPhase::Canceled;
    });
    for (Pointer& p : pointers_) {
        p.phase = PointerPhase::Stationary;
        p.delta = Vec2(0.0f, 0.0f);
    }
    // Only the marks of a change are cleared; keyHeld_ lasts until a release is applied.
    keyDown_.fill(false);
    keyUp_.fill(false);
    backPressed_ = false;
    text_.clear();
    if (pending_.empty()) return;

    // Taken out of the queue before it is applied, so that the front of pending_ is then the next
    // frame's batch, where waiting events go.
    Batch batch = std::move(pending_.front());
    pending_.erase(pending_.begin());

    // Once one event of a pointer or key waits, every later event of it waits too, so their order holds.
    Batch carried;
    std::vector<int> carriedPointers;
    std::array<bool, kKeyCount> carriedKeys{};
    bool carriedBack = false;
    for (Event& event : batch) {
        bool wait = false;
        switch (event.type) {
        case EventType::Pointer: {
            const bool alreadyWaiting =
                std::find(carriedPointers.begin(), carriedPointers.end(), event.id) != carriedPointers.end();
            wait = alreadyWaiting || !ApplyPointer(event);
            if (wait && !alreadyWaiting) carriedPointers.push_back(event.id);
            // A mouse event that has to wait does not move the mouse until the frame in which it
            // is applied.
            if (!wait && event.id == kMousePointerId) mousePosition_ = event.position;
            break;
        }
        case EventType::Key: {
            const size_t index = static_cast<size_t>(event.key);
            wait = carriedKeys[index] || !ApplyKey(event);
            if (wait) carriedKeys[index] = true;
            break;
        }
        case EventType::Back:
            // One back press is reported per frame: three in one batch come out over three frames.
            wait = carriedBack || backPressed_;
            if (wait)
                carriedBack = true;
            else
                backPressed_ = true;
            break;
        case EventType::Text:
            text_ += event.text;
            break;
        case EventType::MousePosition:
            mousePosition_ = event.position;
            break;
        }
        if (wait) carried.push_back(std::move(event));
    }
    if (carried.empty()) return;
    if (pending_.empty()) pending_.emplace_back();
    Batch& next = pending_.front();
    // Carried events happened before those already queued for the next frame, so they go in front
    // of them.
    next.insert(next.begin(), std::make_move_iterator(carried.begin()),
                std::make_move_iterator(carried.end()));
}

Pointer* Input::FindLivePointer(int id) {
    for (Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

const Pointer* Input::FindPointer(int id) const {
    for (const Pointer& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

// Returns false when the event must wait for the next frame, and true when it is used up, whether
// applied or ignored.
bool Input::ApplyPointer(const Event& event) {
    Pointer* pointer = FindLivePointer(event.id);
    if (event.phase == PointerPhase::Began) {
        if (!pointer) {
            pointers_.push_back(
                {event.id, PointerPhase::Began, event.position, Vec2(0.0f, 0.0f), TimeOf(event)});
            return true;
        }
        if (ChangedThisFrame(pointer->phase)) return false;
        // The backend lost a release: the old touch is canceled now and the new one begins next frame.
        LogWarning(kTag, "pointer ", event.id, " began again while down; the earlier press is canceled");
        pointer->phase = PointerPhase::Canceled;
        // The press waits; by the next frame the canceled pointer has been dropped, and the press
        // then starts a new one.
        return false;
    }
    if (!pointer) {
        LogWarning(kTag, "event for pointer ", event.id, " that is not down; ignored");
        // Counted as used up, because an event that waited for a pointer that is not down would be
        // carried from frame to frame.
        return true;
    }
    if (ChangedThisFrame(pointer->phase)) return false;
    // Several moves in one frame add up: from x 10 to 14 and then 15 gives a delta of 5.
    pointer->delta += event.position - pointer->position;
    pointer->position = event.position;
    pointer->time = TimeOf(event);
    if (event.phase == PointerPhase::Ended || event.phase == PointerPhase::Canceled) {
        pointer->phase = event.phase;
    } else if (pointer->delta != Vec2(0.0f, 0.0f)) {
        pointer->phase = PointerPhase::Moved;
    }
    return true;
}

// Lets a key change once per frame and returns false for a change that must wait. Press, release
// and press in one batch become down in the first frame, up in the second and down again in the
// third.
bool Input::ApplyKey(const Event& event) {
    const size_t index = static_cast<size_t>(event.key);
    if (event.down) {
        if (keyHeld_[index]) return true; // auto-repeat of a held key
        if (keyUp_[index]) return false;
        keyHeld_[index] = true;
        keyDown_[index] = true;
        keyTime_[index] = TimeOf(event);
        return true;
    }
    if (!keyHeld_[index]) return true; // released a key pressed before the game had focus
    if (keyDown_[index]) return false;
    keyHeld_[index] = false;
    keyUp_[index] = true;
    keyTime_[index] = TimeOf(event);
    return true;
}

bool Input::GetKey(Key key) const {
    return ValidKey(key) && keyHeld_[static_cast<size_t>(key)];
}
bool Input::GetKeyDown(Key key) const {
    return ValidKey(key) && keyDown_[static_cast<size_t>(key)];
}
bool Input::GetKeyUp(Key key) const {
    return ValidKey(key) && keyUp_[static_cast<size_t>(key)];
}
double Input::KeyTime(Key key) const {
    return ValidKey(key) ? keyTime_[static_cast<size_t>(key)] : 0.0;
}

// A negative or non-finite time stands for "no time given", and the frame's own time is used.
double Input::TimeOf(const Event& event) const {
    return event.time >= 0.0 && std::isfinite(event.time) ? event.time : frameTime_;
}

void Input::SetScreenSize(int width, int height) {
    SetScreenSize(Vec2(static_cast<float>(width), static_cast<float>(height)));
}

void Input::SetScreenSize(Vec2 size) {
    // Written as negated comparisons so that NaN, for which every comparison is false, is refused
    // as well.
    if (!(size.x > 0.0f) || !(size.y > 0.0f) || !IsFinite(size)) {
        LogWarning(kTag, "screen size ", size.x, " x ", size.y, " refused");
        return;
    }
    screenSize_ = size;
}

// Frame 0 is the batch the next BeginFrame takes. Frames skipped over get empty batches, which
// keep later events at their distance.
void Input::Queue(size_t frame, Event event) {
    if (pending_.size() <= frame) pending_.resize(frame + 1);
    pending_[frame].push_back(std::move(event));
}

// Searches from the last batch back and returns the index just after the latest one that holds an
// event of this pointer, or 0 if there is none. After a Tap into an empty queue, which fills
// batches 0 and 1, the next gesture of that pointer starts at 2.
size_t Input::FirstFreeFrameFor(int pointerId) const {
    for (size_t i = pending_.size(); i > 0; --i)
        for (const Event& event : pending_[i - 1])
            if (event.type == EventType::Pointer && event.id == pointerId) return i;
    return 0;
}

void Input::InjectPointer(int id, PointerPhase phase, Vec2 position, double time) {
    if (id < 0 || !IsFinite(position)) {
        LogWarning(kTag, "pointer event refused: id ", id, " at ", position.x, ", ", position.y);
        return;
    }
    Event event;
    event.type = EventType::Pointer;
    event.id = id;
    event.phase = phase;
    event.position = position;
    event.time = time;
    Queue(0, std::move(event));
}

void Input::InjectKey(Key key, bool down, double time) {
    // ApplyKey and ApplyQueuedEvents index their arrays by key without checking, so an invalid key
    // has to be stopped here.
    if (!ValidKey(key)) {
        LogWarning(kTag, "key ", static_cast<int>(key), " out of range; ignored");
        return;
    }
    Event event;
    event.type = EventType::Key;
    event.key = key;
    event.down = down;
    event.time = time;
    Queue(0, std::move(event));
}

void Input::InjectBack() {
    Event event;
    event.type = EventType::Back;
    Queue(0, std::move(event));
}

void Input::InjectText(std::string_view utf8) {
    if (utf8.empty()) return;
    Event event;
    event.type = EventType::Text;
    event.text = std::string(utf8);
    Queue(0, std::move(event));
}

void Input::InjectMousePosition(Vec2 position) {
    if (!IsFinite(position)) {
        LogWarning(kTag, "mouse position refused: not a finite value");
        return;
    }
    Event event;
    event.type = EventType::MousePosition;
    event.position = position;
    Queue(0, std::move(event));
}

// Drops the queued pointer events first, so that none of them follows the cancel, then queues a
// cancel for each pointer still down. The pointers change only at the next BeginFrame. Those
// already ended are passed over, as they will be gone by then.
void Input::CancelAllPointers() {
    for (Batch& batch : pending_)
        std::erase_if(batch, [](const Event& e) { return e.type == EventType::Pointer; });
    std::erase_if(pending_, [](const Batch& batch) { return batch.empty(); });
    for (const Pointer& p : pointers_)
        if (p.phase != PointerPhase::Ended && p.phase != PointerPhase::Canceled)
            InjectPointer(p.id, PointerPhase::Canceled, p.position);
}

void Input::Tap(Vec2 position, int pointerId) {
    const size_t frame = FirstFreeFrameFor(pointerId);
    Event event;
    event.type = EventType::Pointer;
    event.id = pointerId;
    event.position = position;
    event.phase = PointerPhase::Began;
    Queue(frame, event);
    event.phase = PointerPhase::Ended;
    // The release has a batch of its own, so the press is seen for a full frame without relying on
    // events being carried over.
    Queue(frame + 1, event);
}

// Fills frames + 2 batches: the press, the moves and the release. With 4 frames from x 0 to 100
// the moves go to 25, 50, 75 and 100 in the four batches after the press.
void Input::Swipe(Vec2 from, Vec2 to, int frames, int pointerId) {
    if (frames < 1) {
        LogWarning(kTag, "swipe over ", frames, " frames; made over 1");
        frames = 1;
    }
    const size_t first = FirstFreeFrameFor(pointerId);
    Event event;
    event.type = EventType::Pointer;
    event.id = pointerId;
    event.position = from;
    event.phase = PointerPhase::Began;
    Queue(first, event);
    event.phase = PointerPhase::Moved;
    for (int i = 1; i <= frames; ++i) {
        event.position = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
        Queue(first + static_cast<size_t>(i), event);
    }
    // The release is at the place of the last move, so it adds no movement of its own.
    event.position = to;
    event.phase = PointerPhase::Ended;
    Queue(first + static_cast<size_t>(frames) + 1, event);
}

// Notes the same moment on both clocks; ToEngine measures event times from this pair, so it should
// be called afresh each time the frame's clock is read.
void EventClock::FrameRead(double backendNow, double engineNow) {
    engineAtFrame_ = engineNow;
    backendAtFrame_ = backendNow;
    read_ = true;
}

// Keeps the event's distance from the frame: with engine 10.0 read at backend 500.0, an event at
// 499.75 becomes 9.75. Without a reading, or with a time that is not finite, it gives kAtFrame.
// The result is held at 0 or above, since Input takes a negative time as none given.
double EventClock::ToEngine(double backendTime) const {
    if (!read_ || !std::isfinite(backendTime)) return kAtFrame;
    return std::max(0.0, engineAtFrame_ + (backendTime - backendAtFrame_));
}

} // namespace platform
