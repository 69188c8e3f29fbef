#pragma once

#include "platform/http.h"

#include <memory>

// The HTTP client of the desktop and test builds, over libcurl's multi interface: Poll() moves every
// transfer along without waiting, so a slow server never stalls a frame.
namespace platform {

std::unique_ptr<HttpClient> MakeNativeHttpClient(const HttpOptions& options = {});

} // namespace platform
