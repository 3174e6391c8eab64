#pragma once
// Static batching when a scene starts: the static meshes under this object, and (outside the
// main menu) those under "Level" and "Level Decoration", are combined so the level's scenery
// draws in a few batches.
#include "engine/core/Engine.h"

namespace dirtline {

class runtimeCombine : public engine::Component {
public:
    int combined = 0;  // renderers folded into batches at the start (for the report and tests)

private:
    void Start() override;
};

}  // namespace dirtline
