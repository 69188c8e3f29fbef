#pragma once

#include "platform/math.h"
#include "platform/singleton.h"

#include <string>
#include <string_view>

namespace platform {
class Widget;
class Text;
class Button;
class Image;
class Random;
} // namespace platform

// The coin toss before the match: swipe to flip, call heads or tails, then bat or bowl (or hear the
// computer's choice), and on to the ground.
namespace cricket::menu {

// ---- The rules of the toss, apart from the page.

// Whether a drag from `from` to `to` (screen pixels, y down) flips the coin: it goes up the screen and its
// direction's horizontal part is strictly between -0.5 and 0.5. A drag shorter than 0.00001 is refused.
bool AcceptTossSwipe(platform::Vec2 from, platform::Vec2 to);
// The coin for a draw of 0 to 99: "tail" above 50, else "heads" (heads 51 in 100).
std::string_view CoinFor(int draw);
std::string_view DrawCoin(platform::Random& random);
// The computer, having won the toss, for a draw of 0 to 3: below 2 it bats (the user bowls first, 0),
// otherwise it bowls (1). The answer is the value of CONTROLLER::meFirstBatting.
int ComputerTossChoice(int draw);
int DrawComputerChoice(platform::Random& random);
// The lost toss's line: text 408 without "# " and with "$" replaced by the computer's choice.
std::string LostTossLine(std::string_view pattern, std::string_view choice);

class TossPageTWO : public platform::Singleton<TossPageTWO> {
public:
    enum class State { Hidden, Swipe, Call, Flipping, Won, Lost };

    static constexpr float kCallButtonsDelay = 0.5f;
    static constexpr float kCoinStartDelay = 0.2f;
    static constexpr float kSpinSeconds = 1.0f;
    static constexpr float kVerdictDelay = 2.0f;

    explicit TossPageTWO(platform::Random& random) : random_(random) {}

    void Build(platform::Widget& menuRoot);
    // Swipe input and the coin's spin.
    void Update() override;

    // Opens the page on the next frame (showMeDelay).
    void showMe();
    void showMeDelay();
    void HideMe();

    void HeadsButton();
    void TailButton();
    // After a won toss.
    void BatButton();
    void BowlButton();
    // Reads the mode's overs choice, then GotoGroundScene.
    void Continue();
    void GotoGroundScene();
    void Back();
    // The rewarded toss-again offer: 1 (watched) returns the page to the call.
    void RVSelected(int output);

    State state() const { return state_; }
    const std::string& userCall() const { return call_; }
    const std::string& coinResult() const { return result_; }
    platform::Widget* page() const { return page_; }

private:
    void Call(std::string call);
    void EnterSwipe();
    // The swipe's press and release; a press made while the page is opening counts.
    void FollowSwipe();
    void Layout();
    void ShowVerdict();
    platform::Routine OpenNextFrame();
    platform::Routine ShowCallButtons();
    platform::Routine FlipCoin();

    platform::Random& random_;
    State state_ = State::Hidden;
    std::string call_, result_;
    bool tracking_ = false;
    // Between showMe and the frame the page opens: a swipe started then is the player's first flip.
    bool opening_ = false;
    platform::Vec2 dragStart_{0, 0};
    float spin_ = 0;
    bool spinning_ = false;

    platform::Widget* page_ = nullptr;
    platform::Widget* card_ = nullptr;
    platform::Text* title_ = nullptr;
    platform::Text* myFlag_ = nullptr;
    platform::Text* theirFlag_ = nullptr;
    platform::Image* coin_ = nullptr;
    platform::Text* coinFace_ = nullptr;
    platform::Text* hint_ = nullptr;
    platform::Text* line1_ = nullptr;
    platform::Text* line2_ = nullptr;
    platform::Button* heads_ = nullptr;
    platform::Button* tails_ = nullptr;
    platform::Button* bat_ = nullptr;
    platform::Button* bowl_ = nullptr;
    platform::Button* continue_ = nullptr;
};

} // namespace cricket::menu
