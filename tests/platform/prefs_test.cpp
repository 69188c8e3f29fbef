#include "platform/files.h"
#include "platform/prefs.h"
#include "tests/common/log_capture.h"
#include "tests/common/temp_folder.h"

#include <climits>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace {

using platform::FilePrefStore;
using platform::PrefLoadOutcome;
using platform::PrefStoreOptions;
using platform::StoreKey;

namespace fs = std::filesystem;

// Byte i is seed * 31 + i * 7, cut to eight bits, so seed 1 gives 31, 38, 45 and so on. As 31 is
// odd, two different seeds differ in every byte.
StoreKey KeyOf(uint8_t seed) {
    StoreKey key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(seed * 31 + i * 7);
    return key;
}

// An unreadable file gives the text "<missing>", so a comparison with the expected bytes fails
// with a clear message and no empty optional is read.
std::string Read(const fs::path& path) {
    return platform::ReadWholeFile(path).value_or("<missing>");
}

// ASSERT_TRUE returns from this helper only: after a failed write the test is marked as failed,
// but its body carries on.
void Write(const fs::path& path, std::string_view bytes) {
    ASSERT_TRUE(platform::AtomicWriteFile(path, bytes));
}

// The name expected for the n-th damaged copy: "a.json" with n = 1 becomes "a.json.damaged-1".
// Operator += on a path adds text without a separator, so the copy stays in the same folder.
fs::path Aside(const fs::path& path, int n) {
    fs::path out = path;
    out += ".damaged-" + std::to_string(n);
    return out;
}

// The suffix follows the whole name and does not replace the extension: "a.json" becomes
// "a.json.bak".
fs::path Backup(const fs::path& path) {
    fs::path out = path;
    out += ".bak";
    return out;
}

// GoogleTest builds a new fixture for each test, so no test sees the files of another. The key
// variable is cleared both before and after: a value from the surrounding shell, or one left by a
// test, would win over the key file.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv(std::string(PrefStoreOptions::kKeyEnvironment).c_str());
        platform::SetDataFolder(folder.path());
    }
    void TearDown() override {
        // A hook left in place would make the writes of later tests fail, and one of them refers
        // to a local counter that is gone once its test returns.
        platform::SetWriteInterruptHookForTests(nullptr);
        ::unsetenv(std::string(PrefStoreOptions::kKeyEnvironment).c_str());
        // TearDown runs before the members are destroyed, so the data folder is reset while the
        // temporary folder object still exists.
        platform::SetDataFolder({});
    }

    // A folder of its own inside the test's folder, for one case of a table.
    void UseSubfolder(const std::string& name) {
        const fs::path sub = folder.path() / name;
        fs::create_directories(sub);
        platform::SetDataFolder(sub);
    }

    testing_common::TempFolder folder;
};

// ---- Behaviour shared by every store
// ---------------------------------------------------------------------------

TEST_F(PrefsTest, AKeyHoldsOneTypedValue) {
    platform::MemoryPrefStore store;
    store.SetInt("coins", 250);
    EXPECT_EQ(store.GetInt("coins"), 250);
    // Read as another type: the default, as if the key were missing.
    EXPECT_EQ(store.GetFloat("coins", -1.5f), -1.5f);
    EXPECT_EQ(store.GetString("coins", "none"), "none");
    EXPECT_EQ(store.GetInt("missing", 7), 7);

    // Setting another type replaces the value.
    store.SetString("coins", "many");
    EXPECT_EQ(store.GetInt("coins", -1), -1);
    EXPECT_EQ(store.GetString("coins"), "many");
    // The text "many" has to go with this call. One key has one slot whatever the type, which is
    // why the size below is still 1 after an int, a string and a float.
    store.SetFloat("coins", 0.25f);
    EXPECT_EQ(store.GetFloat("coins"), 0.25f);
    EXPECT_EQ(store.GetString("coins", "x"), "x");
    EXPECT_EQ(store.Size(), 1u);

    store.SetInt("other", 1);
    store.DeleteKey("coins");
    EXPECT_FALSE(store.HasKey("coins"));
    EXPECT_TRUE(store.HasKey("other"));
    store.DeleteAll();
    EXPECT_EQ(store.Size(), 0u);
}

TEST_F(PrefsTest, OnlyRealChangesMakeAStoreDirty) {
    platform::MemoryPrefStore store;
    EXPECT_FALSE(store.IsDirty());
    store.SetInt("level", 3);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_TRUE(store.Save());
    EXPECT_FALSE(store.IsDirty());

    // The same value again, deleting a missing key, clearing an empty store: nothing to write.
    store.SetInt("level", 3);
    store.DeleteKey("missing");
    EXPECT_FALSE(store.IsDirty());
    // The same number as another type is a change.
    store.SetFloat("level", 3.0f);
    EXPECT_TRUE(store.IsDirty());
    // Each Save clears the flag, so the next check sees only the effect of the call that follows
    // it.
    store.Save();
    store.DeleteAll();
    EXPECT_TRUE(store.IsDirty());
    store.Save();
    store.DeleteAll();
    EXPECT_FALSE(store.IsDirty());
}

TEST_F(PrefsTest, BadInputIsRefusedWithALogLine) {
    platform::MemoryPrefStore store;
    testing_common::LogCapture log;
    store.SetFloat("speed", 2.0f);
    // A refused value must leave the old one in place, so 2.0 is read back after each attempt. A
    // stored NaN would fail the comparison too, since NaN equals nothing.
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        store.SetFloat("speed", bad);
        EXPECT_EQ(store.GetFloat("speed"), 2.0f);
    }
    // No setter accepts the empty key, so "speed" remains the only entry counted below.
    store.SetInt("", 1);
    store.SetString("", "x");
    store.SetFloat("", 1.0f);
    EXPECT_FALSE(store.HasKey(""));
    EXPECT_EQ(store.Size(), 1u);
    EXPECT_TRUE(log.HasWarningOrError());
}

// ---- Both file stores
// -----------------------------------------------------------------------------------------

enum class Kind { Plain, Protected };

// Gives the test names a readable ending in place of an index. GoogleTest requires these endings
// to be unique and made of letters, digits or underscores.
std::string KindName(const ::testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::Plain ? "Plain" : "Protected";
}

// Runs each case once per Kind through the common FilePrefStore type, so both file formats are
// held to the same rules for loading, backups and recovery.
class FileStoreTest : public PrefsTest, public ::testing::WithParamInterface<Kind> {
protected:
    // Each call makes a new store over the current data folder and so plays the part of a restart:
    // values can come only from disk. The default seed is fixed, so a reopened protected store can
    // read what the last one wrote.
    std::unique_ptr<FilePrefStore> Open(uint8_t keySeed = 1) const {
        PrefStoreOptions options;
        if (GetParam() == Kind::Plain) return std::make_unique<FilePrefStore>(options);
        options.key = KeyOf(keySeed);
        return std::make_unique<platform::ProtectedPrefStore>(options);
    }

    // A store saved twice, so that it has a current file (coins 2) and a backup (coins 1).
    fs::path SaveTwice() const {
        // Both saves need a changed value, as an unchanged store writes nothing and no backup
        // would appear. EXPECT is used because ASSERT cannot stand in a function that returns a
        // value.
        auto store = Open();
        store->SetInt("coins", 1);
        EXPECT_TRUE(store->Save());
        store->SetInt("coins", 2);
        EXPECT_TRUE(store->Save());
        return store->path();
    }
};

TEST_P(FileStoreTest, EveryTypeSurvivesAFreshOpen) {
    // Mixes characters that JSON must escape (quote, backslash, line break) with UTF-8 sequences
    // of two and four bytes.
    const std::string text = "Café \"quoted\" \\ line\nbreak \xF0\x9F\x8F\x8F";
    {
        // The block ends the first store before the second one opens, so the values checked below
        // must have come from the file.
        auto store = Open();
        EXPECT_EQ(store->loadOutcome(), PrefLoadOutcome::NoFile);
        store->SetInt("max", INT_MAX);
        store->SetInt("min", INT_MIN);
        store->SetInt("zero", 0);
        // These floats show whether the file form loses bits: one third has no finite decimal
        // form, and denorm_min, the smallest positive float, must not be rounded to zero.
        store->SetFloat("third", 1.0f / 3.0f);
        store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store->SetFloat("whole", 2.0f);
        store->SetFloat("huge", -std::numeric_limits<float>::max());
        store->SetString("name", text);
        store->SetString("empty", "");
        EXPECT_TRUE(store->Save());
        EXPECT_FALSE(store->IsDirty());
    }
    auto store = Open();
    EXPECT_EQ(store->loadOutcome(), PrefLoadOutcome::Loaded);
    EXPECT_FALSE(store->IsDirty());
    EXPECT_EQ(store->GetInt("max"), INT_MAX);
    EXPECT_EQ(store->GetInt("min"), INT_MIN);
    // A stored zero or empty string could be mistaken for a default, so HasKey is asked instead of
    // a getter.
    EXPECT_TRUE(store->HasKey("zero"));
    EXPECT_EQ(store->GetFloat("third"), 1.0f / 3.0f);
    EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store->GetFloat("huge"), -std::numeric_limits<float>::max());
    EXPECT_EQ(store->GetString("name"), text);
    EXPECT_TRUE(store->HasKey("empty"));
    // Types survive the file too: a whole float is not read back as an int, nor an int as a float.
    EXPECT_EQ(store->GetInt("whole", -1), -1);
    EXPECT_EQ(store->GetFloat("whole"), 2.0f);
    EXPECT_EQ(store->GetFloat("zero", -1.0f), -1.0f);
    EXPECT_EQ(store->GetString("max", "d"), "d");
    EXPECT_EQ(store->Size(), 9u);
}

TEST_P(FileStoreTest, DeletionsAreSavedToo) {
    {
        auto store = Open();
        store->SetInt("a", 1);
        store->SetInt("b", 2);
        // Both keys must be on disk first. Without this save the deletion would happen in memory
        // alone, and the file would never have held "a".
        store->Save();
        store->DeleteKey("a");
        EXPECT_TRUE(store->Sync());
    }
    auto store = Open();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    // Clearing has to reach the file as well; otherwise the next open would still find "b".
    store->DeleteAll();
    store->Save();
    EXPECT_EQ(Open()->Size(), 0u);
}

TEST_P(FileStoreTest, NothingIsWrittenUntilSomethingChanges) {
    auto store = Open();
    // With nothing changed, both calls report success without creating a file.
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(store->Sync());
    EXPECT_FALSE(fs::exists(store->path()));
    store->SetInt("a", 1);
    ASSERT_TRUE(store->Save());
    const std::string first = Read(store->path());
    store->SetInt("a", 1);
    EXPECT_TRUE(store->Save());
    EXPECT_TRUE(store->Sync());
    // For the protected kind equal bytes already rule out a second write, since each write takes a
    // fresh nonce. A plain file could be rewritten with the same bytes, so there the missing
    // backup is the proof.
    EXPECT_EQ(Read(store->path()), first);
    EXPECT_FALSE(fs::exists(Backup(store->path())));
}

TEST_P(FileStoreTest, EverySaveKeepsThePreviousFileAsBackup) {
    const fs::path path = SaveTwice();
    // Both files are read before the rename, which replaces the current file and uses up the
    // backup.
    const std::string current = Read(path);
    const std::string backup = Read(Backup(path));
    // The backup is the file as the first save wrote it: moving it back gives the old value.
    fs::rename(Backup(path), path);
    EXPECT_EQ(Open()->GetInt("coins"), 1);
    EXPECT_NE(current, backup);
}

// Damage of every kind is set aside, never overwritten, and the backup (or nothing) is read instead.
TEST_P(FileStoreTest, ADamagedFileIsSetAsideAndTheBackupRead) {
    struct Damage {
        const char* name;
        std::function<std::string(std::string)> apply;
        bool plainDetects; // a flipped byte can leave valid JSON; only the protected store must notice
    };
    auto flipAt = [](double where) {
        return [where](std::string bytes) {
            const auto at = static_cast<size_t>(where * static_cast<double>(bytes.size() - 1));
            bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
            return bytes;
        };
    };
    auto flipIndex = [](size_t index, unsigned char mask) {
        return [index, mask](std::string bytes) {
            if (index < bytes.size())
                bytes[index] = static_cast<char>(static_cast<unsigned char>(bytes[index]) ^ mask);
            return bytes;
        };
    };
    const std::vector<Damage> damages = {
        {"truncated", [](std::string b) { return b.substr(0, b.size() / 2); }, true},
        {"cut-last-byte", [](std::string b) { return b.substr(0, b.size() - 2); }, true},
        {"empty", [](std::string) { return std::string(); }, true},
        {"garbage", [](std::string) { return std::string("\x01\x02garbage{{{", 12); }, true},
        {"other-json", [](std::string) { return std::string("[1, 2, 3]"); }, true},
        {"first-byte", flipAt(0.0), true},
        {"version-byte", flipIndex(4, 0x01), false},
        {"nonce-byte", flipIndex(10, 0x80), false},
        {"mac-byte", flipIndex(30, 0x10), false},
        {"middle-byte", flipAt(0.5), false},
        {"last-byte", flipAt(1.0), false},
    };
    for (const bool withBackup : {true, false}) {
        for (const Damage& damage : damages) {
            if (GetParam() == Kind::Plain && !damage.plainDetects) continue;
            SCOPED_TRACE(std::string(damage.name) + (withBackup ? " with backup" : " alone"));
            UseSubfolder(std::string(damage.name) + (withBackup ? "-b" : "-a"));
            fs::path path;
            if (withBackup) {
                path = SaveTwice();
            } else {
                auto store = Open();
                store->SetInt("coins", 2);
                ASSERT_TRUE(store->Save());
                path = store->path();
            }
            const std::string damaged = damage.apply(Read(path));
            Write(path, damaged);

            testing_common::LogCapture log;
            auto store = Open();
            EXPECT_TRUE(log.HasWarningOrError());
            if (!withBackup && GetParam() == Kind::Protected) {
                // A sealed file with no good copy beside it may be sealed under another key: it is kept where
                // it is, untouched, and the store does not open (nor write over it).
                EXPECT_EQ(store->loadOutcome(), PrefLoadOutcome::Unusable);
                EXPECT_EQ(Read(path), damaged);
                store->SetInt("coins", 5);
                EXPECT_FALSE(store->Save());
                EXPECT_EQ(Read(path), damaged);
                continue;
            }
            EXPECT_EQ(Read(Aside(path, 1)), damaged);
            EXPECT_FALSE(fs::exists(path));
            if (withBackup) {
                EXPECT_EQ(store->loadOutcome(), PrefLoadOutcome::FromBackup);
                EXPECT_EQ(store->GetInt("coins"), 1);
                // The recovered values are written back as the current file at the next save.
                EXPECT_TRUE(store->IsDirty());
                EXPECT_TRUE(store->Save());
                EXPECT_EQ(Open()->GetInt("coins"), 1);
            } else {
                EXPECT_EQ(store->loadOutcome(), PrefLoadOutcome::Defaults);
                EXPECT_FALSE(store->HasKey("coins"));
                store->SetInt("coins", 5);
                EXPECT_TRUE(store->Save());
                EXPECT_EQ(Open()->GetInt("coins"), 5);
            }
            // Later saves never touch the copy set aside.
            EXPECT_EQ(Read(Aside(path, 1)), damaged);
        }
    }
}

TEST_P(FileStoreTest, DamagedCurrentAndBackupAreBothSetAside) {
    const fs::path path = SaveTwice();
    Write(path, "broken");
    Write(Backup(path), "broken too");
    // An earlier damaged copy keeps its number; the new ones take the next free ones.
    Write(Aside(path, 1), "older damage");

    auto store = Open();
    EXPECT_EQ(store->Size(), 0u);
    EXPECT_EQ(Read(Aside(path, 1)), "older damage");
    if (GetParam() == Kind::Protected) {
        // Neither sealed copy opens: more likely a key that is not theirs, so both stay where they are.
        EXPECT_EQ(store->loadOutcome(), PrefLoadOutcome::Unusable);
        EXPECT_EQ(Read(path), "broken");
        EXPECT_EQ(Read(Backup(path)), "broken too");
        return;
    }
    EXPECT_EQ(store->loadOutcome(), PrefLoadOutcome::Defaults);
    EXPECT_EQ(Read(Aside(path, 2)), "broken");
    EXPECT_EQ(Read(Aside(Backup(path), 1)), "broken too");
}

TEST_P(FileStoreTest, AnInterruptedWriteLeavesTheOldValuesReadable) {
    auto store = Open();
    store->SetInt("coins", 1);
    // A key that does not change between the rounds, so that a file holding just part of the
    // values would be noticed.
    store->SetString("bat", "willow");
    ASSERT_TRUE(store->Save());

    // One store lives through both rounds while "fresh" stands for the restarted game. The rounds
    // try to write 2 and then 3, and after each failure the disk must still give 1.
    for (const bool sync : {false, true}) {
        SCOPED_TRACE(sync ? "sync" : "save");
        store->SetInt("coins", sync ? 3 : 2);
        // Returning false from the hook makes the write fail, as a crash in the middle of it
        // would.
        platform::SetWriteInterruptHookForTests([](const fs::path&) { return false; });
        EXPECT_FALSE(sync ? store->Sync() : store->Save());
        EXPECT_TRUE(store->IsDirty());
        platform::SetWriteInterruptHookForTests(nullptr);

        // The game "restarts" here.
        auto fresh = Open();
        EXPECT_EQ(fresh->GetInt("coins"), 1);
        EXPECT_EQ(fresh->GetString("bat"), "willow");
    }

    // The store that survived the crash writes its values once writing works again.
    EXPECT_TRUE(store->Sync());
    EXPECT_EQ(Open()->GetInt("coins"), 3);
}

TEST_P(FileStoreTest, AFailedSaveIsRetriedOnChangeOrSync) {
    auto store = Open();
    store->SetInt("coins", 1);
    // Counts the write attempts that reach the hook: 1 after the first Save, still 1 after the
    // second with the same content, and 2 once the value has changed.
    int attempts = 0;
    platform::SetWriteInterruptHookForTests([&](const fs::path&) {
        ++attempts;
        return false;
    });
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Save()); // the engine calls this every frame: no new attempt for the same content
    EXPECT_EQ(attempts, 1);
    store->SetInt("coins", 2);
    EXPECT_FALSE(store->Save());
    EXPECT_EQ(attempts, 2);
    platform::SetWriteInterruptHookForTests(nullptr);
    // The content is the same as in the Save that just failed. Sync tries again regardless, which
    // Save would not do.
    EXPECT_TRUE(store->Sync());
    EXPECT_EQ(Open()->GetInt("coins"), 2);
}

TEST_P(FileStoreTest, AnUnusableFileNameKeepsValuesInMemoryOnly) {
    testing_common::LogCapture log;
    PrefStoreOptions options;
    options.fileName = "../escape.json";
    // With the key given here, no key file has to be made, so the folder must stay empty for the
    // protected kind too.
    options.key = KeyOf(1);
    // The factories must return a working store even for a name that leads out of the data folder.
    // Setters and getters then work in memory, while Save and Sync report false.
    std::unique_ptr<platform::PrefStore> store =
        GetParam() == Kind::Plain ? platform::OpenPlainStore(options) : platform::OpenProtectedStore(options);
    store->SetInt("coins", 4);
    EXPECT_EQ(store->GetInt("coins"), 4);
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Sync());
    EXPECT_TRUE(log.HasWarningOrError());
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(Kinds, FileStoreTest, ::testing::Values(Kind::Plain, Kind::Protected), KindName);

// ---- The plain store
// ------------------------------------------------------------------------------------------

TEST_F(PrefsTest, ThePlainFileIsReadableVersionedJson) {
    auto store = platform::OpenPlainStore();
    store->SetInt("coins", 5);
    // One half is exact in binary, so its text form in the file is predictable.
    store->SetFloat("volume", 0.5f);
    store->SetString("name", "Asha");
    store->Save();
    const std::string text = Read(folder.path() / PrefStoreOptions::kPlainFile);
    // Looking for parts leaves the order of entries and the indentation free, but fixes the single
    // space after each colon.
    for (const char* part : {"\"version\": 1", "\"coins\": 5", "\"volume\": 0.5", "\"name\": \"Asha\""})
        EXPECT_NE(text.find(part), std::string::npos) << part << " in\n" << text;
}

TEST_F(PrefsTest, ValuesOfTheWrongTypeAreSkippedAndTheRestKept) {
    const fs::path path = folder.path() / PrefStoreOptions::kPlainFile;
    // 3000000000 and -3000000000 lie outside a 32-bit int, which ends at 2147483647 and
    // -2147483648, and 1e300 is beyond the largest float, about 3.4e38. Such numbers are skipped,
    // not clamped.
    Write(path, R"({
        "version": 1,
        "int": {"good": 3, "text": "3", "fraction": 1.5, "big": 3000000000, "low": -3000000000,
                "list": [1], "": 4, "flag": true, "null": null},
        "float": {"ratio": 0.75, "whole": 2, "text": "0.5", "over": 1e300, "good": 9.5},
        "string": {"name": "Asha", "number": 12, "object": {}},
        "unknown": {"x": 1}
    })");
    testing_common::LogCapture log;
    FilePrefStore store;
    EXPECT_EQ(store.loadOutcome(), PrefLoadOutcome::Loaded);
    EXPECT_EQ(store.GetInt("good"), 3);
    EXPECT_EQ(store.GetFloat("ratio"), 0.75f);
    EXPECT_EQ(store.GetFloat("whole"), 2.0f); // an integer written by hand into the float section
    EXPECT_EQ(store.GetString("name"), "Asha");
    // The four entries are "good", "ratio", "whole" and "name".
    EXPECT_EQ(store.Size(), 4u); // "good" of the float section is a second value for a key, and skipped
    // The quotes are part of the search, so a short key such as 'low' is not found inside another
    // word. The empty key and "null" must be skipped as well, as the size shows, but no log line
    // is asked for them.
    for (const char* skipped : {"'text'", "'fraction'", "'big'", "'low'", "'list'", "'flag'", "'over'",
                                "'number'", "'object'", "'good'"})
        EXPECT_TRUE(log.Contains(skipped)) << skipped;
    // Bad entries alone do not make a file damaged, so it is not set aside.
    EXPECT_FALSE(fs::exists(Aside(path, 1)));
}

TEST_F(PrefsTest, ASectionOfTheWrongTypeIsSkipped) {
    const fs::path path = folder.path() / PrefStoreOptions::kPlainFile;
    // The list in place of the "int" section costs that section alone; the name after it is still
    // read.
    Write(path, R"({"version": 1, "int": [1, 2], "string": {"name": "Asha"}})");
    testing_common::LogCapture log;
    FilePrefStore store;
    EXPECT_EQ(store.loadOutcome(), PrefLoadOutcome::Loaded);
    EXPECT_EQ(store.GetString("name"), "Asha");
    EXPECT_EQ(store.Size(), 1u);
    EXPECT_TRUE(log.Contains("'int'"));
}

TEST_F(PrefsTest, ANewerFormatIsKeptAsideNotOverwritten) {
    const fs::path path = folder.path() / PrefStoreOptions::kPlainFile;
    // This is well-formed JSON with a readable section, so the version number alone must lead to
    // its refusal.
    Write(path, R"({"version": 99, "int": {"coins": 5}})");
    FilePrefStore store;
    EXPECT_EQ(store.loadOutcome(), PrefLoadOutcome::Defaults);
    // A change and a save make the store write to the same path, the step that would destroy the
    // newer file had it not been moved first.
    store.SetInt("coins", 1);
    store.Save();
    EXPECT_NE(Read(Aside(path, 1)).find("99"), std::string::npos);
}

TEST_F(PrefsTest, AMissingCurrentFileAfterACrashIsReadFromTheBackup) {
    // A crash after the current file became the backup and before the new one was renamed into place.
    const fs::path path = folder.path() / PrefStoreOptions::kPlainFile;
    {
        FilePrefStore store;
        store.SetInt("coins", 8);
        store.Save();
    }
    fs::rename(path, Backup(path));
    FilePrefStore store;
    EXPECT_EQ(store.loadOutcome(), PrefLoadOutcome::FromBackup);
    EXPECT_EQ(store.GetInt("coins"), 8);
    // A missing file is not a damaged one, so there is nothing to set aside.
    EXPECT_FALSE(fs::exists(Aside(path, 1)));
}

// ---- The protected store
// --------------------------------------------------------------------------------------

TEST_F(PrefsTest, TheProtectedFileHidesItsContent) {
    PrefStoreOptions options;
    options.key = KeyOf(1);
    platform::ProtectedPrefStore store(options);
    store.SetString("secretName", "Zanzibar-Orchid");
    store.SetInt("gems", 918273);
    ASSERT_TRUE(store.Save());
    const std::string first = Read(store.path());
    // Key names, values and the word "version" are all searched for, so neither the content nor
    // its JSON structure may show in the raw bytes.
    for (const char* plain : {"Zanzibar", "secretName", "918273", "gems", "version"})
        EXPECT_EQ(first.find(plain), std::string::npos) << plain;
    EXPECT_EQ(first.substr(0, 4), "WCPS");

    // A fresh nonce on every write: the same content never gives the same bytes.
    store.SetInt("gems", 1);
    // The detour through 1 is needed: setting 918273 again would be no change, and Save would
    // write nothing.
    store.Save();
    store.SetInt("gems", 918273);
    store.Save();
    EXPECT_NE(Read(store.path()), first);
    // The content has its old length again, and so does the file; just the bytes differ.
    EXPECT_EQ(Read(store.path()).size(), first.size());
}

TEST_F(PrefsTest, TheKeyFileIsMadeOnceAndReused) {
    const fs::path keyFile = folder.path() / PrefStoreOptions::kKeyFile;
    {
        // No key is given and the fixture has cleared the variable, so the store has to make a key
        // file.
        platform::ProtectedPrefStore store;
        store.SetInt("gems", 12);
        ASSERT_TRUE(store.Save());
    }
    const std::string key = Read(keyFile);
    ASSERT_EQ(key.size(), 32u);
    struct stat info {};
    ASSERT_EQ(::stat(keyFile.c_str(), &info), 0);
    // 0600 lets the owner alone read and write. The mask drops the file type bits that st_mode
    // also carries.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    platform::ProtectedPrefStore again;
    EXPECT_EQ(again.GetInt("gems"), 12);
    EXPECT_EQ(Read(keyFile), key);

    // Another install has another key.
    UseSubfolder("other-install");
    // This store neither sets nor saves anything, so opening a protected store is enough to create
    // its key file.
    platform::ProtectedPrefStore other;
    EXPECT_NE(Read(folder.path() / "other-install" / PrefStoreOptions::kKeyFile), key);
}

TEST_F(PrefsTest, AKeyFileOfTheWrongSizeIsReplacedAndKept) {
    const fs::path keyFile = folder.path() / PrefStoreOptions::kKeyFile;
    Write(keyFile, "short");
    testing_common::LogCapture log;
    platform::ProtectedPrefStore store;
    // The outcome describes the preference file, which does not exist yet; replacing the key file
    // does not alter it.
    EXPECT_EQ(store.loadOutcome(), PrefLoadOutcome::NoFile);
    EXPECT_EQ(Read(keyFile).size(), 32u);
    EXPECT_EQ(Read(Aside(keyFile, 1)), "short");
    EXPECT_TRUE(log.HasWarningOrError());
}

// The key file lost, cut short or replaced by another install's while the sealed profile is there: no new
// key is made (it would seal a fresh profile over the old one), nothing is set aside or written over, and the
// store stays closed; putting the right key file back opens the profile as it was.
// A crash at each step of a save (the new content written aside, the old file kept as the backup, the new
// file renamed into place): the store opens whole every time, with the last acknowledged value or, once the
// rename is done, the new one, and the backup holds the one before.
// A second copy of the game reads the profile and never writes it: not its changes, not a damaged file set
// aside, not a key.
TEST_F(PrefsTest, AReadOnlyStoreReadsButNeverWrites) {
    {
        platform::ProtectedPrefStore store;
        store.SetInt("userCoins", 70);
        ASSERT_TRUE(store.Save());
    }
    const std::string before = Read(folder.path() / PrefStoreOptions::kProtectedFile);
    PrefStoreOptions options;
    options.readOnly = true;
    testing_common::LogCapture log;
    platform::ProtectedPrefStore store(options);
    EXPECT_EQ(store.GetInt("userCoins"), 70);
    store.SetInt("userCoins", 71);
    EXPECT_FALSE(store.Save());
    EXPECT_FALSE(store.Sync());
    EXPECT_TRUE(log.Contains("read-only"));
    EXPECT_EQ(Read(folder.path() / PrefStoreOptions::kProtectedFile), before);
    // In an empty folder it makes no key either.
    UseSubfolder("empty");
    platform::ProtectedPrefStore empty(options);
    EXPECT_FALSE(fs::exists(platform::DataFolder() / PrefStoreOptions::kKeyFile));
}

// Two processes (the game and the tool, or two windows) writing one folder a thousand times each, every write
// under the folder's lock and from the files as they stand: no acknowledged value is lost and no file damaged.
TEST_F(PrefsTest, TwoWritersUnderTheFolderLockLoseNothing) {
    constexpr int kWrites = 1000;
    std::vector<pid_t> children;
    for (int writer = 0; writer < 2; ++writer) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            int acknowledged = -1;
            for (int i = 0; i < kWrites; ++i) {
                const auto lock = platform::DataFolderLock::Acquire(folder.path(), 30.0);
                if (!lock) ::_exit(3);
                FilePrefStore plain;
                platform::ProtectedPrefStore sealed;
                if (plain.GetInt("w" + std::to_string(writer), -1) != acknowledged) ::_exit(4);
                plain.SetInt("w" + std::to_string(writer), i);
                sealed.SetInt("w" + std::to_string(writer), i);
                if (plain.Save() && sealed.Save()) acknowledged = i;
            }
            ::_exit(acknowledged == kWrites - 1 ? 0 : 5);
        }
        children.push_back(pid);
    }
    for (const pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "3 no lock, 4 a lost write, 5 a write not acknowledged";
    }
    testing_common::LogCapture log;
    FilePrefStore plain;
    platform::ProtectedPrefStore sealed;
    EXPECT_EQ(plain.loadOutcome(), PrefLoadOutcome::Loaded);
    EXPECT_EQ(sealed.loadOutcome(), PrefLoadOutcome::Loaded);
    for (const char* key : {"w0", "w1"}) {
        EXPECT_EQ(plain.GetInt(key), kWrites - 1);
        EXPECT_EQ(sealed.GetInt(key), kWrites - 1);
    }
    EXPECT_FALSE(log.HasWarningOrError());
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_EQ(name.find(".damaged-"), std::string::npos) << name;
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }
}

// A store file far larger than any store is not read whole (it could fill the memory): it counts as damaged,
// is set aside, and the backup is read.
TEST_F(PrefsTest, AHugeStoreFileIsNotReadButSetAside) {
    {
        FilePrefStore store;
        store.SetInt("userCoins", 5);
        ASSERT_TRUE(store.Save());
        store.SetInt("userCoins", 6);
        ASSERT_TRUE(store.Save());
    }
    const fs::path path = folder.path() / PrefStoreOptions::kPlainFile;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        const std::string block(1 << 20, ' ');
        for (int i = 0; i < 17; ++i)
            out << block;
    }
    testing_common::LogCapture log;
    FilePrefStore store;
    EXPECT_EQ(store.loadOutcome(), PrefLoadOutcome::FromBackup);
    EXPECT_EQ(store.GetInt("userCoins"), 5);
    EXPECT_TRUE(log.Contains("larger than"));
    EXPECT_TRUE(fs::exists(Aside(path, 1)));
}

TEST_F(PrefsTest, ACrashAtEveryStepOfASaveLeavesAWholeStore) {
    using platform::WriteStep;
    for (const bool sealed : {false, true}) {
        for (const WriteStep step : {WriteStep::TempWritten, WriteStep::PreviousKept, WriteStep::Replaced}) {
            SCOPED_TRACE(std::string(sealed ? "protected" : "plain") + " step " +
                         std::to_string(static_cast<int>(step)));
            UseSubfolder(std::string(sealed ? "p" : "a") + std::to_string(static_cast<int>(step)));
            const auto open = [&]() -> std::unique_ptr<FilePrefStore> {
                if (sealed) return std::make_unique<platform::ProtectedPrefStore>();
                return std::make_unique<FilePrefStore>();
            };
            {
                auto store = open();
                store->SetInt("v", 1);
                ASSERT_TRUE(store->Save());
                store->SetInt("v", 2);
                ASSERT_TRUE(store->Save());
                store->SetInt("v", 3);
                platform::SetWriteStepHookForTests(
                    [step](const fs::path&, WriteStep at) { return at != step; });
                EXPECT_FALSE(store->Sync()) << "a save that did not finish is not acknowledged";
                platform::SetWriteStepHookForTests(nullptr);
            }
            testing_common::LogCapture log;
            auto store = open();
            EXPECT_EQ(store->loadOutcome(), PrefLoadOutcome::Loaded);
            EXPECT_EQ(store->GetInt("v"), step == WriteStep::Replaced ? 3 : 2);
            EXPECT_FALSE(log.HasWarningOrError());
            for (const auto& entry : fs::directory_iterator(platform::DataFolder()))
                EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
        }
    }
}

TEST_F(PrefsTest, ALostKeyNeverSealsANewProfileOverTheOldOne) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& keyFile)> loseKey;
    };
    const std::vector<Case> cases = {
        {"missing", [](const fs::path& key) { fs::remove(key); }},
        {"short", [](const fs::path& key) { Write(key, Read(key).substr(0, 10)); }},
        {"foreign", [](const fs::path& key) { Write(key, std::string(32, '\x5a')); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UseSubfolder(c.name);
        const fs::path dir = platform::DataFolder();
        {
            platform::ProtectedPrefStore store;
            store.SetInt("userCoins", 900);
            ASSERT_TRUE(store.Save());
            store.SetInt("userCoins", 950);
            ASSERT_TRUE(store.Save());
        }
        const fs::path keyFile = dir / PrefStoreOptions::kKeyFile;
        const std::string key = Read(keyFile);
        const std::string sealed = Read(dir / PrefStoreOptions::kProtectedFile);
        const std::string backup = Read(Backup(dir / PrefStoreOptions::kProtectedFile));
        c.loseKey(keyFile);
        const std::string lostKey = fs::exists(keyFile) ? Read(keyFile) : std::string("<none>");
        {
            testing_common::LogCapture log;
            platform::ProtectedPrefStore store;
            EXPECT_EQ(store.loadOutcome(), PrefLoadOutcome::Unusable);
            EXPECT_TRUE(log.HasWarningOrError());
            store.SetInt("userCoins", 0);
            EXPECT_FALSE(store.Save());
        }
        EXPECT_EQ(Read(dir / PrefStoreOptions::kProtectedFile), sealed);
        EXPECT_EQ(Read(Backup(dir / PrefStoreOptions::kProtectedFile)), backup);
        EXPECT_EQ(fs::exists(keyFile) ? Read(keyFile) : std::string("<none>"), lostKey);
        for (const auto& entry : fs::directory_iterator(dir))
            EXPECT_EQ(entry.path().filename().string().find(".damaged-"), std::string::npos) << entry.path();
        Write(keyFile, key);
        EXPECT_EQ(platform::ProtectedPrefStore().GetInt("userCoins"), 950);
    }
}

TEST_F(PrefsTest, AnotherKeyCannotReadTheFileAndDoesNotDestroyIt) {
    PrefStoreOptions mine;
    mine.key = KeyOf(1);
    PrefStoreOptions theirs;
    theirs.key = KeyOf(2);
    fs::path path;
    {
        platform::ProtectedPrefStore store(mine);
        store.SetInt("gems", 40);
        ASSERT_TRUE(store.Save());
        path = store.path();
    }
    const std::string sealed = Read(path);
    {
        testing_common::LogCapture log;
        platform::ProtectedPrefStore wrong(theirs);
        EXPECT_EQ(wrong.loadOutcome(), PrefLoadOutcome::Unusable);
        EXPECT_FALSE(wrong.HasKey("gems"));
        EXPECT_TRUE(log.HasWarningOrError());
        wrong.SetInt("gems", 1);
        EXPECT_FALSE(wrong.Save());
    }
    // Nothing was set aside or written over: the file still opens with its own key.
    EXPECT_EQ(Read(path), sealed);
    EXPECT_FALSE(fs::exists(Aside(path, 1)));
    EXPECT_EQ(platform::ProtectedPrefStore(mine).GetInt("gems"), 40);
}

TEST_F(PrefsTest, TheKeySettingWinsOverTheKeyFile) {
    const std::string envName(PrefStoreOptions::kKeyEnvironment);
    const StoreKey key = KeyOf(3);
    std::string hex;
    for (uint8_t byte : key) {
        static const char* digits = "0123456789ABCDEF";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    PrefStoreOptions byOption;
    byOption.key = key;
    {
        platform::ProtectedPrefStore store(byOption);
        store.SetInt("gems", 77);
        store.Save();
    }
    ::setenv(envName.c_str(), hex.c_str(), 1);
    EXPECT_EQ(platform::ProtectedPrefStore().GetInt("gems"), 77);
    EXPECT_FALSE(fs::exists(folder.path() / PrefStoreOptions::kKeyFile));

    // A key given to the store wins over the setting.
    PrefStoreOptions other;
    other.key = KeyOf(4);
    other.fileName = "other.protected";
    {
        platform::ProtectedPrefStore store(other);
        store.SetInt("gems", 5);
        store.Save();
    }
    EXPECT_EQ(platform::ProtectedPrefStore(other).GetInt("gems"), 5);
    PrefStoreOptions otherBySetting;
    otherBySetting.fileName = other.fileName;
    EXPECT_EQ(platform::ProtectedPrefStore(otherBySetting).loadOutcome(), PrefLoadOutcome::Unusable);

    // A malformed setting is reported (without its value) and the key file used instead: there is none, and
    // as a sealed profile is there no new key is made for it (which would seal a new profile over it).
    ::setenv(envName.c_str(), "not-a-key", 1);
    testing_common::LogCapture log;
    platform::ProtectedPrefStore fallback;
    EXPECT_TRUE(log.Contains(envName));
    EXPECT_FALSE(log.Contains("not-a-key"));
    EXPECT_FALSE(fs::exists(folder.path() / PrefStoreOptions::kKeyFile));
    EXPECT_EQ(fallback.loadOutcome(), PrefLoadOutcome::Unusable);
    EXPECT_TRUE(fs::exists(folder.path() / PrefStoreOptions::kProtectedFile));
}

TEST(StoreKeyTest, OnlySixtyFourHexDigitsMakeAKey) {
    const std::string good(64, 'a');
    ASSERT_TRUE(platform::StoreKeyFromHex(good).has_value());
    EXPECT_EQ((*platform::StoreKeyFromHex(good))[0], 0xAA);
    // Digits of either case are accepted, and each pair gives one byte in order: 00, ff, 10, Fe.
    // The 56 zeros fill the text up to 64.
    const auto mixed = platform::StoreKeyFromHex("00ff10Fe" + std::string(56, '0'));
    ASSERT_TRUE(mixed.has_value());
    EXPECT_EQ((*mixed)[1], 0xFF);
    EXPECT_EQ((*mixed)[2], 0x10);
    EXPECT_EQ((*mixed)[3], 0xFE);
    // Besides wrong lengths, two texts of the right length fail: one with a letter past "f" and
    // one with a space, which a parser like strtol would skip.
    for (const std::string& bad : {std::string(), std::string(63, 'a'), std::string(65, 'a'),
                                   std::string(62, 'a') + "g0", std::string(62, 'a') + " 0"})
        EXPECT_FALSE(platform::StoreKeyFromHex(bad).has_value()) << bad;
}

} // namespace
