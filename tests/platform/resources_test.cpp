/*
 * Loads a text resource by its name below a temporary root, with and without the extension, and
 * checks that absolute, malformed or unknown names and those climbing out of the root give no
 * value.
 */
#include "platform/files.h"
#include "platform/resources.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

namespace {

TEST(ResourcesTest, LoadsByNameWithOrWithoutExtensionAndRefusesEscapes) {
    testing_common::TempFolder root;
    std::filesystem::create_directories(root.path() / "XML" / "GameMode");
    ASSERT_TRUE(platform::AtomicWriteFile(root.path() / "XML" / "GameMode" / "NplTest.xml", "<teams/>"));
    // Both climbing names point here once the extension is added. The file lies outside the
    // temporary folder, so the test removes it itself.
    ASSERT_TRUE(platform::AtomicWriteFile(root.path().parent_path() / "outside.txt", "secret"));
    platform::SetResourceRoot(root.path());

    EXPECT_EQ(platform::LoadTextResource("XML/GameMode/NplTest").value_or(""), "<teams/>");
    EXPECT_EQ(platform::LoadTextResource("XML/GameMode/NplTest.xml").value_or(""), "<teams/>");

    testing_common::LogCapture log;
    for (const char* bad : {"../outside", "XML/../../outside", "/etc/hostname", "XML//GameMode",
                            "XML\\GameMode", "NoSuchResource"}) {
        EXPECT_FALSE(platform::LoadTextResource(bad).has_value()) << bad;
    }
    EXPECT_TRUE(log.HasWarningOrError());
    std::filesystem::remove(root.path().parent_path() / "outside.txt");
    platform::SetResourceRoot({});
}

} // namespace
