#pragma once
// Keeps its object at a side or corner of the screen (or its centre), moved by a fraction of
// the screen's size (relativeOffset) and by pixels (pixelOffset). Both offsets can change at
// any time; the anchor follows every frame unless runOnlyOnce.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class UIAnchor : public Component {
public:
    enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

    Side side = Side::Center;
    glm::vec2 relativeOffset{0.0f};
    glm::vec2 pixelOffset{0.0f};
    bool runOnlyOnce = false;

    // Places the object now.
    void Apply();
    void Start() override { Apply(); }
    void Update() override;
};

}  // namespace engine
