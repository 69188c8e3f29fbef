#pragma once

#include "platform/singleton.h"

#include <functional>
#include <string>

namespace platform {
class Widget;
class Image;
} // namespace platform

// The confirmation of a tournament's or level's entry fee before it is paid: the match length, the mode and
// the fee. Its first button runs the confirmed step (the payment and what follows), its second closes it.
namespace cricket::menu {

class EntryFeeConfirmation : public platform::Singleton<EntryFeeConfirmation> {
public:
    // The three lines for the current mode and overs choice: "<overs> Overs", "<mode> Level" and
    // "Entry fee: <fee> Ticket(s)" in the player's language.
    struct Lines {
        std::string overs;
        std::string mode;
        std::string fee;
    };
    static Lines CurrentLines();

    void Build(platform::Widget& menuRoot);

    // Opens the popup; `onConfirm` runs when the player confirms.
    void ShowMe(std::function<void()> onConfirm = {});
    void HideMe();
    bool Showing() const;

private:
    platform::Image* popup_ = nullptr;
    std::function<void()> onConfirm_;
    std::function<void()> backBefore_;
};

} // namespace cricket::menu
