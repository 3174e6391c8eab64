/*
 * Writes the name of the rider or bike paint now picked in the menu. It polls the menu's fields in
 * LateUpdate, so a new choice shows without the menu having to call it.
 */
#include "game/menus/lookNameDisplay.h"

#include <array>

#include "engine/ui/UILabel.h"
#include "game/menus/MainMenuController.h"

namespace dirtline {

std::string lookNameDisplay::RiderName(int model, int count) {
    return "RIDER " + std::to_string(model) + " OF " + std::to_string(count);
}

std::string lookNameDisplay::PaintName(int paint) {
    // The colours of "Bike texs/bike_mat_1" to "_10", in order.
    static const std::array<const char*, 10> names = {"RED",   "BLUE",   "GREEN",  "YELLOW", "BLACK",
                                                      "WHITE", "ORANGE", "PURPLE", "TEAL",   "PINK"};
    // Paints count from 1 and the array from 0, so 1 is RED and 10 is PINK. A number outside the
    // list falls back to itself, as in "PAINT 11".
    if (paint >= 1 && paint <= static_cast<int>(names.size())) return std::string(names[static_cast<size_t>(paint - 1)]) + " PAINT";
    return "PAINT " + std::to_string(paint);
}

void lookNameDisplay::LateUpdate() {
    if (!menu) return;
    // riderToggled picks which choice is named; paint 2 of 10 reads "BLUE PAINT  (2 OF 10)".
    if (nameLabel)
        nameLabel->text = menu->riderToggled ? RiderName(menu->selectedRiderModel, menu->numRiderModels)
                                             : PaintName(menu->selectedBikeTexture) + "  (" +
                                                   std::to_string(menu->selectedBikeTexture) + " OF " +
                                                   std::to_string(menu->numBikeTextures) + ")";
    if (stateLabel) stateLabel->text = "OPEN: READY TO RIDE";
}

}  // namespace dirtline
