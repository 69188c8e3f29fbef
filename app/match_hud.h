#pragma once

#include "platform/math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Button;
class Image;
class Text;
class Widget;
} // namespace platform

// The match's heads-up display over the ground: the bowling meters, the batting timing meter with its
// grade, the swipe's trail and direction, the power ring, Run and Cancel, the pause button, the free-hit
// sign, the chase's target line and the resume countdown. The scoreboard strip with the over's balls is the
// scorecards' (app/ground_setup.cpp); the HUD keeps clear of it.
//
// Layout: everything is placed from the canvas size, so an upright phone (390 x 844), the same phone held
// sideways and a desktop window each get a layout that fits; it is built again when the canvas changes.
namespace cricket {

class GroundController;
class MatchTexts;

class MatchHud {
public:
    // Builds the HUD under `root` (it fills it). `onPause` is the pause button's action.
    MatchHud(platform::Widget& root, GroundController& ground, const MatchTexts& texts,
             std::function<void()> onPause);
    ~MatchHud();
    MatchHud(const MatchHud&) = delete;
    MatchHud& operator=(const MatchHud&) = delete;

    // Reads the ground once a frame and shows what it says.
    void Refresh();
    // Screenshots and the layout checks: every widget of the bowling or of the batting side at once, with
    // sample values, whatever the ground says.
    enum class Preview { None, Bowling, Batting };
    void ShowPreview(Preview preview);

    platform::Widget* Root() const { return hud_; }
    // Height (reference units) kept free at the bottom of the screen for the scoreboard strip.
    static float StripRoom(platform::Vec2 canvas);

private:
    struct Widgets;
    void Build();
    void RefreshBowling(bool shown);
    void RefreshBatting(bool shown);
    void RefreshTrail();
    void RefreshBanners();
    std::string GradeText(const std::string& ids) const;
    // Text `index` in the player's language, or `english` where the table has none.
    std::string Say(int index, std::string_view english) const;

    platform::Widget& parent_;
    GroundController& ground_;
    const MatchTexts& texts_;
    std::function<void()> onPause_;
    platform::Widget* hud_ = nullptr;
    std::unique_ptr<Widgets> w_;
    platform::Vec2 builtFor_{0.0f, 0.0f};
    Preview preview_ = Preview::None;
    bool everything_ = false; // a preview is shown
    int lastSector_ = -1;
    double sectorShownAt_ = -100;
    long long sectorBall_ = -1;
};

} // namespace cricket
