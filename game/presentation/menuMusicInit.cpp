/*
 * Start needs MusicManager::Instance to be set by then, and only logs a warning when it is null.
 */
#include "game/presentation/menuMusicInit.h"

#include "game/presentation/MusicManager.h"

namespace dirtline {

void menuMusicInit::Start() {
    if (MusicManager::Instance) MusicManager::Instance->CheckThenPlayMenuMusic();
    else LogWarning("no music manager in the game: the menu stays without music");
}

}  // namespace dirtline
