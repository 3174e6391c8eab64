/*
 * Holds the fixed strings that tie the game to its entries in the game services, as compile-time
 * constants with no state. The achievement manager uses the achievement identifiers both to define
 * the achievements and to report on them, so a string changed here changes both sides of that at
 * once. The leaderboard identifiers are also gathered into one array, for code that has to go
 * through them all.
 */
#pragma once
// Every identifier the game-services console gave this game: one per achievement and one per
// level leaderboard. The leaderboard identifiers are also written in the level catalogue; the
// two must agree.
#include <array>

namespace dirtline {

// Each value is the constant's own name with the prefix shortened: achievement_ becomes
// dirtline_ach_ and leaderboard_ becomes dirtline_lb_. Keep to that pattern when adding one, so
// that a mismatch shows at a glance. The strings must match what the service knows, so renaming a
// constant is harmless but editing its value is not.
class GPGSIds {
public:
    // Counted by the game: spins, barspins, tables, and finished runs.
    static constexpr const char* achievement_spin_count = "dirtline_ach_spin_count";
    // Reported as a whole percentage of 1000, rounded down: a stored total of 9 barspins sends 0,
    // and 10 sends 1.
    static constexpr const char* achievement_barspin_count = "dirtline_ach_barspin_count";
    // The target is 500, so five tables make one percent.
    static constexpr const char* achievement_table_count = "dirtline_ach_table_count";
    // This one and the next are chosen by the run target, 500 or 1000, and are sent without
    // looking at the player's achievement list.
    static constexpr const char* achievement_500_runs = "dirtline_ach_500_runs";
    static constexpr const char* achievement_1000_runs = "dirtline_ach_1000_runs";
    // Trick runs: three given lines landed in one run.
    static constexpr const char* achievement_table_manners = "dirtline_ach_table_manners";
    // Trick-run identifiers also serve as keys in the manager's queue of earned achievements,
    // which holds each one once. Two trick runs sharing an identifier would count as one there.
    static constexpr const char* achievement_whip_smart = "dirtline_ach_whip_smart";
    // The one trick run with a target of two segments: its third line is a barspin followed by a
    // second trick segment.
    static constexpr const char* achievement_handlebar_hero = "dirtline_ach_handlebar_hero";
    static constexpr const char* achievement_rail_rider = "dirtline_ach_rail_rider";
    // Its targets carry spins and no trick ids: one, two and three full turns.
    static constexpr const char* achievement_spin_cycle = "dirtline_ach_spin_cycle";
    // Its targets carry flips alone, two of them backwards (single and double) and one forwards.
    static constexpr const char* achievement_flip_side = "dirtline_ach_flip_side";

    // One leaderboard per level, named by the level's identifier.
    static constexpr const char* leaderboard_starter_1 = "dirtline_lb_starter_1";
    // The digit at the end is part of the identifier. It rises from 1 to 5 through a block of
    // levels and then starts again, so the order here is neither alphabetical nor sorted by digit.
    static constexpr const char* leaderboard_training_wheels_1 = "dirtline_lb_training_wheels_1";
    static constexpr const char* leaderboard_pump_bump_1 = "dirtline_lb_pump_bump_1";
    static constexpr const char* leaderboard_sparks_2 = "dirtline_lb_sparks_2";
    static constexpr const char* leaderboard_wake_up_call_2 = "dirtline_lb_wake_up_call_2";
    static constexpr const char* leaderboard_log_ride_2 = "dirtline_lb_log_ride_2";
    static constexpr const char* leaderboard_close_call_3 = "dirtline_lb_close_call_3";
    static constexpr const char* leaderboard_the_snake_3 = "dirtline_lb_the_snake_3";
    static constexpr const char* leaderboard_freestyle_4 = "dirtline_lb_freestyle_4";
    static constexpr const char* leaderboard_eruption_4 = "dirtline_lb_eruption_4";
    static constexpr const char* leaderboard_tsunami_5 = "dirtline_lb_tsunami_5";
    // The digits start again at 1 here: eleven levels come before this block and twelve are in it.
    static constexpr const char* leaderboard_dune_1 = "dirtline_lb_dune_1";
    static constexpr const char* leaderboard_tipped_1 = "dirtline_lb_tipped_1";
    static constexpr const char* leaderboard_the_mine_2 = "dirtline_lb_the_mine_2";
    static constexpr const char* leaderboard_demolition_2 = "dirtline_lb_demolition_2";
    static constexpr const char* leaderboard_big_plans_2 = "dirtline_lb_big_plans_2";
    static constexpr const char* leaderboard_classic_3 = "dirtline_lb_classic_3";
    static constexpr const char* leaderboard_bandit_3 = "dirtline_lb_bandit_3";
    static constexpr const char* leaderboard_new_school_3 = "dirtline_lb_new_school_3";
    static constexpr const char* leaderboard_tumbleweed_4 = "dirtline_lb_tumbleweed_4";
    static constexpr const char* leaderboard_rooftop_4 = "dirtline_lb_rooftop_4";
    static constexpr const char* leaderboard_adventure_line_5 = "dirtline_lb_adventure_line_5";
    static constexpr const char* leaderboard_runaway_night_train_5 = "dirtline_lb_runaway_night_train_5";
    // Third block, of thirteen levels.
    static constexpr const char* leaderboard_sunday_morning_1 = "dirtline_lb_sunday_morning_1";
    static constexpr const char* leaderboard_basics_2 = "dirtline_lb_basics_2";
    static constexpr const char* leaderboard_the_wedge_2 = "dirtline_lb_the_wedge_2";
    static constexpr const char* leaderboard_half_cut_3 = "dirtline_lb_half_cut_3";
    static constexpr const char* leaderboard_less_is_more_3 = "dirtline_lb_less_is_more_3";
    static constexpr const char* leaderboard_choices_3 = "dirtline_lb_choices_3";
    static constexpr const char* leaderboard_the_condor_4 = "dirtline_lb_the_condor_4";
    static constexpr const char* leaderboard_shallow_grave_4 = "dirtline_lb_shallow_grave_4";
    static constexpr const char* leaderboard_raise_the_roof_4 = "dirtline_lb_raise_the_roof_4";
    static constexpr const char* leaderboard_apex_4 = "dirtline_lb_apex_4";
    static constexpr const char* leaderboard_balance_5 = "dirtline_lb_balance_5";
    static constexpr const char* leaderboard_all_time_high_5 = "dirtline_lb_all_time_high_5";
    static constexpr const char* leaderboard_tropic_thunder_5 = "dirtline_lb_tropic_thunder_5";
    // Fourth and last block, of fourteen levels, which brings the total to 11 + 12 + 13 + 14 = 50.
    static constexpr const char* leaderboard_stepped_up_1 = "dirtline_lb_stepped_up_1";
    static constexpr const char* leaderboard_satellite_1 = "dirtline_lb_satellite_1";
    static constexpr const char* leaderboard_boxed_in_2 = "dirtline_lb_boxed_in_2";
    static constexpr const char* leaderboard_standard_3 = "dirtline_lb_standard_3";
    static constexpr const char* leaderboard_the_deep_3 = "dirtline_lb_the_deep_3";
    static constexpr const char* leaderboard_peaks_4 = "dirtline_lb_peaks_4";
    static constexpr const char* leaderboard_outcrop_4 = "dirtline_lb_outcrop_4";
    static constexpr const char* leaderboard_complex_4 = "dirtline_lb_complex_4";
    static constexpr const char* leaderboard_long_drop_5 = "dirtline_lb_long_drop_5";
    static constexpr const char* leaderboard_bucket_list_5 = "dirtline_lb_bucket_list_5";
    static constexpr const char* leaderboard_the_edge_5 = "dirtline_lb_the_edge_5";
    static constexpr const char* leaderboard_whiplash_5 = "dirtline_lb_whiplash_5";
    static constexpr const char* leaderboard_the_section_5 = "dirtline_lb_the_section_5";
    static constexpr const char* leaderboard_the_cave_5 = "dirtline_lb_the_cave_5";

    // The size is written out by hand. A new leaderboard needs its constant, its entry below and a
    // larger count: with too many entries the code does not compile, but with too few it does, and
    // the remaining places hold null pointers.
    static constexpr std::array<const char*, 50> Leaderboards() {
        // Listed in the order of the declarations above, which makes a left-out level easy to
        // spot. The array is returned by value, but its pointers refer to string literals, so they
        // stay valid after the array is gone. Compare entries by their text, not by pointer.
        return {
            leaderboard_starter_1,
            leaderboard_training_wheels_1,
            leaderboard_pump_bump_1,
            leaderboard_sparks_2,
            leaderboard_wake_up_call_2,
            leaderboard_log_ride_2,
            leaderboard_close_call_3,
            leaderboard_the_snake_3,
            leaderboard_freestyle_4,
            leaderboard_eruption_4,
            leaderboard_tsunami_5,
            leaderboard_dune_1,
            leaderboard_tipped_1,
            leaderboard_the_mine_2,
            leaderboard_demolition_2,
            leaderboard_big_plans_2,
            leaderboard_classic_3,
            leaderboard_bandit_3,
            leaderboard_new_school_3,
            leaderboard_tumbleweed_4,
            leaderboard_rooftop_4,
            leaderboard_adventure_line_5,
            leaderboard_runaway_night_train_5,
            leaderboard_sunday_morning_1,
            leaderboard_basics_2,
            leaderboard_the_wedge_2,
            leaderboard_half_cut_3,
            leaderboard_less_is_more_3,
            leaderboard_choices_3,
            leaderboard_the_condor_4,
            leaderboard_shallow_grave_4,
            leaderboard_raise_the_roof_4,
            leaderboard_apex_4,
            leaderboard_balance_5,
            leaderboard_all_time_high_5,
            leaderboard_tropic_thunder_5,
            leaderboard_stepped_up_1,
            leaderboard_satellite_1,
            leaderboard_boxed_in_2,
            leaderboard_standard_3,
            leaderboard_the_deep_3,
            leaderboard_peaks_4,
            leaderboard_outcrop_4,
            leaderboard_complex_4,
            leaderboard_long_drop_5,
            leaderboard_bucket_list_5,
            leaderboard_the_edge_5,
            leaderboard_whiplash_5,
            leaderboard_the_section_5,
            leaderboard_the_cave_5,
        };
    }
};

}  // namespace dirtline
