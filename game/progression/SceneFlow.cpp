/*
 * Keeps the list of scenes entered by listening to the runtime's scene changes for as long as the
 * service lives.
 */
#include "game/progression/SceneFlow.h"

namespace dirtline {

SceneFlow::SceneFlow(engine::Runtime& runtime) : runtime_(runtime) {
    if (!runtime.activeSceneName().empty()) Entered(runtime.activeSceneName());
    subscription_ =
        runtime.SubscribeActiveSceneChanged([this](const std::string&, const std::string& next) { Entered(next); });
}

// The callback holds this, so it must not outlive the object.
SceneFlow::~SceneFlow() { runtime_.UnsubscribeActiveSceneChanged(subscription_); }

void SceneFlow::Entered(const std::string& scene) { scenes.push_back(scene); }

}  // namespace dirtline
