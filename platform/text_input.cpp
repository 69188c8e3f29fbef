#include "platform/text_input.h"

#include "platform/input.h"

#include <utility>

namespace platform {
namespace {

// Typed text without the control characters a keyboard may send with it (Enter, Tab, Backspace).
std::string Printable(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
    return out;
}

} // namespace

void TextEntry::Offer(TextFieldArea area, std::string_view text, size_t limit) {
    offered_ = true;
    offeredSinceFrame_ = true;
    Field next = field_;
    next.offered = true;
    next.active = active_;
    next.area = area;
    next.text = std::string(text);
    next.limit = limit;
    if (next.offered != field_.offered || next.active != field_.active || !(next.area == field_.area) ||
        next.text != field_.text || next.limit != field_.limit) {
        field_ = std::move(next);
        ++revision_;
    }
}

void TextEntry::Begin() {
    if (!offered_ || active_) return;
    active_ = true;
    Publish();
}

void TextEntry::End() {
    if (!active_) return;
    active_ = false;
    Publish();
}

void TextEntry::InjectBegan() {
    pending_.push_back({TextEntryEventKind::Began, {}});
}

void TextEntry::InjectTyped(std::string_view utf8) {
    std::string text = Printable(utf8);
    if (!text.empty()) pending_.push_back({TextEntryEventKind::Typed, std::move(text)});
}

void TextEntry::InjectErased() {
    pending_.push_back({TextEntryEventKind::Erased, {}});
}

void TextEntry::InjectReplaced(std::string_view utf8) {
    pending_.push_back({TextEntryEventKind::Replaced, Printable(utf8)});
}

void TextEntry::InjectDone() {
    pending_.push_back({TextEntryEventKind::Done, {}});
}

void TextEntry::BeginFrame(const Input& input) {
    events_.clear();
    if (!offeredSinceFrame_) offered_ = false;
    offeredSinceFrame_ = false;
    if (!offered_) {
        // The field went away: whatever the platform still sends for it has no field to go to.
        pending_.clear();
        active_ = false;
        Publish();
        return;
    }
    std::vector<TextEntryEvent> queued = std::move(pending_);
    pending_.clear();
    if (!platformEditor_ && active_) {
        if (std::string typed = Printable(input.TextEntered()); !typed.empty())
            queued.push_back({TextEntryEventKind::Typed, std::move(typed)});
        if (input.GetKeyDown(Key::Backspace)) queued.push_back({TextEntryEventKind::Erased, {}});
        if (input.GetKeyDown(Key::Enter)) queued.push_back({TextEntryEventKind::Done, {}});
    }
    for (TextEntryEvent& event : queued) {
        if (event.kind == TextEntryEventKind::Began) {
            if (active_) continue;
            active_ = true;
        } else if (!active_) {
            // Edits and a Done after the entry ended (the game ended it while the platform was still
            // typing) are dropped.
            continue;
        }
        if (event.kind == TextEntryEventKind::Done) active_ = false;
        // The platform's copy now reads what it reported, which the field may cut back to the text it
        // offered before: the platform must look again even when the offered text stays the same.
        if (event.kind == TextEntryEventKind::Replaced) ++revision_;
        events_.push_back(std::move(event));
    }
    Publish();
}

void TextEntry::Publish() {
    if (field_.offered == offered_ && field_.active == active_) return;
    field_.offered = offered_;
    field_.active = active_;
    ++revision_;
}

} // namespace platform
