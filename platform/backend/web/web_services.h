#pragma once

#include "platform/services.h"

// The operating-system calls of the web build: like the local stand-ins (every call recorded and logged),
// and a toast is also shown on the page.
namespace platform {

class WebSystemServices final : public LocalSystemServices {
public:
    void ShowToast(std::string_view text) override;
};

} // namespace platform
