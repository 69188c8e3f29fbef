/*
 * Runs the engine on a hidden desktop window and checks the result by reading pixels back. The
 * fixture hands the backend to the engine, keeps a plain pointer to it and turns on frame capture;
 * a test then adds widgets, runs some frames and compares single points with expected colours. One
 * test skips the engine's frame and drives the renderer directly to imitate a denser screen. The
 * sound tests at the end need no window and accept machines with or without an audio device.
 */
#include "platform/backend/desktop/desktop_backend.h"
#include "platform/backend/desktop/freetype_text.h"
#include "platform/backend/desktop/openal_audio.h"
#include "platform/backend/gl/gl_api.h"
#include "platform/backend/gl/gl_renderer.h"
#include "platform/backend/gl/sprite_image.h"
#include "platform/engine.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"

#include <cstdlib>
#include <fstream>

#include <gtest/gtest.h>

// These open a real (hidden) window, so they run under a display: scripts/test runs them with xvfb-run.
namespace {

using platform::Color;
using platform::DesktopBackend;
using platform::Vec2;

// Signed integers let -1 mark a point outside the frame and let channels be subtracted without
// wrapping round.
struct Pixel {
    int r, g, b;
};

class DesktopWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!DesktopBackend::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
        platform::DesktopOptions options;
        options.visible = false;
        options.vsync = false;
        options.audioDevice = "none";
        // A known background lets the tests tell an empty place from one that was drawn on.
        options.clearColour = kSky;
        auto backend = std::make_unique<DesktopBackend>(options);
        // The pointer is taken before the backend is moved into the engine. The engine owns it
        // from then on, so this pointer is valid only as long as the engine lives.
        window = backend.get();
        engine = std::make_unique<platform::Engine>(std::move(backend));
        ASSERT_TRUE(window->Ready());
        window->SetCaptureFrames(true);
    }

    // Takes a point counted from the top left and finds its four bytes in the captured frame. In a
    // frame 1280 wide, point (5, 5) starts at byte (5 * 1280 + 5) * 4 = 25620.
    Pixel At(int x, int y) {
        int w = 0;
        int h = 0;
        const auto& pixels = window->CapturedFrame(w, h);
        EXPECT_TRUE(x >= 0 && y >= 0 && x < w && y < h) << x << "," << y << " outside " << w << "x" << h;
        // EXPECT_TRUE records a failure but carries on, so this return is what keeps the read
        // inside the buffer.
        if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Turns each channel from 0..1 into a rounded byte, so 0.5 becomes 128, and lets it differ by
    // the tolerance to allow for blending and rounding on the graphics driver.
    static bool Near(Pixel p, Color c, int tolerance = 12) {
        return std::abs(p.r - static_cast<int>(c.r * 255 + 0.5f)) <= tolerance &&
               std::abs(p.g - static_cast<int>(c.g * 255 + 0.5f)) <= tolerance &&
               std::abs(p.b - static_cast<int>(c.b * 255 + 0.5f)) <= tolerance;
    }
    // Pixels in the rectangle brighter than `level` on every channel.
    int BrightIn(int x0, int y0, int x1, int y1, int level = 200) {
        int count = 0;
        // The right and bottom edges are excluded, so the call with 100, 100, 500, 300 covers
        // exactly the 400 x 200 panel.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Pixel p = At(x, y);
                if (p.r > level && p.g > level && p.b > level) ++count;
            }
        return count;
    }

    static constexpr Color kSky = Color::Bytes(120, 172, 214);
    DesktopBackend* window = nullptr;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(DesktopWindowTest, DrawsWidgetsTextAndClipsAtTheirPlaces) {
    platform::Ui& ui = engine->ui();
    auto* panel = ui.Root().AddChild<platform::Image>("Panel");
    // Place takes the anchor as a fraction of the parent, then the offset and the size. This panel
    // covers 100 to 500 across and 100 to 300 down.
    panel->Place(Vec2(0, 0), Vec2(100, 100), Vec2(400, 200));
    panel->SetColor(Color::Bytes(200, 30, 40));
    auto* label = panel->AddChild<platform::Text>("Label", "PLAY");
    label->Stretch();
    label->SetFontSize(80);
    label->SetBold(true);
    label->SetColor(Color{1, 1, 1, 1});
    // A clipping viewport whose child sticks out to the right: nothing may show past the viewport.
    auto* view = ui.Root().AddChild<platform::ScrollView>("View");
    view->Place(Vec2(0, 0), Vec2(700, 100), Vec2(200, 200));
    auto* wide = view->Content()->AddChild<platform::Image>("Wide");
    // The child reaches from 700 to 1100 across while its viewport ends at 900. That is why 750
    // must show its green and 950 must still be sky.
    wide->Place(Vec2(0, 0), Vec2(0, 0), Vec2(400, 100));
    wide->SetColor(Color::Bytes(20, 200, 60));

    // The first frame has to rasterise the label and the second can reuse it. The statistics read
    // at the end describe the second frame, hence one cached text and none rasterised.
    engine->RunFrames(2);
    EXPECT_TRUE(Near(At(5, 5), kSky));
    EXPECT_TRUE(Near(At(110, 110), Color::Bytes(200, 30, 40)));
    EXPECT_TRUE(Near(At(750, 150), Color::Bytes(20, 200, 60)));
    EXPECT_TRUE(Near(At(950, 150), kSky)) << "drawn outside its clip";
    // White letters inside the panel, none outside it.
    EXPECT_GT(BrightIn(100, 100, 500, 300), 1500);
    // Sky does not count as bright, because its red of 120 is below the level of 200.
    EXPECT_EQ(BrightIn(0, 320, 600, 700), 0);

    const auto& stats = window->renderer()->Stats();
    EXPECT_EQ(stats.cachedTexts, 1);
    EXPECT_EQ(stats.textsRasterised, 0) << "an unchanged text is drawn from the cache";
}

TEST_F(DesktopWindowTest, TheUiScalesWithTheWindow) {
    auto* box = engine->ui().Root().AddChild<platform::Image>("Box");
    box->Place(Vec2(1, 1), Vec2(-40, -40), Vec2(200, 100)); // bottom-right corner of the canvas
    box->SetColor(Color::Bytes(250, 220, 30));
    engine->RunFrames(2);
    // The box spans 1040 to 1240 across and 580 to 680 down at full size. At half size it spans
    // 520 to 620 and 290 to 340, so (610, 330) lies inside it and (500, 330) to its left.
    EXPECT_TRUE(Near(At(1280 - 60, 720 - 60), Color::Bytes(250, 220, 30)));

    window->SetWindowSize(640, 360);
    // Several frames are run so that the new size can reach both the layout and the captured
    // picture.
    engine->RunFrames(3);
    EXPECT_EQ(engine->ui().ScreenSize().x, 640.0f);
    EXPECT_FLOAT_EQ(engine->ui().Scale(), 0.5f);
    int w = 0;
    int h = 0;
    window->CapturedFrame(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    EXPECT_TRUE(Near(At(640 - 30, 360 - 30), Color::Bytes(250, 220, 30)));
    EXPECT_TRUE(Near(At(640 - 140, 360 - 30), kSky));
}

// A HiDPI screen: the UI is laid out in half as many pixels as the framebuffer has, so every rectangle is
// drawn twice as large and texts are rasterised at the framebuffer's resolution.
TEST_F(DesktopWindowTest, AFramebufferLargerThanTheScreenScalesTheDrawingAndAQuarterRadialFill) {
    platform::Ui ui;
    // The layout scale is 0.5 here and the framebuffer is twice the screen, so the two cancel out
    // and one reference unit ends up as one framebuffer pixel.
    ui.SetScreenSize(640, 360);
    auto* box = ui.Root().AddChild<platform::Image>("Box");
    box->Place(Vec2(0, 0), Vec2(50, 50), Vec2(100, 50)); // reference units: 25 px at scale 0.5
    box->SetColor(Color::Bytes(250, 220, 30));
    auto* ring = ui.Root().AddChild<platform::Image>("Ring", "UI/Circle");
    ring->Place(Vec2(0, 0), Vec2(600, 100), Vec2(200, 200));
    ring->SetColor(Color::Bytes(200, 30, 40));
    ring->SetFillMethod(platform::FillMethod::Radial360);
    ring->SetFillAmount(0.25f);
    auto* label = ui.Root().AddChild<platform::Text>("Label", "Hi");
    label->Place(Vec2(0, 0), Vec2(0, 400), Vec2(400, 100));
    label->SetFontSize(40);

    platform::FreeTypeTextRasteriser text;
    platform::GlRenderer& renderer = *window->renderer();
    renderer.BeginFrame(1280, 720, kSky);
    renderer.DrawUi(ui, text);
    renderer.EndFrame();
    std::vector<uint8_t> pixels(1280u * 720u * 4u);
    // Rows are packed without padding, as the index computed below expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 1280, 720, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    auto at = [&](int x, int y) {
        // OpenGL returns the bottom row first, so y is flipped: row 0 of the picture is row 719 of
        // the buffer.
        const size_t i = (static_cast<size_t>(719 - y) * 1280u + static_cast<size_t>(x)) * 4u;
        return Pixel{pixels[i], pixels[i + 1], pixels[i + 2]};
    };
    // The box spans 25..75 x 25..50 screen pixels, so 50..150 x 50..100 in the framebuffer.
    EXPECT_TRUE(Near(at(140, 90), Color::Bytes(250, 220, 30)));
    EXPECT_TRUE(Near(at(160, 90), kSky));
    // The ring's centre is at (350, 100) screen pixels, (700, 200) in the framebuffer, radius 100: the
    // quarter clockwise from the top is the upper right, and only that.
    EXPECT_TRUE(Near(at(740, 160), Color::Bytes(200, 30, 40), 20));
    EXPECT_TRUE(Near(at(660, 160), kSky));
    EXPECT_TRUE(Near(at(740, 240), kSky));
    EXPECT_TRUE(Near(at(660, 240), kSky));
    EXPECT_EQ(renderer.Stats().textsRasterised, 1);
}

// Over the sky of (120, 172, 214), the half-transparent blue should come out near (60, 86, 235).
TEST_F(DesktopWindowTest, ASpriteWithAnImageIsDrawnFromIt) {
    // A 2 x 1 PNG: an opaque red pixel and a half-transparent blue one.
    static const uint8_t kPng[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d,
                                   0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01,
                                   0x08, 0x06, 0x00, 0x00, 0x00, 0xf4, 0x22, 0x7f, 0x8a, 0x00, 0x00, 0x00,
                                   0x0e, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0x00,
                                   0x42, 0x0d, 0x00, 0x0f, 0x7a, 0x03, 0x7e, 0x77, 0xe9, 0x7f, 0x97, 0x00,
                                   0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
    if (!platform::SpriteImagesSupported()) GTEST_SKIP() << "built without the PNG decoder";
    testing_common::TempFolder folder;
    std::filesystem::create_directories(folder.path() / "Sprites" / "Test");
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // image is complete on disk before a frame can load it.
    std::ofstream(folder.path() / "Sprites" / "Test" / "Two.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(kPng), sizeof(kPng));
    // The resource root is shared by the whole process, so the old one is kept and put back once
    // the frames have run. Putting it back earlier could leave a sprite that loads on first
    // drawing without its file.
    const auto previous = platform::ResourceRoot();
    platform::SetResourceRoot(folder.path());
    auto* image = engine->ui().Root().AddChild<platform::Image>("Picture", "Test/Two");
    // Each image pixel is stretched over 200 screen pixels. The points checked lie 20 from either
    // end, away from the middle where the two colours may blend.
    image->Place(Vec2(0, 0), Vec2(0, 0), Vec2(400, 100));
    engine->RunFrames(2);
    platform::SetResourceRoot(previous);
    EXPECT_TRUE(Near(At(20, 50), Color::Bytes(255, 0, 0)));
    // Half the blue over the sky.
    EXPECT_TRUE(Near(At(380, 50), Color{kSky.r * 0.5f, kSky.g * 0.5f, kSky.b * 0.5f + 0.5f, 1}));
}

TEST_F(DesktopWindowTest, TextsNoLongerShownLeaveTheCache) {
    window->renderer()->SetTextCacheLimits(3, 64u * 1024u * 1024u);
    auto* label = engine->ui().Root().AddChild<platform::Text>("Score", "0");
    label->Place(Vec2(0, 0), Vec2(10, 10), Vec2(300, 60));
    for (int run = 1; run <= 10; ++run) {
        // The label shows "6", "12" and so on up to "60", a new text for every frame, which is far
        // more than the limit of 3.
        label->SetText(std::to_string(run * 6));
        engine->Frame();
    }
    engine->RunFrames(5);
    // One entry above the limit is accepted, and at least one must stay, because the label is
    // still shown.
    EXPECT_LE(window->renderer()->Stats().cachedTexts, 4);
    EXPECT_GE(window->renderer()->Stats().cachedTexts, 1);
}

TEST_F(DesktopWindowTest, WithSoundSwitchedOffTheGameRunsSilent) {
    EXPECT_FALSE(engine->audio().HasDevice());
    // Zero means that no voice was started.
    EXPECT_EQ(platform::Audio().PlayClip("UI/Click"), 0);
    engine->RunFrames(3);
}

TEST(DesktopAudioTest, NoDeviceToOpenGivesSilenceAndSaysSo) {
    testing_common::LogCapture log;
    auto audio = platform::MakeDesktopAudio("no such sound device");
    // The factory returns an object even when the device cannot be opened, so a caller can use it
    // without a separate path for silence.
    ASSERT_NE(audio, nullptr);
    EXPECT_FALSE(audio->HasDevice());
    EXPECT_EQ(audio->PlayClip("UI/Click"), 0);
    // Zero is what a failed PlayClip returned, so passing it back to Stop must do no harm.
    audio->Stop(0);
    audio->Update();
    EXPECT_TRUE(log.Contains("playing silent"));
}

TEST(DesktopAudioTest, TheDefaultDevicePlaysOrFallsBackToSilence) {
    auto audio = platform::MakeDesktopAudio();
    ASSERT_NE(audio, nullptr);
    if (!audio->HasDevice()) {
        EXPECT_EQ(audio->PlayClip("UI/Click"), 0);
        return;
    }
    // A machine with sound: clips start, unknown ones do not, and stopped voices free up.
    const int voice = audio->PlayClip("UI/Click", 0.2f);
    EXPECT_NE(voice, 0);
    EXPECT_EQ(audio->PlayClip("UI/NoSuchClip"), 0);
    audio->Stop(voice);
    // Update runs between Stop and the count, so that a voice released only during an update is
    // gone by then.
    audio->Update();
    // This cast is not checked at run time. It relies on the early return above, which leaves only
    // an object that has a device.
    EXPECT_EQ(static_cast<platform::OpenAlAudio*>(audio.get())->ActiveVoices(), 0);
}

} // namespace
