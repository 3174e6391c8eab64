#pragma once
// Props that stand about a level: trees, rocks, fences, crates, buildings, lamps, flags, stands
// and the start and finish gates. Each kind is a few simple solids (boxes, cylinders, spheres)
// put together by code, standing with its foot on the ground at the given point; they are drawn
// only and have no colliders, so nothing here can touch the bike.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"

namespace dirtline {

class PropBuilder {
public:
    enum class Solid { Box, Cylinder, Sphere };
    // One solid of a prop: its centre above the prop's foot, its size (full extents; a
    // cylinder's x is its diameter and y its height), its turn about z and x, its material.
    struct Part {
        Solid solid;
        glm::vec3 center;
        glm::vec3 size;
        const char* material;
        float turnZ = 0.0f;
        float turnX = 0.0f;
    };

    // The parts of a prop of that kind at scale 1; empty for a kind that does not exist.
    static std::vector<Part> PartsOf(const std::string& kind);
    static bool IsKind(const std::string& kind) { return !PartsOf(kind).empty(); }
    // Builds the prop under parent: an object named name at foot, one child per part.
    // Returns the prop's object, or nullptr for an unknown kind.
    static engine::GameObject* Build(engine::Runtime& runtime, engine::GameObject* parent, const std::string& kind,
                                     const std::string& name, const glm::vec3& foot, float scale);
};

}  // namespace dirtline
