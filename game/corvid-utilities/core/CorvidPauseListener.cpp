/*
 * Raises the two pause events from the engine's pause callback and sees that one listener object
 * exists to receive it. InitializeOnLoad empties both events first, then calls Ensure, at once or
 * on the first scene change, and Ensure reuses a listener it finds.
 */
#include "game/corvid-utilities/core/CorvidPauseListener.h"

#include <memory>

namespace CorvidUtilities::Core {

namespace {
constexpr const char* listenerObjectName = "CorvidPauseListener";
}  // namespace

void CorvidPauseListener::InitializeOnLoad(engine::Runtime& runtime) {
    ApplicationPaused.Clear();
    ApplicationUnpaused.Clear();
    if (!runtime.activeSceneName().empty()) {
        Ensure(runtime);
        return;
    }
    // The subscription's id is known only after the call returns, yet the handler needs it to
    // unsubscribe itself and run once, so both share it through this pointer.
    auto id = std::make_shared<int>(0);
    *id = runtime.SubscribeActiveSceneChanged([&runtime, id](const std::string&, const std::string&) {
        runtime.UnsubscribeActiveSceneChanged(*id);
        Ensure(runtime);
    });
}

CorvidPauseListener& CorvidPauseListener::Ensure(engine::Runtime& runtime) {
    if (auto* existing = runtime.FindObjectOfType<CorvidPauseListener>(true)) return *existing;
    engine::GameObject* object = runtime.CreateObject(listenerObjectName);
    runtime.DontDestroyOnLoad(object);
    return *object->AddComponent<CorvidPauseListener>();
}

void CorvidPauseListener::OnApplicationPause(bool paused) {
    if (paused) ApplicationPaused.Raise();
    else ApplicationUnpaused.Raise();
}

}  // namespace CorvidUtilities::Core
