/*
 * Hands over to the main menu as its only act.
 */
#include "game/progression/loadMainMenu.h"

namespace dirtline {

void loadMainMenu::Start() { runtime().LoadScene("Main Menu"); }

}  // namespace dirtline
