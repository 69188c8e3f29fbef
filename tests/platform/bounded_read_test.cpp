#include "platform/bounded_read.h"
#include "tests/common/temp_folder.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

using Outcome = platform::BoundedRead::Outcome;

// The limit is the largest size read whole, for files and streams alike; a folder and a missing file say
// what they are.
TEST(BoundedReadTest, ReadsUpToTheLimitAndRefusesTheRest) {
    testing_common::TempFolder folder;
    const auto file = folder.path() / "four";
    std::ofstream(file) << "abcd";
    EXPECT_EQ(platform::ReadFileAtMost(file, 4).bytes, "abcd");
    EXPECT_EQ(platform::ReadFileAtMost(file, 3).outcome, Outcome::TooLarge);
    EXPECT_EQ(platform::ReadFileAtMost(folder.path(), 4).outcome, Outcome::Folder);
    const auto missing = platform::ReadFileAtMost(folder.path() / "none", 4);
    EXPECT_EQ(missing.outcome, Outcome::Unreadable);
    EXPECT_FALSE(missing.reason.empty());

    std::istringstream four("abcd"), five("abcde");
    EXPECT_EQ(platform::ReadStreamAtMost(four, 4).bytes, "abcd");
    const auto tooLong = platform::ReadStreamAtMost(five, 4);
    EXPECT_EQ(tooLong.outcome, Outcome::TooLarge);
    EXPECT_TRUE(tooLong.bytes.empty());
}

} // namespace
