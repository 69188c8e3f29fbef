#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// Images for named sprites: resources/Sprites/<name>.png, decoded to RGBA. A sprite with no image file is
// drawn procedurally (see ui_paint.h), so the game needs none of them to look finished.
namespace platform {

struct RgbaImage {
    int width = 0;
    int height = 0;
    // Straight (not premultiplied) RGBA, rows from the top.
    std::vector<uint8_t> pixels;
};

// Larger images are refused: no sprite needs more, and a hostile header cannot ask for gigabytes.
inline constexpr int kMaxSpriteSide = 4096;

// False in a build without the PNG decoder; then every sprite is procedural.
bool SpriteImagesSupported();
// Decodes a PNG; nullopt with a log line naming `nameForLog` when it is damaged or too large.
std::optional<RgbaImage> DecodePng(std::span<const uint8_t> bytes, std::string_view nameForLog);
// Loads resources/Sprites/<name>.png; nullopt when there is none (quietly: most sprites have no image) or
// when it is unsafe, damaged or too large (with a log line).
std::optional<RgbaImage> LoadSpriteImage(std::string_view name);

} // namespace platform
