/*
 * Builds the list of old preference keys from names written out by hand, names made from a table
 * of level identifiers and names made from a table of scene names. The per-level and per-scene
 * names go through the StorageKeys functions, so a changed suffix there changes this list too.
 * PrefsData runs the build on its first call and hands out the same list afterwards.
 */
#include "game/savedata/PlayerPrefsKeys.h"

#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {

// The order older versions listed their levels in.
constexpr const char* kLevels[] = {
    "starter_1",        "training_wheels_1", "pump_bump_1",     "dune_1",          "tipped_1",
    "sunday_morning_1", "stepped_up_1",      "satellite_1",     "sparks_2",        "wake_up_call_2",
    "log_ride_2",       "close_call_3",      "the_snake_3",     "freestyle_4",     "eruption_4",
    "tsunami_5",        "the_mine_2",        "demolition_2",    "big_plans_2",     "classic_3",
    "bandit_3",         "new_school_3",      "tumbleweed_4",    "rooftop_4",       "adventure_line_5",
    "runaway_night_train_5", "basics_2",     "the_wedge_2",     "half_cut_3",      "less_is_more_3",
    "choices_3",        "the_condor_4",      "shallow_grave_4", "raise_the_roof_4", "apex_4",
    "balance_5",        "all_time_high_5",   "tropic_thunder_5", "boxed_in_2",     "standard_3",
    "the_deep_3",       "peaks_4",           "outcrop_4",       "complex_4",       "long_drop_5",
    "bucket_list_5",    "the_edge_5",        "whiplash_5",      "the_section_5",   "the_cave_5",
};

// Scene names of every level but the first, whose no-crash key is listed among the counters.
constexpr const char* kOtherScenes[] = {
    "1_training_wheels", "1_pump_bump",     "2_sparks",          "2_wake_up_call",   "2_log_ride",
    "3_close_call",      "3_the_snake",     "4_freestyle",       "4_eruption",       "5_tsunami",
    "1_dune",            "1_tipped",        "2_the_mine",        "2_demolition",     "2_big_plans",
    "3_classic",         "3_bandit",        "3_new_school",      "4_tumbleweed",     "4_rooftop",
    "5_adventure_line",  "5_runaway_night_train", "1_sunday_morning", "2_basics",    "2_wedge",
    "3_half_cut",        "3_less_is_more",  "3_choices",         "4_the_condor",     "4_shallow_grave",
    "4_raise_the_roof",  "4_apex",          "5_balance",         "5_all_time_high",  "5_tropic_thunder",
    "1_stepped_up",      "1_satellite",     "2_boxed_in",        "3_standard",       "3_the_deep",
    "4_peaks",           "4_outcrop",       "4_complex",         "5_long_drop",      "5_bucket_list",
    "5_the_edge",        "5_whiplash",      "5_the_section",     "5_the_cave",
};

// An entry has to match the old key character for character, or the value kept under that key is
// not found. The total is 22 names here, 50 levels with 10 keys each, 14 more names and 49 scenes:
// 22 + 500 + 14 + 49 = 585, the number the header gives, so the two change together.
std::vector<std::string> Build() {
    std::vector<std::string> keys = {
        "diff2Unlocked", "diff3Unlocked", "diff4Unlocked", "diff5Unlocked",
        "unlockWorld5", "unlockWorld4", "unlockWorld3", "unlockWorld2",
        "Tutorial 5", "Tutorial 4", "Tutorial 3", "Tutorial 2", "Tutorial 1",
        "sfxAndAudioToggled", "muteToggled", "bikeModel", "riderModel",
        "advancedGrindsUnlocked", "advancedGrindsEnabled", "glitchModeUnlocked", "glitchModeEnabled",
        "hasPlayedBefore",
    };
    // Ten keys per level: one for completion, then three for each of the three tiers. "dune_1"
    // gives "Leveldune_1_levelCompleted", then "Leveldune_1_levelScore1",
    // "Leveldune_1_trickScore1", "Leveldune_1_targetTrick1", and the same three with 2 and 3.
    for (const char* level : kLevels) {
        keys.push_back(StorageKeys::LevelCompleted(level));
        for (int d = 1; d <= 3; ++d) {
            keys.push_back(StorageKeys::LevelScore(level, d));
            keys.push_back(StorageKeys::TrickScore(level, d));
            keys.push_back(StorageKeys::TargetTrick(level, d));
        }
    }
    // The difficulty, high score and medium-challenge keys are listed for "starter_1" alone; the
    // loop above does not add them for the other levels.
    for (const char* key : {"Levelstarter_1_difficulty", "Levelstarter_1_highScore", "sfxToggled",
                            "oppoSpinUnlocked", "boostRacerUnlock", "numRunsCompleted",
                            "1_starter_finished_without_crashing", "zorvane_challenge_completed",
                            "levelsCompletedWithoutCrashing", "numOfSpins", "numBarspinsCompleted",
                            "numTablesCompleted", "Levelstarter_1_mediumChallengesUnlocked", "numOfSlams"})
        keys.emplace_back(key);
    // Scene names need their own table because they do not follow from the level identifiers:
    // "the_wedge_2" is the scene "2_wedge".
    for (const char* scene : kOtherScenes) keys.push_back(StorageKeys::FinishedWithoutCrashing(scene));
    return keys;
}

}  // namespace

// The static is initialised once, even with several threads calling, and the reference stays valid
// until the program ends.
const std::vector<std::string>& PlayerPrefsKeys::PrefsData() {
    static const std::vector<std::string> keys = Build();
    return keys;
}

}  // namespace dirtline
