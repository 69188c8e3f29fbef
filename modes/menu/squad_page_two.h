#pragma once

#include "platform/singleton.h"

#include <string>
#include <vector>

namespace platform {
class Widget;
class Image;
class Text;
class Button;
} // namespace platform

namespace cricket {
struct TeamInfo;
}

// The squad page: both squads of the match (only the user's in the level modes), the checks of captains,
// keepers and bowlers before the toss, the player editor behind each row, and the hand-over to the toss.
namespace cricket::menu {

class SquadPageTWO : public platform::Singleton<SquadPageTWO> {
public:
    // Builds the page (hidden) under the menu's root widget.
    void Build(platform::Widget& menuRoot);

    // Opens the page on the current set-up (CONTROLLER.myTeamIndex and opponentTeamIndex).
    void ShowMe();
    void HideMe();

    platform::Widget* page() const { return page_; }

private:
    platform::Widget* page_ = nullptr;
};

} // namespace cricket::menu
