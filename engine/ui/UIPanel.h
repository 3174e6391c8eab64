#pragma once
// A group of widgets drawn together: its alpha multiplies into every widget below it, its
// depth orders it against other panels, and it can clip what it holds to a rectangle. A
// disabled panel shows nothing of what it holds, and nothing in it can be touched.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class UIPanel : public Component {
public:
    enum class Clipping { None, SoftClip };

    float alpha = 1.0f;
    int depth = 0;
    Clipping clipping = Clipping::None;
    glm::vec4 baseClipRegion{0.0f, 0.0f, 300.0f, 200.0f};  // centre x, centre y, width, height (local units)
    glm::vec2 clipOffset{0.0f};                            // moves the clip region; scroll views shift it

    // alpha x the alpha of every panel above this one.
    float finalAlpha() const;
    // The clip region with its offset applied: centre x, centre y, width, height.
    glm::vec4 finalClipRegion() const {
        return {baseClipRegion.x + clipOffset.x, baseClipRegion.y + clipOffset.y, baseClipRegion.z, baseClipRegion.w};
    }
    // The nearest enabled panel above this one.
    UIPanel* parentPanel() const;
    // The nearest enabled panel at or above a transform.
    static UIPanel* Find(const Transform& t);
};

}  // namespace engine
