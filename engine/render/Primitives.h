#pragma once
// Builders for the simple solids the rider, the bike and the props are made of.
//
// Every mesh is centred on its local origin, has one submesh, smooth or face normals as the
// shape wants, and texture coordinates in [0, 1]. Triangles wind so that cross(b - a, c - a)
// points out of the solid (clockwise as seen from outside, the renderer's front face), the
// same rule Mesh::RecalculateNormals follows.
//
// Round solids turn about their local y axis: a cylinder or capsule stands upright, a torus
// lies flat in the x-z plane. Rotate the object (for a wheel seen from the side, 90 degrees
// about x) to point them elsewhere.
#include <memory>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace engine::Primitives {

// A box of the given size (full edge lengths).
std::shared_ptr<Mesh> Box(const glm::vec3& size = glm::vec3(1.0f));
// The surface of Box(size) inside the local region lo..hi: each face cut to the region, with
// the texture coordinates it has there, so parts of one box cut along shared planes draw as
// the whole box does. Nothing is added where the parts meet inside the box. A region holding
// the whole box gives Box(size) itself; one that misses it gives an empty mesh.
std::shared_ptr<Mesh> BoxPart(const glm::vec3& size, const glm::vec3& lo, const glm::vec3& hi);
// A solid cylinder from y = -height/2 to +height/2, capped at both ends.
std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
// A hollow tube (a pipe, a frame tube, a tyre seen from the side): outer and inner walls
// joined by flat rings at both ends. An inner radius of 0 or less gives a solid cylinder.
std::shared_ptr<Mesh> Tube(float outerRadius, float innerRadius, float height, int segments = 24);
// A capsule of total height `height` (at least 2 x radius) with hemispherical ends.
std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int rings = 8);
std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A ring of radius majorRadius about the y axis whose tube has radius minorRadius.
std::shared_ptr<Mesh> Torus(float majorRadius = 0.5f, float minorRadius = 0.1f, int majorSegments = 32,
                            int minorSegments = 12);
// A flat rectangle in the x-y plane facing -z (towards a camera looking along +z).
std::shared_ptr<Mesh> Quad(const glm::vec2& size = glm::vec2(1.0f));

}  // namespace engine::Primitives
