/*
 * Holds the fixed table of tricks and looks them up by id. Build writes the rows, All builds them
 * once and keeps them, and Find turns an id into a position in that list. Because the lookup is by
 * position and not by search, the row order is part of the contract.
 */
#include "game/trick-catalogue/TrickCatalogue.h"

namespace dirtline {

namespace {

// Ids must rise by one from row to row with no gaps, since Find never compares them. Rows 24 to 43
// form four families of five: the base trick carries the clip name and all three speeds, while its
// Double to Insane forms have "null" and zero speeds, with points that never rise along the
// family. Barspin goes 2000, 1500, 1000, 700, 500. The middle speed is nonzero only on those four
// base rows.
std::vector<Trick> Build() {
    using T = TrickType;
    // id, name, clips, repeatable, loopable, points, start speed, end speed, middle speed, type
    return {
        {1, "360", "NULL", true, false, 0, 1.7f, 1.7f, 0.0f, T::Air},
        {2, "Backflip", "NULL", true, false, 2500, 1.7f, 1.7f, 0.0f, T::Air},
        {3, "Frontflip", "NULL", true, false, 4000, 1.7f, 1.7f, 0.0f, T::Air},
        {4, "Icepick", "NULL", true, false, 3000, 1.7f, 1.7f, 0.0f, T::Grind},
        {5, "Toothpick", "NULL", true, false, 3000, 1.7f, 1.7f, 0.0f, T::Grind},
        {6, "50-50", "NULL", true, false, 2000, 1.7f, 1.7f, 0.0f, T::Grind},
        {7, "Feeble", "NULL", true, false, 3500, 1.7f, 1.7f, 0.0f, T::Grind},
        {8, "Smith", "NULL", true, false, 4000, 1.7f, 1.7f, 0.0f, T::Grind},
        {9, "Manual", "NULL", true, false, 1500, 1.7f, 1.7f, 0.0f, T::Manual},
        {10, "Nose Manual", "NULL", true, false, 1500, 1.7f, 1.7f, 0.0f, T::Manual},
        {11, "Turndown", "turndown", false, false, 2100, 1.4f, 1.5f, 0.0f, T::Air},
        {12, "Kickout", "motowhip", false, false, 2400, 1.0f, 1.4f, 0.0f, T::Air},
        {13, "Can-can", "onefootcan", false, false, 1900, 1.2f, 1.15f, 0.0f, T::Air},
        {14, "No foot can-can", "nofootcan", false, false, 2300, 1.5f, 0.9f, 0.0f, T::Air},
        {15, "Table", "table", false, false, 2000, 1.65f, 1.55f, 0.0f, T::Air},
        {16, "One hand table", "onehandtable", false, false, 2500, 1.7f, 1.6f, 0.0f, T::Air},
        {17, "Nothing", "nothing", false, false, 2000, 1.2f, 1.1f, 0.0f, T::Air},
        {18, "Superman", "supermanseat", false, false, 2400, 1.2f, 1.1f, 0.0f, T::Air},
        {19, "Toboggan", "toboggan", false, false, 1800, 1.4f, 1.3f, 0.0f, T::Air},
        {20, "Cliffhanger", "cliffhanger", false, false, 2400, 1.2f, 1.1f, 0.0f, T::Air},
        {21, "Old School", "oldschool", false, false, 1900, 1.8f, 1.7f, 0.0f, T::Air},
        {22, "Suicide", "suicide", false, false, 2400, 1.55f, 1.45f, 0.0f, T::Air},
        {23, "X-up", "xup", false, false, 2300, 1.65f, 1.65f, 0.0f, T::Air},
        {24, "Barspin", "barspin", true, true, 2000, 1.7f, 1.3f, 1.25f, T::Air},
        {25, "Double Barspin", "null", true, true, 1500, 0.0f, 0.0f, 0.0f, T::Air},
        {26, "Triple Barspin", "null", true, true, 1000, 0.0f, 0.0f, 0.0f, T::Air},
        {27, "Quad Barspin", "null", true, true, 700, 0.0f, 0.0f, 0.0f, T::Air},
        {28, "Insane Barspin", "null", true, true, 500, 0.0f, 0.0f, 0.0f, T::Air},
        {29, "Tailwhip", "tailwhip", true, true, 2100, 1.9f, 1.8f, 1.8f, T::Air},
        {30, "Double Tailwhip", "null", true, true, 1600, 0.0f, 0.0f, 0.0f, T::Air},
        {31, "Triple Tailwhip", "null", true, true, 1100, 0.0f, 0.0f, 0.0f, T::Air},
        {32, "Quad Tailwhip", "null", true, true, 800, 0.0f, 0.0f, 0.0f, T::Air},
        {33, "Insane Tailwhip", "null", true, true, 600, 0.0f, 0.0f, 0.0f, T::Air},
        {34, "Decade", "decade", true, true, 2400, 1.2f, 1.1f, 1.2f, T::Air},
        {35, "Double Decade", "null", true, true, 1800, 0.0f, 0.0f, 0.0f, T::Air},
        {36, "Triple Decade", "null", true, true, 1500, 0.0f, 0.0f, 0.0f, T::Air},
        {37, "Quad Decade", "null", true, true, 1400, 0.0f, 0.0f, 0.0f, T::Air},
        {38, "Insane Decade", "null", true, true, 1000, 0.0f, 0.0f, 0.0f, T::Air},
        {39, "Bikeflip", "bikeflip", true, true, 2800, 1.1f, 1.1f, 1.1f, T::Air},
        {40, "Double Bikeflip", "null", true, true, 2300, 0.0f, 0.0f, 0.0f, T::Air},
        {41, "Triple Bikeflip", "null", true, true, 1800, 0.0f, 0.0f, 0.0f, T::Air},
        {42, "Quad Bikeflip", "null", true, true, 1800, 0.0f, 0.0f, 0.0f, T::Air},
        {43, "Insane Bikeflip", "null", true, true, 1500, 0.0f, 0.0f, 0.0f, T::Air},
    };
}

}  // namespace

const std::vector<Trick>& TrickCatalogue::All() {
    // Built on the first call and then kept unchanged until the program ends, so references and
    // pointers into it can be held.
    static const std::vector<Trick> all = Build();
    return all;
}

const Trick* TrickCatalogue::Find(int id) {
    // The index below is unchecked, so this test is what keeps it in bounds; lastId must move
    // along with the last row. Id 0, the empty trick, is meant to give null here, so callers must
    // test the result.
    if (id < firstId || id > lastId) return nullptr;
    // With firstId at 1, id 24 reads slot 23, the Barspin row.
    return &All()[static_cast<size_t>(id - firstId)];
}

const Trick& TrickCatalogue::Empty() {
    // One shared object with id 0, so SameTrick is false against every row of the table. Its type
    // is Air by default, so test the id, not the type, to recognise it.
    static const Trick empty;
    return empty;
}

}  // namespace dirtline
