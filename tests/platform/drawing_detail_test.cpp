#include "platform/drawing_detail.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::ChooseDrawing;
using platform::DrawingDetail;

// What each backend draws at each level: a phone's browser never pays for multisampling it cannot see,
// and fast drawing is the cheapest everywhere.
TEST(DrawingDetailTest, EachBackendDrawsWhatItAffordsAtEachLevel) {
    struct Case {
        const char* what;
        DrawingDetail detail;
        bool browser;
        double pixelRatio;
        int samples;
        bool browserAntialias;
        bool soft;
        int shadowMap;
        double cap;
    };
    const std::vector<Case> cases = {
        {"desktop window, sharp", DrawingDetail::Sharp, false, 1.0, 4, false, true, 2048, 2.0},
        {"desktop window, fast", DrawingDetail::Fast, false, 1.0, 0, false, false, 1024, 1.5},
        {"phone browser, sharp", DrawingDetail::Sharp, true, 3.0, 0, false, false, 2048, 2.0},
        {"phone browser, fast", DrawingDetail::Fast, true, 3.0, 0, false, false, 1024, 1.5},
        {"desktop browser, sharp", DrawingDetail::Sharp, true, 1.0, 0, true, false, 2048, 2.0},
        {"desktop browser, fast", DrawingDetail::Fast, true, 1.0, 0, false, false, 1024, 1.5},
    };
    for (const Case& c : cases) {
        const platform::DrawingChoice choice = ChooseDrawing(c.detail, c.browser, c.pixelRatio);
        EXPECT_EQ(choice.multisampling, c.samples) << c.what;
        EXPECT_EQ(choice.browserAntialias, c.browserAntialias) << c.what;
        EXPECT_EQ(choice.softShadows, c.soft) << c.what;
        EXPECT_EQ(choice.shadowMapSize, c.shadowMap) << c.what;
        EXPECT_DOUBLE_EQ(choice.maxPixelRatio, c.cap) << c.what;
    }
}

} // namespace
