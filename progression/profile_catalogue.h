#pragma once

#include "progression/profile_keys.h"

#include <climits>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Every value of the player's profile that this game knows: which store holds it, its type, what a missing
// value reads as, and the range a stored value must be in to be taken. The loader checks stored values
// against it, and the maintainers' tool prints and edits the profile through it.
namespace cricket {

enum class ProfileStoreKind { Plain, Protected };

enum class ProfileValueKind {
    Int,    // a number
    Flag,   // an int whose presence is what counts
    String, // a text
    Record, // a text of several fields (profile_records.h)
};

struct ProfileKeyInfo {
    std::string name;
    ProfileStoreKind store = ProfileStoreKind::Protected;
    ProfileValueKind kind = ProfileValueKind::Int;
    std::string_view group;
    // What a missing int reads as.
    int defaultInt = 0;
    // Written with its default by the first start when missing.
    bool createdAtStart = false;
    // The stored ints the profile takes; anything else falls back to the default.
    int min = INT_MIN;
    int max = INT_MAX;
};

// The fixed keys, in the order the profile is shown.
std::span<const ProfileKeyInfo> FixedProfileKeys();

// Keys made of a play mode digit and a name ("2Refund"), or a name and an index ("stumpBallCount3").
struct ComposedKeyInfo {
    std::string_view name;
    bool modeFirst = true;
    ProfileStoreKind store = ProfileStoreKind::Protected;
    ProfileValueKind kind = ProfileValueKind::Int;
    std::string_view group;
    int min = INT_MIN;
    int max = INT_MAX;
};

std::span<const ComposedKeyInfo> ComposedProfileKeys();

// Keys made of a fixed start and any text after it ("TextIndex:PLAY"). FindProfileKey finds them; there is
// no end to them, so ForEachProfileKey does not list them, and what reads them checks them.
struct PrefixedKeyInfo {
    std::string_view prefix;
    ProfileStoreKind store = ProfileStoreKind::Protected;
    ProfileValueKind kind = ProfileValueKind::Int;
    std::string_view group;
    int min = INT_MIN;
    int max = INT_MAX;
};

std::span<const PrefixedKeyInfo> PrefixedProfileKeys();

// The entry of a fixed or composed key (a composed key's entry carries the full name); nullopt when the key
// is not one this game defines.
std::optional<ProfileKeyInfo> FindProfileKey(std::string_view key);

// Every key the catalogue defines, composed keys spelled out for each play mode.
template <typename Fn>
void ForEachProfileKey(Fn&& fn);

std::string_view StoreName(ProfileStoreKind store);
std::string_view KindName(ProfileValueKind kind);

namespace detail {
ProfileKeyInfo SpellOut(const ComposedKeyInfo& composed, int index);
}

template <typename Fn>
void ForEachProfileKey(Fn&& fn) {
    for (const ProfileKeyInfo& info : FixedProfileKeys())
        fn(info);
    for (const ComposedKeyInfo& composed : ComposedProfileKeys())
        for (int mode = 0; mode < kPlayModeCount; ++mode)
            fn(detail::SpellOut(composed, mode));
}

} // namespace cricket
