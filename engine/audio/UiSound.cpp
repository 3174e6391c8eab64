/*
 * Plays interface clips as loose voices, doing nothing without a runtime or a clip, or when the
 * combined volume is not above 0.
 */
#include "engine/audio/UiSound.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"

namespace engine {

void UiSound::Play(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    Runtime* runtime = Runtime::CurrentOrNull();
    if (!runtime || !clip || volume * volumeScale <= 0.0f) return;
    runtime->Service<AudioSystem>().PlayLoose(clip, volume * volumeScale);
}

}  // namespace engine
