/*
 * Places a grid's children cell by cell, with rows going down as y falls; each child keeps its own
 * z.
 */
#include "engine/ui/UIGrid.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void UIGrid::Reposition() {
    repositionNow = false;
    std::vector<Transform*> items;
    for (Transform* child : transform().children())
        if (!child->gameObject().isDestroyed() && (!hideInactive || child->gameObject().activeSelf())) items.push_back(child);
    // The stable sort keeps children of equal name in their existing order.
    if (sorting == Sorting::Alphabetic)
        std::stable_sort(items.begin(), items.end(), [](Transform* a, Transform* b) { return a->gameObject().name < b->gameObject().name; });
    int x = 0, y = 0;
    for (Transform* t : items) {
        float z = t->localPosition().z;
        // x counts within a line and y counts lines, so Vertical swaps them. With maxPerLine 3 the
        // sixth child has x = 2, y = 1.
        t->SetLocalPosition(arrangement == Arrangement::Horizontal ? glm::vec3(cellWidth * x, -cellHeight * y, z)
                                                                    : glm::vec3(cellWidth * y, -cellHeight * x, z));
        if (++x >= maxPerLine && maxPerLine > 0) {
            x = 0;
            ++y;
        }
    }
}

}  // namespace engine
