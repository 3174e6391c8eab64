/*
 * Builds the demo scene in code: the ground mesh, static props, a rolling wheel with its blob
 * shadow, the light, the camera and then the interface. GroundHeight is the one source of the
 * hill's shape: the mesh, the props and the wheel's ride all sample it, so they agree without any
 * collision test. Each frame DemoHopper::Update moves the wheel along x and either follows the
 * ground or carries on a hop, and DemoShadowFollow::LateUpdate then places the shadow. The wheel
 * has to be built before the shadow and the interface, since both are given pointers to it.
 */
#include "game/scenes/DemoScene.h"

#include <cmath>

#include "engine/effects/TrailRenderer.h"
#include "engine/render/Camera.h"
#include "game/scenes/DemoUiScreen.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderScene.h"
#include "engine/render/Resources.h"

namespace dirtline {

namespace {

// The wheel wraps round at x = 20, so the strip runs 40 units past that point.
constexpr float kGroundLeft = -60.0f, kGroundRight = 60.0f;
constexpr float kGroundBottom = -30.0f;
constexpr float kGroundNear = -1.5f, kGroundFar = 3.0f;  // depth of the ground's top surface

// The ground as a side-view polygon pulled back into depth: submesh 0 is the dirt face
// towards the camera, submesh 1 the grass on top.
std::shared_ptr<engine::Mesh> GroundMesh() {
    // The strip is 241 columns, (60 + 60) / 240 = 0.5 units apart, with four vertices each. The
    // ground line is stored twice per column because the face and the top need different normals
    // and uv there.
    auto mesh = std::make_shared<engine::Mesh>();
    std::vector<int> face, top;
    const int steps = 240;
    for (int i = 0; i <= steps; ++i) {
        float x = kGroundLeft + (kGroundRight - kGroundLeft) * static_cast<float>(i) / steps;
        float y = DemoHopper::GroundHeight(x);
        // Face: bottom and top of the column, facing -z.
        mesh->vertices.push_back({x, kGroundBottom, kGroundNear});
        mesh->vertices.push_back({x, y, kGroundNear});
        mesh->normals.push_back({0, 0, -1});
        mesh->normals.push_back({0, 0, -1});
        mesh->uv.push_back({x, kGroundBottom});
        mesh->uv.push_back({x, y});
        // Top: near and far edge, facing up along the slope.
        float slope = (DemoHopper::GroundHeight(x + 0.05f) - DemoHopper::GroundHeight(x - 0.05f)) / 0.1f;
        // A line of slope s has the upward normal (-s, 1): a slope of 0.5 gives about (-0.45,
        // 0.89, 0).
        glm::vec3 n = glm::normalize(glm::vec3(-slope, 1.0f, 0.0f));
        mesh->vertices.push_back({x, y, kGroundNear});
        mesh->vertices.push_back({x, y, kGroundFar});
        mesh->normals.push_back(n);
        mesh->normals.push_back(n);
        mesh->uv.push_back({x, 0.0f});
        mesh->uv.push_back({x, kGroundFar - kGroundNear});
        // The last column closes the strip; it has no right-hand neighbour to make triangles with.
        if (i == steps) break;
        // Column i owns vertices i * 4 to i * 4 + 3: face bottom, face top, near edge, far edge.
        // The index lists below depend on that push order, so column 3 starts at 12 and its
        // neighbour b at 16.
        int a = i * 4, b = a + 4;
        // Clockwise as seen from the front (the renderer's front face).
        face.insert(face.end(), {a, a + 1, b, a + 1, b + 1, b});
        top.insert(top.end(), {a + 2, a + 3, b + 2, a + 3, b + 3, b + 2});
    }
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(face, 0);
    mesh->SetTriangles(top, 1);
    mesh->RecalculateBounds();
    return mesh;
}

// With a parent, position and euler are local to it; without one they are in world space. The mesh
// is held by shared_ptr, so several objects can use the same one.
engine::GameObject* Solid(engine::Runtime& runtime, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                          const std::string& material, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f),
                          engine::Transform* parent = nullptr) {
    auto* o = runtime.CreateObject(name, parent);
    o->AddComponent<engine::MeshFilter>(std::move(mesh));
    o->AddComponent<engine::MeshRenderer>(engine::Resources::Load<engine::Material>(material));
    if (parent) {
        o->transform().SetLocalPosition(position);
        o->transform().SetLocalEulerAngles(euler);
    } else {
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
    }
    return o;
}

}  // namespace

DemoHopper::DemoHopper() { Answers("Hop", &DemoHopper::Hop); }

// The result stays within 0.6 + 0.35 = 0.95 of zero. It depends on x alone, which lets callers
// sample it at any time.
float DemoHopper::GroundHeight(float x) { return 0.6f * std::sin(x * 0.18f) + 0.35f * std::sin(x * 0.47f + 1.0f); }

void DemoHopper::Start() { StartSequence("HopLoop", HopLoop()); }

// autoHop is tested after the wait, so the timer keeps running while it is off, and a changed
// hopEvery counts from the next wait.
engine::Sequence DemoHopper::HopLoop() {
    for (;;) {
        co_await engine::Seconds(hopEvery);
        if (autoHop) Hop();
    }
}

// A call in mid-air is dropped, so hops counts take-offs and not requests.
void DemoHopper::Hop() {
    if (inAir) return;
    inAir = true;
    ++hops;
    // The take-off speed that just reaches hopHeight is sqrt(2 * g * h): for 1.5 it is sqrt(54),
    // about 7.35. The 18 must match the gravity in Update or the hop misses its height.
    verticalSpeed_ = std::sqrt(2.0f * 18.0f * hopHeight);
}

void DemoHopper::Update() {
    float dt = engine::Time::deltaTime;
    glm::vec3 p = transform().position();
    p.x += speed * dt;
    // Back at the start of the ride, the trail is cleared so that it doesn't stretch across the
    // 40-unit jump.
    if (p.x > 20.0f) {
        p.x = -20.0f;
        if (auto* trail = gameObject().GetComponent<engine::TrailRenderer>()) trail->Clear();
    }
    // The position is the wheel's centre, so at rest it sits one radius above the line.
    float ground = GroundHeight(p.x) + radius;
    if (inAir) {
        verticalSpeed_ -= 18.0f * dt;
        p.y += verticalSpeed_ * dt;
        // Landing is tested against the ground at the new x, so a hop onto a rise ends sooner. The
        // next line then puts the wheel exactly on the ground in the same frame.
        if (p.y <= ground) inAir = false;
    }
    if (!inAir) p.y = ground;
    transform().SetPosition(p);
    // Rolling without slipping turns the wheel by distance / radius: 4 / 0.5 = 8 radians, about
    // 458 degrees, per second. The turn goes on during a hop.
    transform().Rotate(glm::vec3(0, 0, -speed * dt / radius * engine::Mathf::Rad2Deg), engine::Space::Self);
}

void DemoShadowFollow::LateUpdate() {
    if (!target) return;
    // Only the position is followed; copying the wheel's spin would turn the projector away from
    // the ground.
    transform().SetPosition(target->position() + glm::vec3(0.0f, height, 0.0f));
}

void BuildDemoScene(engine::Runtime& runtime) {
    namespace P = engine::Primitives;
    auto* ground = runtime.CreateObject("Ground");
    ground->AddComponent<engine::MeshFilter>(GroundMesh());
    auto* groundRenderer = ground->AddComponent<engine::MeshRenderer>();
    // The order matches GroundMesh's submeshes: 0 is dirt, 1 is grass.
    groundRenderer->sharedMaterials = {engine::Resources::Load<engine::Material>("Terrain/dirt"),
                                       engine::Resources::Load<engine::Material>("Terrain/grass")};

    // Props along the line, static so they draw as one batch per material.
    auto* props = runtime.CreateObject("Level Decoration");
    auto box = P::Box();
    for (int i = 0; i < 6; ++i) {
        float x = -17.0f + 7.0f * static_cast<float>(i);
        auto* crate = Solid(runtime, "Crate", box, "Props/wood", {x, DemoHopper::GroundHeight(x) + 0.45f, 1.2f},
                            {0, 15.0f * static_cast<float>(i), 0}, &props->transform());
        // The 0.45 added to the height above is half of this scale, which rests the crate on the
        // ground line. Change the two together.
        crate->transform().SetLocalScale(glm::vec3(0.9f));
        crate->GetComponent<engine::MeshRenderer>()->isStatic = true;
    }
    auto pole = P::Cylinder(0.08f, 3.0f, 12);
    auto ball = P::Sphere(0.35f);
    for (float x : {-12.0f, 2.0f, 16.0f}) {
        auto* post = Solid(runtime, "Post", pole, "Props/metal", {x, DemoHopper::GroundHeight(x) + 1.5f, 2.2f}, {},
                           &props->transform());
        post->GetComponent<engine::MeshRenderer>()->isStatic = true;
        auto* top = Solid(runtime, "Post Light", ball, "Props/paint_red", {x, DemoHopper::GroundHeight(x) + 3.1f, 2.2f},
                          {}, &props->transform());
        top->GetComponent<engine::MeshRenderer>()->isStatic = true;
    }
    Solid(runtime, "Kicker", P::Capsule(0.6f, 4.0f), "Props/paint_blue", {-4.0f, DemoHopper::GroundHeight(-4.0f) + 0.2f, 2.6f},
          {0, 0, 80.0f}, &props->transform());
    // Combining comes after every prop has its parent, its final transform and its isStatic flag.
    engine::StaticBatchingUtility::Combine(props);

    // The hopping wheel: a tyre, a hub and a trail.
    auto* wheel = runtime.CreateObject("Wheel");
    // This height lasts only until the first Update, which sets the wheel on the ground because
    // inAir starts false.
    wheel->transform().SetPosition({-10.0f, 0.5f, 0.0f});
    wheel->AddComponent<DemoHopper>();
    auto* trail = wheel->AddComponent<engine::TrailRenderer>();
    trail->SetSharedMaterial(engine::Resources::Load<engine::Material>("Effects/pump_trail"));
    trail->time = 0.6f;
    trail->startWidth = 0.35f;
    trail->startColor = {1.0f, 0.9f, 0.5f, 0.9f};
    trail->endColor = {1.0f, 0.6f, 0.2f, 0.0f};
    // The torus sizes add up to 0.5, DemoHopper's default radius, so the tread meets the ground.
    Solid(runtime, "Tyre", P::Torus(0.42f, 0.08f, 40, 12), "Props/tyre", {}, {90, 0, 0}, &wheel->transform());
    Solid(runtime, "Hub", P::Tube(0.08f, 0.03f, 0.12f, 16), "Bike texs/bike_mat_1", {}, {90, 0, 0}, &wheel->transform());
    for (int s = 0; s < 3; ++s)
        Solid(runtime, "Spoke", P::Cylinder(0.015f, 0.8f, 6), "Props/metal", {}, {0, 0, 60.0f * static_cast<float>(s)},
              &wheel->transform());

    // The blob shadow under the wheel.
    auto* shadow = runtime.CreateObject("Blob Shadow Projector");
    shadow->transform().SetEulerAngles({90, 0, 0});  // looking straight down
    auto* projector = shadow->AddComponent<engine::Projector>();
    projector->orthographicSize = 0.6f;
    // The projector hangs 4 above the wheel's centre; at the top of a hop the ground is about 4 +
    // 1.5 + 0.5 = 6 below it, well inside this range.
    projector->farClipPlane = 12.0f;
    projector->material = engine::Resources::Load<engine::Material>("Shadows/blob_shadow");
    auto* follow = shadow->AddComponent<DemoShadowFollow>();
    follow->target = &wheel->transform();

    auto* sun = runtime.CreateObject("Directional Light");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<engine::Light>();

    auto* cameraObject = runtime.CreateObject("Main Camera");
    cameraObject->transform().SetPosition({-4.0f, 3.5f, -30.0f});
    cameraObject->transform().SetEulerAngles({4, 0, 0});
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 27.0f;
    camera->transparencySortMode = engine::Camera::TransparencySortMode::Orthographic;
    camera->skyMaterial = engine::Resources::Load<engine::Material>("woodland_sky");

    auto* hopper = wheel->GetComponent<DemoHopper>();
    // HopLoop still runs but no longer hops; from here the interface's controls call Hop.
    hopper->autoHop = false;
    BuildDemoUiScreen(runtime, hopper);
}

}  // namespace dirtline
