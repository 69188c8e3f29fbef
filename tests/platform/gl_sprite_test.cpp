/*
 * Checks the way of a sprite image from PNG bytes to a textured quad. Decoding and loading are
 * tested on a tiny image held in memory, which one test also writes to a temporary resource
 * folder. These tests are skipped when the decoder is not built in. The last test needs no
 * decoder, because it passes a made-up texture number and size straight to the painting step.
 */
#include "platform/backend/gl/sprite_image.h"
#include "platform/backend/gl/ui_paint.h"
#include "platform/resources.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"

#include <fstream>

#include <gtest/gtest.h>

namespace {

// A 2 x 1 RGBA PNG: an opaque red pixel and a half-transparent blue one.
const std::vector<uint8_t> kTwoPixels = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0xf4,
    0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00, 0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8,
    0xcf, 0xc0, 0x00, 0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00,
    0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class GlSpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!platform::SpriteImagesSupported()) GTEST_SKIP() << "built without the PNG decoder";
    }
};

TEST_F(GlSpriteTest, DecodesAPngToStraightRgba) {
    const auto image = platform::DecodePng(kTwoPixels, "two");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->height, 1);
    // Straight means that colour is not multiplied by alpha: the blue stays 255 beside its alpha
    // of 128, where a multiplied one would be 128.
    EXPECT_EQ(image->pixels, (std::vector<uint8_t>{255, 0, 0, 255, 0, 0, 255, 128}));
}

TEST_F(GlSpriteTest, DamagedOrOversizedImagesAreRefusedWithALogLine) {
    // The signature and header chunk take 33 bytes and the start of the data chunk 8 more, so 45
    // bytes keep a valid header but only 4 of the 14 data bytes.
    std::vector<uint8_t> truncated(kTwoPixels.begin(), kTwoPixels.begin() + 45);
    std::vector<uint8_t> huge = kTwoPixels;
    huge[18] = 0x7f; // width 0x7f0002 in the header
    std::vector<uint8_t> garbage(100, 0x41);
    for (const auto* bytes : {&truncated, &huge, &garbage}) {
        // A new capture for each image makes every refusal log its own line, which must contain
        // the name given to the decoder.
        testing_common::LogCapture log;
        EXPECT_FALSE(platform::DecodePng(*bytes, "broken"));
        EXPECT_TRUE(log.Contains("broken"));
    }
}

TEST_F(GlSpriteTest, SpritesLoadFromTheResourceFolderAndMissingOnesAreQuiet) {
    testing_common::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "Sprites" / "Icons");
    std::ofstream(folder.path() / "Sprites" / "Icons" / "Two.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kTwoPixels.data()),
               static_cast<std::streamsize>(kTwoPixels.size()));
    const auto previous = platform::ResourceRoot();
    platform::SetResourceRoot(folder.path());
    testing_common::LogCapture log;
    const auto image = platform::LoadSpriteImage("Icons/Two");
    const auto missing = platform::LoadSpriteImage("Icons/None");
    // Taken before the next call, because that one is expected to log and would hide whether the
    // missing sprite was quiet.
    const bool quiet = log.lines.empty();
    // This path leads back to the file written above, so the refusal has to come from the form of
    // the name and not from a missing file.
    const auto unsafe = platform::LoadSpriteImage("../Sprites/Icons/Two");
    // The root is put back before the checks, since a failed ASSERT_TRUE leaves the test at once
    // and later tests would look in a deleted folder.
    platform::SetResourceRoot(previous);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 2);
    EXPECT_FALSE(missing);
    EXPECT_TRUE(quiet);
    EXPECT_FALSE(unsafe);
    EXPECT_TRUE(log.Contains("refused"));
}

TEST(GlPaintTextureTest, AspectFillsAndTintMapOntoTheTexture) {
    platform::Image image("Logo", "Icons/Logo");
    image.SetColor(platform::Color{1, 0.5f, 0.5f, 1});
    std::vector<platform::UiQuad> quads;
    // A 2:1 texture fitted into a square keeps its shape, centred.
    image.SetPreserveAspect(true);
    // The 200 x 100 texture is scaled to the full width of 100 and so becomes 50 high. The 50 rows
    // left over are split evenly, which puts its top at 25.
    platform::PaintTexture(image, {0, 0, 100, 100}, 7, {200, 100}, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].kind, platform::QuadKind::Texture);
    EXPECT_EQ(quads[0].texture, 7u);
    EXPECT_EQ(quads[0].rect, (platform::Rect{0, 25, 100, 50}));
    EXPECT_EQ(quads[0].top, (platform::Color{1, 0.5f, 0.5f, 1}));

    // A vertical fill from the bottom shows the bottom of the texture.
    quads.clear();
    image.SetPreserveAspect(false);
    image.SetFillMethod(platform::FillMethod::Vertical);
    image.SetFillAmount(0.25f);
    // The lowest quarter covers rows 75 to 100, and the texture is read from 0.75 to 1 to match.
    // Reading all of it would squash the picture into the strip.
    platform::PaintTexture(image, {0, 0, 100, 100}, 7, {200, 100}, quads);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].rect, (platform::Rect{0, 75, 100, 25}));
    EXPECT_FLOAT_EQ(quads[0].uvMin.y, 0.75f);
    EXPECT_FLOAT_EQ(quads[0].uvMax.y, 1.0f);

    // The list is emptied so that the check sees only what the next call adds, which for an amount
    // of zero must be nothing.
    quads.clear();
    image.SetFillAmount(0.0f);
    platform::PaintTexture(image, {0, 0, 100, 100}, 7, {200, 100}, quads);
    EXPECT_TRUE(quads.empty());
}

} // namespace
