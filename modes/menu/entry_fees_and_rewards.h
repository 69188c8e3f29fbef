#pragma once

#include "platform/math.h"
#include "platform/singleton.h"

#include <string>
#include <vector>

namespace platform {
class Widget;
class Image;
class Text;
} // namespace platform

// The overs page: the match lengths the mode offers, each with its entry fee. Choosing one stores the mode's
// overs choice, pays the quick match's fee, and opens team selection. A player short of the fee is told so
// and stays on the page.
namespace cricket::menu {

class EntryFeesAndRewards : public platform::Singleton<EntryFeesAndRewards> {
public:
    // The overs choices (indices into CONTROLLER::Overs) the mode's buttons offer, in button order: quick
    // match 3, 5, 10; T20 and the leagues 10, 20; World Cup 20, 30, 50; test match 15, 30, 60, 90 a day.
    static std::vector<int> OversChoicesFor(int playMode);
    // The choice button `option` of the mode stores; -1 when the mode has no such button.
    static int StoredIndexFor(int playMode, int option);

    void Build(platform::Widget& menuRoot);
    void Update() override;

    void ShowMe();
    void HideMe();
    // A button of the page: one-day modes, and the test match's lengths.
    void SelectOvers(int option);
    void TMSelectOvers(int option);
    void Back();

    platform::Image* page() const { return page_; }
    // The popup of a player short of tickets is open.
    bool ShortOfTicketsShowing() const;

private:
    void Choose(int playMode, int option);
    void ShowShortOfTickets();
    void FitToScreen();

    platform::Image* page_ = nullptr;
    platform::Image* card_ = nullptr;
    platform::Widget* options_ = nullptr;
    platform::Image* short_ = nullptr;
    platform::Text* tickets_ = nullptr;
    int shownOptions_ = 0;
    platform::Vec2 fittedCanvas_{0, 0};
};

} // namespace cricket::menu
