#pragma once

// The review panels over the ground: the leg-before review offer (the user's Yes and No, or the computer's
// panel with its status), the edge review offer, the countdown ring of each (real time: it empties while
// game time stands still), the ball-tracking rows of the review replay in their colours, and the third
// umpire's board.
//
// A component beside the ground controller: it reads the controller once a frame and shows what it says;
// the buttons call the controller's handlers. Widget paths (for taps in tests): "ReviewPanels/Offer/Yes",
// "ReviewPanels/Offer/No", "ReviewPanels/Tracking/Row<i>/Value".
#include "platform/component.h"

#include <array>
#include <string>

namespace platform {
class Button;
class Image;
class Text;
class Widget;
} // namespace platform

namespace cricket {

class GroundController;
class MatchTexts;

class ReviewPanels : public platform::Component {
public:
    ReviewPanels(platform::Widget& root, GroundController& ground, const MatchTexts& texts);
    ~ReviewPanels() override;

    void Awake() override;
    void Update() override;
    // Reads the ground and shows what it says (Update does it every frame).
    void Refresh();

    platform::Widget* Root() const { return panels_; }
    platform::Image* Offer() const { return offer_; }
    platform::Image* Tracking() const { return tracking_; }

private:
    void Build();
    void RefreshOffer();
    void RefreshTracking();
    void RefreshBoard();
    void Yes();
    void No();

    platform::Widget& parent_;
    GroundController& ground_;
    const MatchTexts& texts_;
    platform::Widget* panels_ = nullptr;
    platform::Image* offer_ = nullptr;
    platform::Text* title_ = nullptr;
    platform::Text* status_ = nullptr;
    platform::Text* reviewsLeft_ = nullptr;
    platform::Image* ring_ = nullptr;
    platform::Text* seconds_ = nullptr;
    platform::Button* yes_ = nullptr;
    platform::Button* no_ = nullptr;
    platform::Image* tracking_ = nullptr;
    std::array<platform::Image*, 4> rowBands_{};
    std::array<platform::Text*, 4> rowValues_{};
    platform::Image* board_ = nullptr;
    platform::Image* boardBand_ = nullptr;
    platform::Text* boardText_ = nullptr;
    bool wasShown_ = false;
};

} // namespace cricket
