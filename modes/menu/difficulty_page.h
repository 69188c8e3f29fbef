#pragma once

#include "platform/singleton.h"

#include <string>

namespace platform {
class Widget;
class Image;
} // namespace platform

// A page with only the difficulty choice, for the quick match and the first tournaments. Team selection
// carries the same buttons, so nothing in the menu's own flow opens this page.
namespace cricket::menu {

class DifficultyPageTWO : public platform::Singleton<DifficultyPageTWO> {
public:
    void Build(platform::Widget& menuRoot);

    void showMe();
    void hideMe();
    void EasyButtonOnClicked();
    void MediumButtonOnClicked();
    void HardButtonOnClicked();
    void ContinueButtonOnClicked();
    void BackButtonOnClicked();

private:
    void Choose(const std::string& difficulty);

    platform::Image* page_ = nullptr;
};

} // namespace cricket::menu
