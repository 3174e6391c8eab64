#pragma once
// Lays its children out in cells: along x (Horizontal) or down y (Vertical), starting a new
// row or column after maxPerLine children (0: one line). Reposition() lays them out now;
// repositionNow asks for it at the next update. Runs once when it starts.
#include "engine/core/Component.h"

namespace engine {

class UIGrid : public Component {
public:
    enum class Arrangement { Horizontal, Vertical };
    enum class Sorting { None, Alphabetic };

    Arrangement arrangement = Arrangement::Horizontal;
    Sorting sorting = Sorting::None;
    float cellWidth = 200.0f;
    float cellHeight = 200.0f;
    int maxPerLine = 0;
    bool hideInactive = true;
    bool repositionNow = false;

    void Reposition();
    void Start() override { Reposition(); }
    void Update() override {
        if (repositionNow) Reposition();
    }
};

}  // namespace engine
