#pragma once

#include "platform/singleton.h"

namespace platform {
class Widget;
class Image;
} // namespace platform

// The question before the overs are chosen again from team selection: choosing again sets up a new match
// of the mode (its saved match and paid flag go) and reopens the overs page.
namespace cricket::menu {

class ReselectOvers : public platform::Singleton<ReselectOvers> {
public:
    void Build(platform::Widget& menuRoot);

    void ShowMe();
    void Reselect();
    void HideMe();

    bool Showing() const;

private:
    platform::Image* popup_ = nullptr;
};

} // namespace cricket::menu
