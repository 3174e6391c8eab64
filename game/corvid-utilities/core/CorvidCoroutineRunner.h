#pragma once
// A shared object to run sequences on outside any scene: "CoroutineRunner", made on first use
// and kept across scene changes; a destroyed runner is replaced on the next use.
#include "engine/core/Engine.h"

namespace CorvidUtilities::Core {

class CorvidCoroutineRunner : public engine::Component {
public:
    static CorvidCoroutineRunner& Instance();
    ~CorvidCoroutineRunner() override;

private:
    static inline CorvidCoroutineRunner* _instance = nullptr;
};

}  // namespace CorvidUtilities::Core
