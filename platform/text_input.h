#pragma once

#include "platform/math.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Typing into one text field at a time, the same way on every platform.
//
// The field offers itself every frame it is on screen (where it is, what it holds, how long it may grow),
// begins entry when the player taps it, and reads the edits of each frame as events; it applies them with its
// own rules (whole characters, a limit, allowed letters) and offers the result again, so a platform that
// keeps its own copy of the text follows.
//
// Where the edits come from:
// - a keyboard (desktop, tests): the typed text, Backspace and Enter of the Input while entry is active;
// - a platform editor (a phone's browser): a hidden input element laid over the offered field, so a tap on
//   the field lands on it and the phone's keyboard opens; it reports its whole text after every change
//   (autocorrect and pasting rewrite more than the last letter), and Enter, Done or losing focus end entry.
namespace platform {

class Input;

enum class TextEntryEventKind : uint8_t {
    Began,    // the platform focused the field by itself (the player tapped the platform's editor)
    Typed,    // `text` was added at the end
    Erased,   // the last character was deleted
    Replaced, // the platform's copy now reads `text`
    Done,     // Enter, the keyboard's Done key, or the platform's editor lost the focus
};

struct TextEntryEvent {
    TextEntryEventKind kind = TextEntryEventKind::Typed;
    std::string text;
};

// A field's rectangle in screen pixels (top-left origin, as the pointers of input.h).
struct TextFieldArea {
    Vec2 position{0.0f, 0.0f};
    Vec2 size{0.0f, 0.0f};
    bool Contains(Vec2 point) const {
        return point.x >= position.x && point.y >= position.y && point.x < position.x + size.x &&
               point.y < position.y + size.y;
    }
    bool operator==(const TextFieldArea&) const = default;
};

class TextEntry {
public:
    // --- The field's side ---
    // Offers the field for this frame. A field that is not offered again in the next frame is withdrawn and
    // its entry ends (the page closed), so nothing keeps a phone's keyboard open behind the game's back.
    void Offer(TextFieldArea area, std::string_view text, size_t limit);
    // Starts entry into the offered field; ignored when no field is offered.
    void Begin();
    void End();
    bool Active() const { return active_; }
    bool Offered() const { return offered_; }

    // The edits of the current frame, in the order they came.
    const std::vector<TextEntryEvent>& Events() const { return events_; }

    // --- The platform's side ---
    // A platform whose own editor keeps the text says so once; its edits then come only through the Inject
    // calls, and the Input's typed text and keys are left to the game's other uses.
    void SetPlatformEditor(bool own) { platformEditor_ = own; }
    bool PlatformEditor() const { return platformEditor_; }

    // Queued for the next frame, as the Input's own events.
    void InjectBegan();
    void InjectTyped(std::string_view utf8);
    void InjectErased();
    void InjectReplaced(std::string_view utf8);
    void InjectDone();

    // What the platform's editor shows: the offered field (or none) and whether it is being typed into.
    struct Field {
        bool offered = false;
        bool active = false;
        TextFieldArea area;
        std::string text;
        size_t limit = 0;
    };
    const Field& field() const { return field_; }
    // Changes whenever field() does, and after every Replaced edit (the platform's copy may then differ
    // from the field's text), so the platform touches its editor only then.
    uint64_t revision() const { return revision_; }

    // Called by Input::BeginFrame after the frame's input is applied: withdraws a field that was not
    // offered in the previous frame and turns the queued edits (and, without a platform editor, the typed
    // text and keys) into this frame's events.
    void BeginFrame(const Input& input);

private:
    void Publish();

    std::vector<TextEntryEvent> pending_;
    std::vector<TextEntryEvent> events_;
    Field field_;
    uint64_t revision_ = 0;
    bool offered_ = false;
    bool offeredSinceFrame_ = false;
    bool active_ = false;
    bool platformEditor_ = false;
};

} // namespace platform
