/*
 * Turns a sprite name into RGBA pixels in memory. LoadSpriteImage builds a path under the resource
 * root, checks it, reads the whole file into a buffer and hands that to DecodePng, which can also
 * be called directly with bytes from elsewhere. A failure at any step gives nullopt, which a
 * caller can treat as having no image. Nothing is kept between calls.
 */
#include "platform/backend/gl/sprite_image.h"

#include "platform/log.h"
#include "platform/resources.h"

#include <fstream>
#include <string>

// The decoder is stb_image (Debian's libstb-dev), compiled here for PNG only. A toolchain that cannot see it
// builds without images.
#if __has_include(<stb/stb_image.h>)
#define CRICKET_HAVE_STB_IMAGE 1
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
// Must be defined before the include to take effect; equal to kMaxSpriteSide, so both limits
// agree.
#define STBI_MAX_DIMENSIONS 4096
#include <stb/stb_image.h>
#endif

namespace platform {
namespace {
constexpr std::string_view kTag = "sprites";
constexpr std::streamoff kMaxFileBytes = 16 * 1024 * 1024;
} // namespace

bool SpriteImagesSupported() {
#ifdef CRICKET_HAVE_STB_IMAGE
    return true;
#else
    return false;
#endif
}

std::optional<RgbaImage> DecodePng(std::span<const uint8_t> bytes, std::string_view nameForLog) {
#ifdef CRICKET_HAVE_STB_IMAGE
    // The upper limit also keeps the casts of the size to int lossless: 16 MiB is far below the
    // int maximum.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(kMaxFileBytes)) {
        LogWarning(kTag, "image '", nameForLog, "' is empty or too large");
        return std::nullopt;
    }
    int width = 0;
    int height = 0;
    int channels = 0;
    // Reads just the header, so an oversized image is turned away before its pixels are allocated;
    // the largest accepted one decodes to 4096 x 4096 x 4 bytes, 64 MiB.
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels) ||
        width <= 0 || height <= 0 || width > kMaxSpriteSide || height > kMaxSpriteSide) {
        LogWarning(kTag, "image '", nameForLog, "' is not a PNG of at most ", kMaxSpriteSide,
                   " pixels a side");
        return std::nullopt;
    }
    // The final 4 forces four channels whatever the file holds, and the copy below relies on it;
    // `channels` still reports the file's own count.
    stbi_uc* decoded =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &channels, 4);
    if (!decoded) {
        LogWarning(kTag, "image '", nameForLog, "' is damaged: ", stbi_failure_reason());
        return std::nullopt;
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(decoded, decoded + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(decoded);
    return image;
#else
    LogWarning(kTag, "image '", nameForLog, "' not decoded: this build has no PNG decoder");
    (void)bytes;
    return std::nullopt;
#endif
}

std::optional<RgbaImage> LoadSpriteImage(std::string_view name) {
    const std::string resource = "Sprites/" + std::string(name) + ".png";
    if (!IsSafeResourceName(resource)) {
        LogWarning(kTag, "refused sprite name '", name, "'");
        return std::nullopt;
    }
    std::ifstream in(ResourceRoot() / resource, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure, which the `length <= 0` test catches before the cast to size_t.
    const std::streamoff length = in.tellg();
    if (length <= 0 || length > kMaxFileBytes) {
        LogWarning(kTag, "image '", name, "' is empty, unreadable or too large");
        return std::nullopt;
    }
    in.seekg(0, std::ios::beg);
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), length)) {
        LogWarning(kTag, "image '", name, "' could not be read");
        return std::nullopt;
    }
    return DecodePng(bytes, name);
}

} // namespace platform
