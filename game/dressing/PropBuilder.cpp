/*
 * Makes simple scenery props out of boxes, cylinders and spheres. PartsOf returns the recipe for a
 * kind as a list of parts, and Build turns it into a root object at the foot point with one child
 * per part. Recipe positions are part centres measured from the foot with y upward, and sizes are
 * full extents, so a part standing on the ground has its centre at half its height. A new kind
 * needs nothing but a new recipe.
 */
#include "game/dressing/PropBuilder.h"

#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Resources.h"

namespace dirtline {

namespace {

using Part = PropBuilder::Part;
using S = PropBuilder::Solid;

// Resource names used by several recipes or parts; Build loads the material by this name.
constexpr const char* bark = "Props/bark";
constexpr const char* leaves = "Props/leaves";
constexpr const char* needles = "Props/needles";
constexpr const char* stone = "Props/stone";
constexpr const char* wood = "Props/wood";
constexpr const char* white = "Props/paint_white";
constexpr const char* red = "Props/paint_red";
constexpr const char* blue = "Props/paint_blue";
constexpr const char* metal = "Props/metal";

}  // namespace

std::vector<Part> PropBuilder::PartsOf(const std::string& kind) {
    // The trunk runs from 0 to 2.4 and the large crown from 1.9 to 4.3, so they overlap and no gap
    // shows.
    if (kind == "tree")
        return {{S::Cylinder, {0, 1.2f, 0}, {0.35f, 2.4f, 0.35f}, bark},
                {S::Sphere, {0, 3.1f, 0}, {2.6f, 2.4f, 2.6f}, leaves},
                {S::Sphere, {0.6f, 2.5f, -0.3f}, {1.6f, 1.4f, 1.6f}, leaves}};
    // Boxes turned 45 degrees stand on an edge, which makes the 1.7 box about 2.4 tall. It spans
    // roughly 0.7 to 3.1 and the next starts near 2.1, so the tiers run into each other.
    if (kind == "pine")
        return {{S::Cylinder, {0, 0.8f, 0}, {0.3f, 1.6f, 0.3f}, bark},
                {S::Box, {0, 1.9f, 0}, {1.7f, 1.7f, 1.7f}, needles, 45.0f, 0.0f},
                {S::Box, {0, 3.0f, 0}, {1.25f, 1.25f, 1.25f}, needles, 45.0f, 0.0f},
                {S::Box, {0, 3.9f, 0}, {0.8f, 0.8f, 0.8f}, needles, 45.0f, 0.0f}};
    // Both spheres reach below the foot, the large one from -0.25 to 0.85, so the rock looks
    // bedded in the ground and not balanced on a point.
    if (kind == "rock")
        return {{S::Sphere, {0, 0.3f, 0}, {1.8f, 1.1f, 1.4f}, stone},
                {S::Sphere, {0.7f, 0.2f, 0.2f}, {0.9f, 0.7f, 0.8f}, stone}};
    // The rails are 3.8 long and so just cover the posts, whose outer faces are at 1.86 on either
    // side. Their back faces at -0.055 sit slightly inside the posts' front faces at -0.06.
    if (kind == "fence")
        return {{S::Box, {-1.8f, 0.55f, 0}, {0.12f, 1.1f, 0.12f}, wood},
                {S::Box, {0, 0.55f, 0}, {0.12f, 1.1f, 0.12f}, wood},
                {S::Box, {1.8f, 0.55f, 0}, {0.12f, 1.1f, 0.12f}, wood},
                {S::Box, {0, 0.85f, -0.08f}, {3.8f, 0.12f, 0.05f}, wood},
                {S::Box, {0, 0.45f, -0.08f}, {3.8f, 0.12f, 0.05f}, wood}};
    // Turned on its side, the log is 0.6 thick, and the centre at 0.3 lays it on the ground.
    if (kind == "log")
        return {{S::Cylinder, {0, 0.3f, 0}, {0.6f, 2.8f, 0.6f}, bark, 90.0f, 0.0f}};
    // After the trunk come two arms, each a lying piece and then an upright one. The first upright
    // spans 1.0 to 1.8 and so starts at the height of its lying piece.
    if (kind == "cactus")
        return {{S::Cylinder, {0, 1.1f, 0}, {0.4f, 2.2f, 0.4f}, needles},
                {S::Cylinder, {0.45f, 1.0f, 0}, {0.22f, 0.7f, 0.22f}, needles, 90.0f, 0.0f},
                {S::Cylinder, {0.75f, 1.4f, 0}, {0.22f, 0.8f, 0.22f}, needles},
                {S::Cylinder, {-0.4f, 1.4f, 0}, {0.2f, 0.6f, 0.2f}, needles, 90.0f, 0.0f},
                {S::Cylinder, {-0.65f, 1.7f, 0}, {0.2f, 0.7f, 0.2f}, needles}};
    // The small crate spans 1.0 to 1.6 and rests exactly on the top of the large one.
    if (kind == "crate")
        return {{S::Box, {0, 0.5f, 0}, {1.0f, 1.0f, 1.0f}, wood}, {S::Box, {0.25f, 1.3f, 0.1f}, {0.6f, 0.6f, 0.6f}, wood}};
    if (kind == "hay")
        return {{S::Cylinder, {-0.6f, 0.55f, 0}, {1.1f, 1.2f, 1.1f}, "Props/hay", 0.0f, 90.0f},
                {S::Cylinder, {0.6f, 0.55f, 0}, {1.1f, 1.2f, 1.1f}, "Props/hay", 0.0f, 90.0f}};
    // Equal and opposite turns give the roof its two slopes, so the signs must change together
    // with the sides. The roof is 5.4 deep over walls of 5.0, an overhang of 0.2 at front and
    // back, and the door's back face lies on the front wall at -2.5.
    if (kind == "barn")
        return {{S::Box, {0, 2.0f, 0}, {8.0f, 4.0f, 5.0f}, "Props/barn"},
                {S::Box, {-2.0f, 4.6f, 0}, {4.8f, 0.3f, 5.4f}, "Props/roof", 28.0f, 0.0f},
                {S::Box, {2.0f, 4.6f, 0}, {4.8f, 0.3f, 5.4f}, "Props/roof", -28.0f, 0.0f},
                {S::Box, {0, 1.3f, -2.55f}, {2.0f, 2.6f, 0.1f}, white}};
    // The cloth runs from 0 to 1.0 sideways, so it begins inside the pole.
    if (kind == "flag")
        return {{S::Cylinder, {0, 1.75f, 0}, {0.08f, 3.5f, 0.08f}, metal}, {S::Box, {0.5f, 3.1f, 0}, {1.0f, 0.65f, 0.04f}, red}};
    // The light's top at 3.93 reaches just into the arm, whose underside is at 3.925.
    if (kind == "lamp")
        return {{S::Cylinder, {0, 2.0f, 0}, {0.12f, 4.0f, 0.12f}, metal},
                {S::Box, {0.3f, 4.0f, 0}, {0.8f, 0.15f, 0.3f}, metal},
                {S::Box, {0.55f, 3.88f, 0}, {0.3f, 0.1f, 0.25f}, "Props/lamp_light"}};
    // Three steps of 0.8, 1.6 and 2.4 in height, each set back by its own depth of 1.2 so that
    // they adjoin.
    if (kind == "stand")
        return {{S::Box, {0, 0.4f, 0}, {8.0f, 0.8f, 1.2f}, wood},
                {S::Box, {0, 0.8f, 1.2f}, {8.0f, 1.6f, 1.2f}, wood},
                {S::Box, {0, 1.2f, 2.4f}, {8.0f, 2.4f, 1.2f}, wood},
                {S::Box, {0, 3.2f, 2.9f}, {8.4f, 0.15f, 0.3f}, blue}};
    if (kind == "gate")
        // Two posts either side of the riding plane and a banner across above the rider. The
        // near post stands just inside the ground's front edge (a metre before the riding
        // plane), so it stands on the ground and not in the air before the earth.
        return {{S::Box, {0, 2.0f, -0.8f}, {0.3f, 4.0f, 0.3f}, white},
                {S::Box, {0, 2.0f, 2.3f}, {0.3f, 4.0f, 0.3f}, white},
                {S::Box, {0, 4.1f, 0.75f}, {0.3f, 0.3f, 3.4f}, white},
                {S::Box, {0, 3.6f, -0.6f}, {3.2f, 0.8f, 0.06f}, red}};
    // An unknown kind has no parts, which Build answers with null.
    return {};
}

engine::GameObject* PropBuilder::Build(engine::Runtime& rt, engine::GameObject* parent, const std::string& kind,
                                       const std::string& name, const glm::vec3& foot, float scale) {
    const std::vector<Part> parts = PartsOf(kind);
    // Checked before anything is created, so an unknown kind leaves no empty root behind.
    if (parts.empty()) return nullptr;
    engine::GameObject* root = rt.CreateObject(name, parent ? &parent->transform() : nullptr);
    root->transform().SetPosition(foot);
    // Scaling the root scales part centres and sizes alike, so props stay on the foot: at scale 2
    // the tree's trunk has its centre at 2.4 and a height of 4.8, and still starts at 0.
    root->transform().SetLocalScale(glm::vec3(scale));
    int i = 0;
    for (const Part& p : parts) {
        engine::GameObject* o = rt.CreateObject(name + " part " + std::to_string(++i), &root->transform());
        o->transform().SetLocalPosition(p.center);
        o->transform().SetLocalEulerAngles(glm::vec3(p.turnX, 0.0f, p.turnZ));
        std::shared_ptr<engine::Mesh> mesh;
        switch (p.solid) {
            // The box mesh is made at its final size and must not be scaled as well.
            case Solid::Box: mesh = engine::Primitives::Box(p.size); break;
            case Solid::Cylinder:
                // A cylinder of diameter 1 and height 1, so the part's size can serve directly as
                // the scale.
                mesh = engine::Primitives::Cylinder(0.5f, 1.0f, 12);
                o->transform().SetLocalScale(p.size);
                break;
            case Solid::Sphere:
                // Also 1 across, and unequal scales flatten it, as for the rock.
                mesh = engine::Primitives::Sphere(0.5f, 12, 8);
                o->transform().SetLocalScale(p.size);
                break;
        }
        o->AddComponent<engine::MeshFilter>(mesh);
        auto* renderer = o->AddComponent<engine::MeshRenderer>();
        renderer->sharedMaterials.push_back(engine::Resources::Load<engine::Material>(p.material));
    }
    return root;
}

}  // namespace dirtline
