/*
 * Shows the player's stored values, or changes some of them, from the command line. RunProfile
 * reads the arguments, takes the data folder's lock, opens the plain and the protected store, and
 * runs the first start when neither has a file. Each KEY=VALUE then goes through PlanSetting,
 * which turns it into a typed Setting, and writing starts only once the whole list has passed.
 * After both stores are synced, the result is printed as confirmation lines, as a grouped table or
 * as JSON. The order matters: the lock comes before the stores are opened, and the first start
 * comes before planning, because planning looks at what the stores hold.
 */
#include "app/cli_profile.h"

#include "platform/files.h"
#include "platform/json.h"
#include "platform/prefs.h"
#include "platform/text_number.h"
#include "progression/load_player_prefs.h"
#include "progression/profile_catalogue.h"
#include "progression/profile_keys.h"
#include "progression/profile_records.h"
#include "progression/profile_store.h"
#include "progression/profile_text.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <memory>
#include <ostream>
#include <variant>

namespace cricket {
namespace {

// How long `profile` waits for the data folder's lock before it refuses.
constexpr double kLockWaitSeconds = 5.0;

// One stored value as the tool shows it.
struct Entry {
    // A default-made Entry holds the int 0. List relies on that default, making the entry first
    // and then assigning the real value with its type.
    std::variant<int, float, std::string> value;
};

using Entries = std::map<std::string, Entry>;

// The game's own file stores, opened the way the game opens them, that can also list what they hold.
template <typename Store>
class ListedStore : public Store {
public:
    using Store::Store;
    // Returns a copy sorted by key, so a list taken before a write does not show that write. Take
    // a new one to see changed values.
    Entries List() const {
        Entries out;
        // The base class depends on the template parameter, so values() has to be reached through
        // this. Before C++20 a lambda cannot capture a structured binding, which is why the
        // visitor is given a pointer to the key.
        for (const auto& [key, value] : this->values())
            std::visit([&out, k = &key](const auto& v) { out[*k].value = v; }, value);
        return out;
    }
};

using ListedPlain = ListedStore<platform::FilePrefStore>;
using ListedProtected = ListedStore<platform::ProtectedPrefStore>;

// Text is put in quotes so that the stored type stays visible: the int 5 and the string "5" look
// different in the listing.
std::string Show(const Entry& entry) {
    if (const int* i = std::get_if<int>(&entry.value)) return FormatProfileInt(*i);
    if (const float* f = std::get_if<float>(&entry.value)) return FormatProfileFloat(*f);
    return "\"" + std::get<std::string>(entry.value) + "\"";
}

platform::JsonValue ToJson(const Entry& entry) {
    if (const int* i = std::get_if<int>(&entry.value)) return platform::JsonValue::Integer(*i);
    if (const float* f = std::get_if<float>(&entry.value)) return platform::JsonValue::Number(*f);
    return platform::JsonValue::String(std::get<std::string>(entry.value));
}

std::string_view OutcomeText(platform::PrefLoadOutcome outcome) {
    switch (outcome) {
    case platform::PrefLoadOutcome::NoFile:
        return "no file yet";
    case platform::PrefLoadOutcome::Loaded:
        return "read";
    case platform::PrefLoadOutcome::FromBackup:
        return "read from its backup (the current file was missing or damaged)";
    case platform::PrefLoadOutcome::Defaults:
        return "damaged; set aside, empty";
    case platform::PrefLoadOutcome::Unusable:
        return "cannot be opened";
    }
    // Reached only by a value outside the cases above. With no default label in the switch, a
    // compiler can still warn when a new outcome is added without its text.
    return "read";
}

// The order in which PrintText prints the groups. A catalogue key whose group is not listed here
// is still printed, but among the "other values".
constexpr std::string_view kGroups[] = {"wallet",  "experience",   "upgrades", "settings",   "account",
                                        "rewards", "achievements", "modes",    "simulation", "internal"};

// One checked assignment, ready to be written. The text is kept as typed for the confirmation
// line, while the type held in value decides which setter RunProfile calls.
struct Setting {
    std::string key;
    std::string text;
    ProfileStoreKind store = ProfileStoreKind::Protected;
    std::variant<int, float, std::string> value;
};

// Whether a record's text is one the game would read.
bool RecordFits(std::string_view key, const std::string& text) {
    // Only a Malformed result refuses the text; whatever else ReadRecord reports is accepted. A
    // key without a format here reaches the final return and passes unchecked, so a new record key
    // needs its own branch to be checked.
    if (key == prefkey::Settings) {
        SettingsRecord r;
        return ReadRecord(kSettingsFormat, text, r) != RecordReadResult::Malformed;
    }
    if (key == prefkey::QuickPlayTeams) {
        QuickPlayChoice r;
        return ReadRecord(kQuickPlayFormat, text, r) != RecordReadResult::Malformed;
    }
    if (key == prefkey::SuperOverLevelDetail) {
        SuperOverLevelRecord r;
        return ReadRecord(kSuperOverLevelFormat, text, r) != RecordReadResult::Malformed;
    }
    if (key == prefkey::ChaseTargetLevelDetail) {
        ChaseTargetLevelRecord r;
        return ReadRecord(kChaseTargetLevelFormat, text, r) != RecordReadResult::Malformed;
    }
    return true;
}

// Works out where and how KEY=VALUE is stored; an error text when it cannot be.
std::string PlanSetting(const std::string& assignment, const Entries& plain, const Entries& prot,
                        Setting& out) {
    // Splits at the first '=', so the value may contain more of them: "a=b=c" gives the key "a"
    // and the text "b=c". An empty key is refused here, but an empty value goes on to the checks
    // for its type.
    const size_t eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) return "'" + assignment + "' is not KEY=VALUE";
    out.key = assignment.substr(0, eq);
    out.text = assignment.substr(eq + 1);
    const auto info = FindProfileKey(out.key);
    ProfileValueKind kind = ProfileValueKind::String;
    if (info) {
        out.store = info->store;
        kind = info->kind;
    } else {
        // A value the catalogue does not name (an achievement's progress, a page's own key) can be changed
        // where it already is, keeping its type.
        const Entries* where = prot.count(out.key) ? &prot : plain.count(out.key) ? &plain : nullptr;
        // A key that is neither in the catalogue nor already stored is refused, so a mistyped name
        // cannot create a new value. When both stores hold the key, the protected one is chosen.
        if (!where) return "'" + out.key + "' is not a profile key";
        out.store = where == &prot ? ProfileStoreKind::Protected : ProfileStoreKind::Plain;
        const auto& current = where->at(out.key).value;
        if (std::holds_alternative<int>(current)) kind = ProfileValueKind::Int;
        // The checks further down deal with whole numbers, records and text, so a stored float is
        // parsed and finished here. Without the early return it would be saved as a string and
        // lose its type.
        if (std::holds_alternative<float>(current)) {
            const auto f = ParseProfileFloat(out.text);
            if (!f) return "'" + out.key + "' holds a number; '" + out.text + "' is not one";
            out.value = *f;
            return {};
        }
    }
    if (kind == ProfileValueKind::Int || kind == ProfileValueKind::Flag) {
        const auto i = ParseProfileInt(out.text);
        if (!i) return "'" + out.key + "' holds a whole number; '" + out.text + "' is not one";
        // The range is known only for catalogue keys. A whole number found just by its presence in
        // a store has no info, and any value that parses is taken.
        if (info && (*i < info->min || *i > info->max))
            return "'" + out.key + "' takes " + FormatProfileInt(info->min) + " to " +
                   FormatProfileInt(info->max) + "; " + out.text + " would be ignored by the game";
        out.value = *i;
        return {};
    }
    if (kind == ProfileValueKind::Record && !RecordFits(out.key, out.text))
        return "'" + out.text + "' is not a valid " + out.key + " record";
    out.value = out.text;
    return {};
}

// Prints in two passes: first the catalogue's keys group by group, then whatever the stores hold
// that the first pass did not show. This way a value unknown to the catalogue still appears.
void PrintText(std::ostream& out, const std::filesystem::path& folder, bool firstStart, bool pending,
               const ListedPlain& plainStore, const ListedProtected& protStore) {
    const Entries plain = plainStore.List();
    const Entries prot = protStore.List();
    out << "Profile in " << folder.string() << "\n";
    out << "  plain store: " << OutcomeText(plainStore.loadOutcome())
        << "; protected store: " << OutcomeText(protStore.loadOutcome()) << "\n";
    if (firstStart) out << "  the folder was empty: the first start was run\n";
    if (pending) out << "  a sign-out was interrupted; the game completes it at its next start\n";

    // Keyed by store name and key together, because the same key can sit in both stores. Showing
    // the protected copy in its group must not hide a stray plain copy from the second pass.
    std::map<std::string, bool> shown;
    auto line = [&](const std::string& key, const Entry& entry, ProfileStoreKind store,
                    std::string_view note) {
        out << "  " << std::left << std::setw(30) << key << " " << std::setw(22) << Show(entry) << " "
            << StoreName(store) << note << "\n";
        shown[std::string(StoreName(store)) + "/" + key] = true;
    };
    for (std::string_view group : kGroups) {
        bool header = false;
        ForEachProfileKey([&](const ProfileKeyInfo& info) {
            if (info.group != group) return;
            const Entries& entries = info.store == ProfileStoreKind::Plain ? plain : prot;
            const auto it = entries.find(info.name);
            // A catalogue key without a stored value is skipped. The heading waits for the first
            // value found, so a group with nothing stored prints no heading.
            if (it == entries.end()) return;
            if (!header) out << group << "\n";
            header = true;
            line(info.name, it->second, info.store, "");
        });
    }
    // Declared outside the loop over the two stores, so "other values" is printed at most once for
    // both.
    bool header = false;
    for (const auto& [entries, store] :
         {std::pair{&prot, ProfileStoreKind::Protected}, std::pair{&plain, ProfileStoreKind::Plain}}) {
        for (const auto& [key, entry] : *entries) {
            if (shown.count(std::string(StoreName(store)) + "/" + key)) continue;
            if (!header) out << "other values\n";
            header = true;
            const auto info = FindProfileKey(key);
            // True for a copy lying in the store the catalogue does not assign to the key. The
            // line is then marked, so that nobody takes it for the value in use.
            const bool elsewhere = info && info->store != store;
            line(key, entry, store,
                 elsewhere ? " (not read here: the game keeps it in the other store)" : "");
        }
    }
}

void PrintJson(std::ostream& out, const std::filesystem::path& folder, bool firstStart, bool pending,
               const ListedPlain& plainStore, const ListedProtected& protStore) {
    platform::JsonValue doc = platform::JsonValue::Object();
    doc.Set("dataFolder", folder.string());
    doc.Set("firstStart", platform::JsonValue::Bool(firstStart));
    doc.Set("signOutPending", platform::JsonValue::Bool(pending));
    // A generic lambda, since the two stores are different types with the same calls. A key held
    // by both appears under "plain" and under "protected", without the note that the text form
    // adds.
    auto storeJson = [](const auto& store) {
        platform::JsonValue values = platform::JsonValue::Object();
        for (const auto& [key, entry] : store.List())
            values.Set(key, ToJson(entry));
        platform::JsonValue s = platform::JsonValue::Object();
        s.Set("file", store.path().filename().string());
        s.Set("status", std::string(OutcomeText(store.loadOutcome())));
        s.Set("values", values);
        return s;
    };
    doc.Set("plain", storeJson(plainStore));
    doc.Set("protected", storeJson(protStore));
    out << doc.Dump(2) << "\n";
}

} // namespace

// Returns 2 for a bad argument or assignment, 1 when the folder is locked or the stores cannot be
// opened or written, and 0 otherwise.
int RunProfile(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool json = false;
    double lockWait = kLockWaitSeconds;
    std::vector<std::string> assignments;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
        } else if (args[i] == "--wait" && i + 1 < args.size()) {
            int seconds = 0;
            if (!platform::ParseWholeNumberIn(args[++i], seconds, 0, 600)) {
                err << "profile: --wait needs a whole number of seconds from 0 to 600, not '" << args[i] << "'\n";
                return 2;
            }
            lockWait = seconds;
        } else if (args[i] == "--set" && i + 1 < args.size()) {
            assignments.push_back(args[++i]);
        } else if (args[i].rfind("--set=", 0) == 0) {
            // Drops the six characters of "--set=", so "--set=KEY=5" and "--set KEY=5" both leave
            // "KEY=5" for PlanSetting.
            assignments.push_back(args[i].substr(6));
        } else {
            err << "profile: unknown argument '" << args[i] << "'\n";
            return 2;
        }
    }

    // The game or another run of this tool may be writing the same files: wait a moment for them, and refuse
    // rather than write beside them.
    const auto folderLock = platform::DataFolderLock::Acquire(platform::DataFolder(), lockWait);
    // The lock is a local made before the stores, so it is released after they are destroyed and
    // covers the whole of reading, changing and syncing.
    if (!folderLock) {
        err << "profile: " << platform::DataFolder().string()
            << " is in use by the game or another run of cricket-cli; close it and try again\n";
        return 1;
    }
    auto plainOwned = std::make_unique<ListedPlain>();
    auto protOwned = std::make_unique<ListedProtected>();
    // These references stay valid after the owners are moved into ProfileStores below, because
    // moving a unique_ptr does not move the object. They are kept for List, which belongs to the
    // derived type.
    ListedPlain& plainStore = *plainOwned;
    ListedProtected& protStore = *protOwned;
    if (plainStore.loadOutcome() == platform::PrefLoadOutcome::Unusable ||
        protStore.loadOutcome() == platform::PrefLoadOutcome::Unusable) {
        err << "profile: the stores in " << platform::DataFolder().string() << " cannot be opened\n";
        return 1;
    }
    ProfileStores stores(std::move(plainOwned), std::move(protOwned));

    // Worked out before the first start writes anything. Both files must be absent: a damaged
    // store reports Defaults, not NoFile, and so does not count as a new profile.
    const bool firstStart = plainStore.loadOutcome() == platform::PrefLoadOutcome::NoFile &&
                            protStore.loadOutcome() == platform::PrefLoadOutcome::NoFile;
    if (firstStart) LoadPlayerPrefs::RunFirstStart();

    std::vector<Setting> settings;
    // Plans the whole list before anything is set, so one bad assignment among several leaves the
    // others unapplied too. A key given twice is written twice in order, and the later value
    // stays.
    for (const std::string& assignment : assignments) {
        Setting setting;
        const std::string problem = PlanSetting(assignment, plainStore.List(), protStore.List(), setting);
        if (!problem.empty()) {
            err << "profile: " << problem << "\n";
            return 2;
        }
        settings.push_back(std::move(setting));
    }
    for (const Setting& setting : settings) {
        platform::PrefStore& store = PrefsOf(setting.store);
        if (const int* i = std::get_if<int>(&setting.value))
            store.SetInt(setting.key, *i);
        else if (const float* f = std::get_if<float>(&setting.value))
            store.SetFloat(setting.key, *f);
        else
            store.SetString(setting.key, std::get<std::string>(setting.value));
    }
    // Runs without --set as well, so that values stored by the first start are also synced.
    if (!stores.plain().Sync() || !stores.prot().Sync()) {
        err << "profile: the profile could not be written\n";
        return 1;
    }

    const bool pending = stores.prot().HasKey(prefkey::SignOutPending);
    // With --set alone only the changes are confirmed. With --json the full profile follows
    // instead, listed anew after the writes and so showing the new values.
    if (!settings.empty() && !json) {
        for (const Setting& setting : settings)
            out << "set " << setting.key << " = " << setting.text << " (" << StoreName(setting.store)
                << ")\n";
        return 0;
    }
    if (json)
        PrintJson(out, platform::DataFolder(), firstStart, pending, plainStore, protStore);
    else
        PrintText(out, platform::DataFolder(), firstStart, pending, plainStore, protStore);
    return 0;
}

} // namespace cricket
