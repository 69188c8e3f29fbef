#pragma once

#include "progression/profile_keys.h"
#include "progression/stored_record.h"

#include <climits>

// The multi-field values of the profile and their stored forms.
namespace cricket {

// "Settings": music and ambient switches, menu and effects volumes, tutorial switch; every field followed by
// "|" ("1|1|1|1|1|" when all are on and full).
struct SettingsRecord {
    int bgMusicVal = 1;
    int ambientVal = 1;
    float menuBgVolume = 1.0f;
    float sfxVolume = 1.0f;
    int tutorialToggle = 1;
};

inline const RecordFormat<SettingsRecord, 5> kSettingsFormat{
    prefkey::Settings,
    '|',
    true,
    {IntField("bgMusicVal", &SettingsRecord::bgMusicVal, 0, 1),
     IntField("ambientVal", &SettingsRecord::ambientVal, 0, 1),
     FloatField("menuBgVolume", &SettingsRecord::menuBgVolume, 0.0f, 1.0f),
     FloatField("sfxVolume", &SettingsRecord::sfxVolume, 0.0f, 1.0f),
     IntField("tutorialToggle", &SettingsRecord::tutorialToggle, 0, 1)}};

// "QuickPlayTeams": the last quick-play choice, "4|1|0". Team indexes are only checked for form here: the
// team list they index is read later, by the pages that use them.
struct QuickPlayChoice {
    int myTeamIndex = 4;
    int opponentTeamIndex = 1;
    int oversSelectedIndex = 0;
};

inline constexpr int kOversChoiceCount = 10;

inline const RecordFormat<QuickPlayChoice, 3> kQuickPlayFormat{
    prefkey::QuickPlayTeams,
    '|',
    false,
    {IntField("myTeamIndex", &QuickPlayChoice::myTeamIndex, 0, INT_MAX),
     IntField("opponentTeamIndex", &QuickPlayChoice::opponentTeamIndex, 0, INT_MAX),
     IntField("oversSelectedIndex", &QuickPlayChoice::oversSelectedIndex, 0, kOversChoiceCount - 1)}};

// "SuperOverLevelDetail": levels completed, level failed, level id, each followed by "|".
struct SuperOverLevelRecord {
    int CurrentLevelCompleted = 0;
    int LevelFailed = 0;
    int LevelId = 0;
};

inline constexpr int kSuperOverLevels = 18;

inline const RecordFormat<SuperOverLevelRecord, 3> kSuperOverLevelFormat{
    prefkey::SuperOverLevelDetail,
    '|',
    true,
    {IntField("CurrentLevelCompleted", &SuperOverLevelRecord::CurrentLevelCompleted, 0, kSuperOverLevels),
     IntField("LevelFailed", &SuperOverLevelRecord::LevelFailed, 0, kSuperOverLevels),
     IntField("LevelId", &SuperOverLevelRecord::LevelId, 0, kSuperOverLevels)}};

// "ChaseTargetLevelDetail": main level the progress counts in and sub-levels completed in it, each followed
// by "|". There are six main levels of five sub-levels.
struct ChaseTargetLevelRecord {
    int CTLevelCompleted = 0;
    int CTSubLevelCompleted = 0;
};

inline constexpr int kChaseMainLevels = 6;
inline constexpr int kChaseSubLevels = 5;

inline const RecordFormat<ChaseTargetLevelRecord, 2> kChaseTargetLevelFormat{
    prefkey::ChaseTargetLevelDetail,
    '|',
    true,
    {IntField("CTLevelCompleted", &ChaseTargetLevelRecord::CTLevelCompleted, 0, kChaseMainLevels - 1),
     IntField("CTSubLevelCompleted", &ChaseTargetLevelRecord::CTSubLevelCompleted, 0, kChaseSubLevels)}};

} // namespace cricket
