/*
 * Creates the shared runner lazily and hands out the same one until it is destroyed.
 */
#include "game/corvid-utilities/core/CorvidCoroutineRunner.h"

namespace CorvidUtilities::Core {

namespace {
constexpr const char* runnerObjectName = "CoroutineRunner";
}  // namespace

CorvidCoroutineRunner& CorvidCoroutineRunner::Instance() {
    if (_instance && !_instance->isDestroyed()) return *_instance;
    engine::Runtime& runtime = engine::Runtime::Current();
    engine::GameObject* object = runtime.CreateObject(runnerObjectName);
    _instance = object->AddComponent<CorvidCoroutineRunner>();
    runtime.DontDestroyOnLoad(object);
    return *_instance;
}

CorvidCoroutineRunner::~CorvidCoroutineRunner() {
    // A destroyed runner may already have been replaced, so it clears the pointer only if that
    // still refers to itself.
    if (_instance == this) _instance = nullptr;
}

}  // namespace CorvidUtilities::Core
