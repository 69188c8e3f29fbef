#include "platform/files.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"

#include <gtest/gtest.h>

namespace {

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override { platform::SetDataFolder(folder.path()); }
    void TearDown() override {
        // The hook is shared by the whole process. Clearing it here covers a test that stops early
        // at a failed ASSERT, which would otherwise break later writes.
        platform::SetWriteInterruptHookForTests(nullptr);
        platform::SetDataFolder({});
    }
    testing_common::TempFolder folder;
};

TEST_F(FilesTest, OnlyPlainNamesReachTheDataFolder) {
    testing_common::LogCapture log;
    for (const char* bad :
         {"", "../profile", "a/b", ".hidden", "x\\y", "name with space", "..", "/etc/passwd"}) {
        EXPECT_FALSE(platform::DataFile(bad).has_value()) << bad;
    }
    EXPECT_TRUE(log.HasWarningOrError());
    const auto good = platform::DataFile("match-save_0.txt");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->parent_path(), folder.path());
}

TEST_F(FilesTest, AtomicWriteReplacesTheWholeFile) {
    const auto path = folder.path() / "sub" / "save.txt";
    ASSERT_TRUE(platform::AtomicWriteFile(path, "first version, long text"));
    ASSERT_TRUE(platform::AtomicWriteFile(path, "second", platform::Durability::Sync));
    EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), "second");
    // No temporary file is left beside it.
    for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
        EXPECT_EQ(entry.path().filename(), "save.txt");
}

TEST_F(FilesTest, InterruptedWriteLeavesTheOldFileReadable) {
    const auto path = folder.path() / "save.txt";
    ASSERT_TRUE(platform::AtomicWriteFile(path, "old"));
    // A hook that returns false makes the write give up before the old file is replaced, as a
    // crash would.
    platform::SetWriteInterruptHookForTests([](const std::filesystem::path&) { return false; });
    EXPECT_FALSE(platform::AtomicWriteFile(path, "new"));
    platform::SetWriteInterruptHookForTests(nullptr);
    EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), "old");
    // A leftover temporary file from the crash does not stop the next write.
    EXPECT_TRUE(platform::AtomicWriteFile(path, "newer"));
    EXPECT_EQ(platform::ReadWholeFile(path).value_or(""), "newer");
}

TEST_F(FilesTest, WriteIntoAnUnwritablePlaceFailsWithALogLine) {
    testing_common::LogCapture log;
    // A plain file stands where a folder is needed, so the write fails whatever rights the user
    // has.
    const auto blocker = folder.path() / "blocker";
    ASSERT_TRUE(platform::AtomicWriteFile(blocker, "x"));
    EXPECT_FALSE(platform::AtomicWriteFile(blocker / "inside.txt", "y"));
    EXPECT_TRUE(log.HasWarningOrError());
    EXPECT_FALSE(platform::ReadWholeFile(folder.path() / "missing").has_value());
}

} // namespace
