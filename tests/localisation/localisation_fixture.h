#pragma once

#include "localisation/localization_data.h"
#include "platform/prefs.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace cricket::testing_texts {

// Text resources held in memory, by resource name, so each test states exactly the files it ships.
class FakeResources {
public:
    FakeResources() {
        Set("Localization_EN", "OK\nBACK\nSettings\nExtras\n# OVER MATCH\n");
        Set("Reference", "OK\nBACK\nSettings\nExtras\n# OVER MATCH\n");
        Set("Localization_TA", "சரி\nபின்செல்\nஅமைப்புகள்\nஉதிரிகள்\n# ஓவர் ஆட்டம்\n");
        // Shorter files: the lines they lack show the English text.
        Set("Localization_HI", "ठीक है\n");
        Set("Localization_TE", "సరే\n");
        Set("Localization_BE", "ঠিক আছে\nফিরে যান\nসেটিংস\nঅতিরিক্ত রান\n# ওভারের ম্যাচ\n");
    }
    void Set(std::string name, std::string text) { files_[std::move(name)] = std::move(text); }
    void Remove(const std::string& name) { files_.erase(name); }

    LocalizationData::ResourceLoader Loader() {
        return [this](std::string_view name) -> std::optional<std::string> {
            const auto it = files_.find(std::string(name));
            if (it == files_.end()) return std::nullopt;
            return it->second;
        };
    }

private:
    std::map<std::string, std::string> files_;
};

// Numbers of the fake texts above.
inline constexpr int kOk = 0;
inline constexpr int kBack = 1;
inline constexpr int kSettings = 2;
inline constexpr int kExtras = 3;
inline constexpr int kOverMatch = 4;

inline constexpr int kBengali = 0;
inline constexpr int kTamil = 7;

} // namespace cricket::testing_texts
