#pragma once
// Keeps its object at a side or corner of the screen (or its centre), moved by a fraction of
// the screen's size (relativeOffset) and by pixels (pixelOffset). Both offsets can change at
// any time; the anchor follows every frame unless runOnlyOnce. It places the object again only
// when something the place depends on has changed: the screen, the offsets, the side or the
// pose of the object or anything above it.
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class UIRoot;

class UIAnchor : public Component {
public:
    enum class Side { BottomLeft, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

    Side side = Side::Center;
    glm::vec2 relativeOffset{0.0f};
    glm::vec2 pixelOffset{0.0f};
    bool runOnlyOnce = false;

    // Places the object now.
    void Apply();
    // Places the object when something its place depends on has changed since it was last
    // placed (as every Update does).
    void Refresh();
    void Start() override { Apply(); }
    void Update() override;

private:
    // What the last placement was worked out from.
    struct Placed {
        UIRoot* root = nullptr;
        uint64_t structure = 0;  // the runtime's, when the root was found
        uint64_t version = 0;    // of this object's transform, right after placing it
        // What the root's size in units and pixels per unit follow from.
        int screenWidth = 0, screenHeight = 0;
        int manualWidth = 0, manualHeight = 0;
        bool fitWidth = false, fitHeight = false;
        Side side = Side::Center;
        glm::vec2 relativeOffset{0.0f}, pixelOffset{0.0f};
    };
    bool StillPlaced() const;
    bool placed_ = false;
    mutable Placed last_;  // its structure stamp moves on when the root is found again unchanged
};

}  // namespace engine
