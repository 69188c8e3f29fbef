#pragma once

#include "core/match_end/result_look.h"
#include "platform/singleton.h"

#include <functional>
#include <string>

namespace platform {
class Widget;
}

// The innings break: the target of the second innings, who chases it, and the button that starts the chase.
namespace cricket {

class MatchTexts;

class TargetScreen : public platform::Singleton<TargetScreen> {
public:
    // `onContinue` starts the second innings (the match model's target-screen step).
    TargetScreen(platform::Widget& parent, const MatchTexts& texts, std::function<void()> onContinue);

    // false opens the panel with the target filled in; true hides it.
    void Hide(bool boolean);
    void UpdateTarget();
    void Continue();

    bool userChases = false;
    std::string targetLine, buttonText, flag;
    platform::Widget* panel() const { return panel_; }

private:
    void Build();

    platform::Widget& parent_;
    const MatchTexts& texts_;
    std::function<void()> onContinue_;
    platform::Widget* panel_ = nullptr;
    result_look::Lifetime lifetime_;
};

} // namespace cricket
