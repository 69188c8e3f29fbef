#pragma once

#include "platform/http.h"

#include <memory>

// The HTTP client of the web build, over the browser's fetch: the same address policy as the native client
// (CheckUrl, plain http only to this machine, redirects only to https), a whole-request timeout, a size
// limit on answers, and answers handed to their callbacks from Poll() on the game thread. The browser hides
// why a request failed (no address, refused, blocked by the server's cross-origin policy): all of them read
// "could not connect".
namespace platform {

std::unique_ptr<HttpClient> MakeFetchHttpClient(const HttpOptions& options = {});

} // namespace platform
