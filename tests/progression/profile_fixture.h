#pragma once

#include "core/controller/controller.h"
#include "platform/files.h"
#include "platform/prefs.h"
#include "progression/profile_hooks.h"
#include "progression/profile_store.h"
#include "tests/common/temp_folder.h"

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace profile_testing {

// A fresh data folder, fresh CONTROLLER values and no hooks for every test; the profile's file stores open
// in that folder and can be closed and opened again as a restart would.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv(std::string(platform::PrefStoreOptions::kKeyEnvironment).c_str());
        platform::SetDataFolder(folder.path());
        cricket::CONTROLLER::ResetToDefaults();
        cricket::SetProfileHooks({});
        Open();
    }
    void TearDown() override {
        stores.reset();
        platform::SetWriteInterruptHookForTests(nullptr);
        cricket::SetProfileHooks({});
        cricket::CONTROLLER::ResetToDefaults();
        platform::SetDataFolder({});
    }

    void Open() { stores = cricket::ProfileStores::OpenFiles(); }
    // Closes the stores without saving what is only in memory, forgets CONTROLLER, and opens them again.
    void Restart() {
        stores.reset();
        cricket::CONTROLLER::ResetToDefaults();
        Open();
    }

    platform::PrefStore& plain() { return stores->plain(); }
    platform::PrefStore& prot() { return stores->prot(); }
    std::filesystem::path File(std::string_view name) const { return folder.path() / std::string(name); }

    testing_common::TempFolder folder;
    std::unique_ptr<cricket::ProfileStores> stores;
};

} // namespace profile_testing
