#pragma once
// Tells the library when the application goes to the background and comes back. The listener
// lives on the object "CorvidPauseListener", made once the first scene has loaded and kept
// across scene changes.
#include "engine/core/Engine.h"
#include "game/corvid-utilities/core/CorvidEvent.h"

namespace CorvidUtilities::Core {

class CorvidPauseListener : public engine::Component {
public:
    static inline CorvidEvent<> ApplicationPaused;
    static inline CorvidEvent<> ApplicationUnpaused;

    // Application start: drops every subscriber of both events, then makes the listener once
    // the first scene has loaded (at once when one already has).
    static void InitializeOnLoad(engine::Runtime& runtime);
    // The listener of this runtime, made when missing.
    static CorvidPauseListener& Ensure(engine::Runtime& runtime);

private:
    void OnApplicationPause(bool paused) override;
};

}  // namespace CorvidUtilities::Core
