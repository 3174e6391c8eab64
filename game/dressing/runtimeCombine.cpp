/*
 * Sums the results of combining this object and, outside "Main Menu", the two level roots,
 * skipping a root that is not found.
 */
#include "game/dressing/runtimeCombine.h"

#include "engine/render/RenderScene.h"

namespace dirtline {

void runtimeCombine::Start() {
    combined = engine::StaticBatchingUtility::Combine(&gameObject());
    if (runtime().activeSceneName() == "Main Menu") return;
    for (const char* name : {"Level", "Level Decoration"})
        if (engine::GameObject* o = engine::GameObject::Find(name)) combined += engine::StaticBatchingUtility::Combine(o);
}

}  // namespace dirtline
