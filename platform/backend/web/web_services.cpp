/*
 * Passes a toast to the local services first, then to the page's showToast function if it has one.
 */
#include "platform/backend/web/web_services.h"

#include <emscripten.h>
#include <string>

namespace platform {
namespace {

// clang-format off
EM_JS(void, cricket_show_toast, (const char* text), {
    if (typeof Module["showToast"] === "function") Module["showToast"](UTF8ToString(text));
});
// clang-format on

} // namespace

void WebSystemServices::ShowToast(std::string_view text) {
    LocalSystemServices::ShowToast(text);
    // UTF8ToString reads up to a zero byte, which a string_view need not have.
    const std::string copy(text);
    cricket_show_toast(copy.c_str());
}

} // namespace platform
