#pragma once

#include "platform/singleton.h"

namespace platform {
class Widget;
}

// The popup that asks before the set-up is left from the squad page: Yes gives up the match (its paid flag
// is cleared) and goes back to the mode menu, No returns to the squad page.
namespace cricket::menu {

class WarningTossTWO : public platform::Singleton<WarningTossTWO> {
public:
    void Build(platform::Widget& menuRoot);

    void showMe();
    void hideMe();
    void YesButton();
    void NoButton();

    platform::Widget* page() const { return page_; }

private:
    platform::Widget* page_ = nullptr;
};

} // namespace cricket::menu
