#pragma once

#include "platform/component.h"

#include <functional>

// The device back key (Escape on desktop, the browser's back on the web, the phone's back button): the page
// or panel that opens registers what it does, so one handler per scene serves every page.
namespace cricket::ui {

// Makes `action` what the back key does from now on (the page that opens registers its own).
void SetBackAction(std::function<void()> action);
// The back key does nothing until a page registers again (while a scene loads, say).
void ClearBackAction();
bool HasBackAction();
// The operation registered now (a popup keeps it to give it back when it closes).
std::function<void()> CurrentBackAction();
// Runs the registered operation; false when there is none.
bool RunBackAction();

// A popup over a page takes the back key while it is open and gives the page's own operation back when it
// closes (or clears the key when the page had none).
class BackKeyOverlay {
public:
    void Open(std::function<void()> onBack);
    void Close();

private:
    std::function<void()> previous_;
};

// Runs the registered back action when the device back key is pressed. One per scene that has pages.
class MenuBackKey : public platform::Component {
public:
    void Update() override;
};

} // namespace cricket::ui
