#include "game/scenes/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/input/VirtualButton.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Resources.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "game/controls/inputManager.h"
#include "game/dressing/PropBuilder.h"
#include "game/dressing/ShadowDistanceAdjuster.h"
#include "game/dressing/atlasSwitcher.h"
#include "game/dressing/runtimeCombine.h"
#include "game/presentation/CameraFollow.h"
#include "game/presentation/LevelMusicController.h"
#include "game/progression/challengeController.h"
#include "game/riding/RidingLayers.h"
#include "game/riding/LevelFloor.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"
#include "game/riding/physicsController.h"
#include "game/riding/ragdollController.h"
#include "game/riding/signController.h"
#include "game/riding/slowMoTrigger.h"
#include "game/savedata/StorageKeys.h"
#include "game/scenes/EarthCut.h"
#include "game/scenes/LevelHud.h"
#include "game/scenes/LevelLightmap.h"
#include "game/scenes/LevelPanel.h"
#include "game/scenes/LevelPlayer.h"
#include "game/scenes/TutorialScene.h"
#include "game/terrain/Polygon.h"

namespace dirtline {

namespace {

constexpr float signMass = 0.3f;

engine::GameObject* Child(engine::Runtime& rt, const std::string& name, engine::GameObject* parent, int layer = 0) {
    engine::GameObject* o = rt.CreateObject(name, parent ? &parent->transform() : nullptr);
    o->layer = layer;
    return o;
}

void PlaceBox(engine::GameObject* o, const LevelBox& b) {
    o->transform().SetPosition(glm::vec3(b.position, 0.0f));
    o->transform().SetEulerAngles(glm::vec3(0.0f, 0.0f, b.rotation));
}

engine::BoxCollider* AddBox(engine::GameObject* o, const LevelBox& b, bool trigger) {
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = glm::vec3(b.size, b.depth);
    box->isTrigger = trigger;
    return box;
}

// The look of a level's environment by sky type 1 to 4 (woods, canyon, ranch, peak): its sky,
// the riding surface (the terrain's extruded top, back and sides: submesh 0) and the earth of
// the face towards the camera (submesh 1).
struct EnvironmentLook {
    const char* sky;
    const char* earth;
    const char* surface;
};
EnvironmentLook LookFor(int skyType) {
    switch (skyType) {
        case 2: return {"canyon_sky", "Terrain/rock", "Terrain/sand"};
        case 3: return {"ranch_sky", "Terrain/dirt", "Terrain/sand"};
        case 4: return {"mountain_sky_DIF", "Terrain/rock", "Terrain/grass"};
        default: return {"woodland_sky", "Terrain/dirt", "Terrain/grass"};
    }
}

void Paint(engine::GameObject* o, std::initializer_list<const char*> materials) {
    auto* renderer = o->GetComponent<engine::MeshRenderer>();
    if (!renderer) return;
    renderer->sharedMaterials.clear();
    for (const char* m : materials) renderer->sharedMaterials.push_back(engine::Resources::Load<engine::Material>(m));
}

// A terrain polygon's own materials where its file names them, else its environment's.
void PaintPolygon(engine::GameObject* o, const std::vector<LevelPolygon>& polygons, const EnvironmentLook& look) {
    for (const LevelPolygon& p : polygons)
        if (p.name == o->name) {
            Paint(o, {p.surfaceMaterial.empty() ? look.surface : p.surfaceMaterial.c_str(),
                      p.material.empty() ? look.earth : p.material.c_str()});
            return;
        }
    Paint(o, {look.surface, look.earth});
}

engine::GameObject* AddPolygon(engine::Runtime& rt, engine::GameObject* parent, const LevelPolygon& p, int layer,
                               bool collider = true) {
    engine::GameObject* o = Child(rt, p.name, parent, layer);
    o->transform().SetPosition(p.position);
    if (collider) o->AddComponent<engine::MeshCollider>();
    o->AddComponent<engine::MeshFilter>();
    o->AddComponent<engine::MeshRenderer>();
    auto* poly = o->AddComponent<Polygon>();
    poly->Points = p.Points;
    poly->SmoothAngle = p.SmoothAngle;
    poly->FrontUVScale = p.FrontUVScale;
    poly->BackUVScale = p.BackUVScale;
    poly->SideUVScale = p.SideUVScale;
    auto shape = [](const LevelShapeOptions& s) {
        Polygon::ShapeData d;
        d.GenerateFront = s.GenerateFront;
        d.GenerateBack = s.GenerateBack;
        d.GenerateSides = s.GenerateSides;
        d.Extrude = s.Extrude;
        d.Elevation = s.Elevation;
        d.Enabled = s.Enabled;
        return d;
    };
    poly->PolygonMesh = shape(p.PolygonMesh);
    poly->PolygonCollider = shape(p.PolygonCollider);
    return o;
}

// The world below the ground: a slab of the level's earth under the lowest terrain, wider
// than the track and deep below it, so the camera never sees sky under the ground. The slab is
// drawn in pieces: the part the level's baked light can reach, and the parts around it, which
// go without the baked light (their pixels are the same). Each piece is drawn on its own, so a
// static batch never joins them again under one bound. Call it with the lightmap loaded.
void AddUnderground(engine::Runtime& rt, engine::GameObject* parent, const LevelData& level, const EnvironmentLook& look) {
    constexpr float margin = 400.0f, depthBelow = 400.0f, depthBack = 80.0f;
    // Keeps each outer piece clear of the light's region by more than the renderer's own margin.
    constexpr float reachMargin = 0.05f;
    bool any = false;
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, nearZ = 0.0f;
    for (const LevelPolygon& p : level.terrain)
        for (const glm::vec2& q : p.Points) {
            const glm::vec3 at = p.position + glm::vec3(q, 0.0f);
            const float z = p.position.z - p.PolygonMesh.Elevation;
            if (!any) minX = maxX = at.x, minY = at.y, nearZ = z;
            minX = std::min(minX, at.x);
            maxX = std::max(maxX, at.x);
            minY = std::min(minY, at.y);
            nearZ = std::min(nearZ, z);
            any = true;
        }
    if (!any) return;
    const glm::vec3 size{maxX - minX + 2.0f * margin, depthBelow, depthBack};
    const glm::vec3 centre{(minX + maxX) * 0.5f, minY - depthBelow * 0.5f, nearZ + depthBack * 0.5f};
    std::vector<EarthCut::Piece> pieces{{-size * 0.5f, size * 0.5f}};
    if (!engine::LightmapSettings::lightmaps.empty()) {
        const auto reach = engine::LightmapSettings::lightmaps.front().placement.Reach();
        pieces = EarthCut::Around(-size * 0.5f, size * 0.5f, reach.lo - centre - glm::vec3(reachMargin),
                                  reach.hi - centre + glm::vec3(reachMargin));
    }
    for (const EarthCut::Piece& piece : pieces) {
        engine::GameObject* o = Child(rt, "Underground", parent);
        o->transform().SetPosition(centre);
        o->AddComponent<engine::MeshFilter>(engine::Primitives::BoxPart(size, piece.lo, piece.hi));
        o->AddComponent<engine::MeshRenderer>()->isStatic = false;
        Paint(o, {look.earth});
    }
}

void AddRail(engine::Runtime& rt, engine::GameObject* parent, const LevelRail& r) {
    engine::GameObject* o = Child(rt, r.name, parent, ridingLayers::Grind);
    const glm::vec2 d = r.to - r.from;
    const float length = glm::length(d);
    o->transform().SetPosition(glm::vec3((r.from + r.to) * 0.5f, 0.0f));
    o->transform().SetEulerAngles(glm::vec3(0.0f, 0.0f, std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg));
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = glm::vec3(length, r.thickness, r.depth);
    box->center = glm::vec3(0.0f, -r.thickness * 0.5f, 0.0f);
    o->AddComponent<engine::MeshFilter>(engine::Primitives::Box(box->size));
    o->AddComponent<engine::MeshRenderer>();
}

// The safety net under the level's ground and the walls that keep bodies on the riding plane,
// from the extent of the ground's polygons and the depth their colliders reach on both sides.
void AddLevelFloor(engine::Runtime& rt, const LevelData& level) {
    constexpr float leastDepthHalf = 0.8f;  // the rider and bike reach 0.3 either side while riding
    glm::vec2 lo(1.0e9f), hi(-1.0e9f);
    float depthHalf = 1.0e9f;
    for (const auto* list : {&level.terrain, &level.manualPads})
        for (const LevelPolygon& p : *list) {
            for (const glm::vec2& q : p.Points) {
                lo = glm::min(lo, q + glm::vec2(p.position));
                hi = glm::max(hi, q + glm::vec2(p.position));
            }
            const float nearZ = p.position.z - p.PolygonCollider.Elevation;
            const float farZ = nearZ + p.PolygonCollider.Extrude;
            depthHalf = std::min({depthHalf, -nearZ, farZ});
        }
    if (lo.x > hi.x) return;  // no ground at all
    LevelFloor::Build(rt, lo, hi, std::max(depthHalf, leastDepthHalf));
}

// The controls a rider touches, under "UI Root", in fractions of the screen.
void BuildRidingControls(engine::Runtime& rt, engine::GameObject* uiRoot) {
    engine::GameObject* panel = Child(rt, "In Game UI Panel", uiRoot);
    engine::GameObject* stickPanel = Child(rt, "Joystick Panel", uiRoot);
    struct KitButton {
        const char* name;
        const char* sprite;
        glm::vec4 region;
        const char* bound;
    };
    const KitButton buttons[] = {
        {"Pump button", "Sprite (pump_button)", {0.80f, 0.62f, 0.17f, 0.32f}, "Pump"},
        {"Spin button", "Sprite (spin_button)", {0.62f, 0.70f, 0.15f, 0.26f}, "Spin"},
        {"Restart button", "Sprite (restart_button)", {0.90f, 0.02f, 0.08f, 0.12f}, ""},
        {"Pause button", "Sprite (pause_button)", {0.81f, 0.02f, 0.08f, 0.12f}, "Pause"},
        {"Help Button", "Sprite (help_button)", {0.72f, 0.02f, 0.08f, 0.12f}, "Help"},
        {"Record button top", "Sprite (stop_recording_button)", {0.02f, 0.02f, 0.08f, 0.12f}, ""},
        {"Alt trick Button", "Sprite (trick_modifier_ONE)", {0.62f, 0.45f, 0.12f, 0.2f}, ""},
    };
    for (const KitButton& kit : buttons) {
        engine::GameObject* o = Child(rt, kit.name, panel);
        engine::GameObject* sprite = Child(rt, kit.sprite, o);
        auto* button = o->AddComponent<engine::VirtualButton>();
        button->region = kit.region;
        button->relativeToScreen = true;
        button->boundButton = kit.bound;
        button->hitArea = sprite->AddComponent<engine::Component>();
    }
    engine::GameObject* stick = Child(rt, "Joystick", stickPanel);
    engine::GameObject* outer = Child(rt, "Sprite (joystick_outer)", stick);
    Child(rt, "Sprite (joystick_inner)", stick);
    auto* joystick = stick->AddComponent<engine::VirtualJoystick>();
    joystick->region = {0.02f, 0.55f, 0.25f, 0.42f};
    joystick->relativeToScreen = true;
    joystick->hitArea = outer->AddComponent<engine::Component>();
}

}  // namespace

RidingMaterials RidingMaterials::Make() {
    RidingMaterials m;
    // The wheels are parts of the one riding body and slide over the ground (their spin is
    // drawn, not simulated), so any friction while riding is a brake: none, and no bounce.
    m.normal = std::make_shared<engine::PhysicMaterial>("riding");
    m.normal->dynamicFriction = m.normal->staticFriction = 0.0f;
    m.normal->bounciness = 0.0f;
    m.normal->frictionCombine = engine::PhysicMaterialCombine::Minimum;
    m.normal->bounceCombine = engine::PhysicMaterialCombine::Minimum;
    // After a crash the bike grips and bounces as it tumbles; a bail grips a little less.
    m.crash = std::make_shared<engine::PhysicMaterial>("crash");
    m.crash->dynamicFriction = m.crash->staticFriction = 0.9f;
    m.crash->bounciness = 0.35f;
    m.crash->frictionCombine = engine::PhysicMaterialCombine::Maximum;
    m.crash->bounceCombine = engine::PhysicMaterialCombine::Maximum;
    m.bail = std::make_shared<engine::PhysicMaterial>("bail");
    m.bail->dynamicFriction = m.bail->staticFriction = 0.6f;
    m.bail->bounciness = 0.2f;
    m.bail->frictionCombine = engine::PhysicMaterialCombine::Maximum;
    m.bail->bounceCombine = engine::PhysicMaterialCombine::Maximum;
    return m;
}

void BuildLevelScene(engine::Runtime& rt, const LevelData& level) {
    physicsController::ApplyProjectPhysicsSettings();

    engine::GameObject* levelRoot = Child(rt, "Level", nullptr);
    const EnvironmentLook look = LookFor(level.skyType);
    for (const LevelPolygon& p : level.terrain) AddPolygon(rt, levelRoot, p, ridingLayers::Ground);
    for (const LevelPolygon& p : level.manualPads) AddPolygon(rt, levelRoot, p, ridingLayers::ManualPad);
    AddLevelFloor(rt, level);
    for (const LevelRail& r : level.rails) AddRail(rt, levelRoot, r);
    for (engine::Transform* t : levelRoot->transform().children()) {
        engine::GameObject* o = &t->gameObject();
        if (o->layer == ridingLayers::Ground) PaintPolygon(o, level.terrain, look);
        else if (o->layer == ridingLayers::ManualPad) Paint(o, {"Props/wood", "Props/wood"});
        else if (o->layer == ridingLayers::Grind) Paint(o, {"Props/metal"});
    }
    for (const LevelBox& b : level.crashObjects) {
        engine::GameObject* o = Child(rt, b.name, levelRoot, ridingLayers::RailSideCrash);
        PlaceBox(o, b);
        AddBox(o, b, false);
        o->AddComponent<engine::MeshFilter>(engine::Primitives::Box(glm::vec3(b.size, b.depth)));
        o->AddComponent<engine::MeshRenderer>();
        Paint(o, {"Props/paint_red"});
    }
    for (const LevelBox& b : level.crashVolumes) {
        engine::GameObject* o = Child(rt, b.name, levelRoot, ridingLayers::RailSideCrash);
        PlaceBox(o, b);
        AddBox(o, b, true);
    }
    for (const LevelBox& b : level.slowMotionZones) {
        engine::GameObject* o = Child(rt, b.name, levelRoot);
        PlaceBox(o, b);
        AddBox(o, b, true);
        o->AddComponent<slowMoTrigger>();
    }
    engine::GameObject* finish = Child(rt, level.finish.name, levelRoot);
    PlaceBox(finish, level.finish);
    AddBox(finish, level.finish, true);
    AddFinishLine(*finish);

    engine::GameObject* decoration = Child(rt, "Level Decoration", nullptr);
    for (const LevelDecoration& d : level.decoration) {
        if (!d.kind.empty()) {
            // A prop stands with its foot at its position, scaled by its size's x.
            if (!PropBuilder::Build(rt, decoration, d.kind, d.name, d.position, d.size.x))
                engine::Log::Warning("level", level.file + ": no prop of kind \"" + d.kind + "\" for " + d.name);
            continue;
        }
        engine::GameObject* o = Child(rt, d.name, decoration);
        o->transform().SetPosition(d.position);
        o->transform().SetEulerAngles(glm::vec3(0.0f, 0.0f, d.rotation));
        o->AddComponent<engine::MeshFilter>(engine::Primitives::Box(d.size));
        o->AddComponent<engine::MeshRenderer>();
        Paint(o, {d.material.empty() ? "Props/wood" : d.material.c_str()});
    }
    // The backdrop: drawn polygons far behind the track, and facings on the ground; no colliders.
    for (const LevelPolygon& p : level.backdrop) {
        PaintPolygon(AddPolygon(rt, decoration, p, 0, false), level.backdrop, look);
    }

    // The scenery never moves: it is drawn in static batches made as the level starts, with the
    // shadow distance following the rider.
    for (auto* renderer : decoration->GetComponentsInChildren<engine::MeshRenderer>(true))
        if (!renderer->GetComponentInParent<engine::Rigidbody>()) renderer->isStatic = true;
    engine::GameObject* dressing = Child(rt, "Scene Dressing", nullptr);
    dressing->AddComponent<runtimeCombine>();
    dressing->AddComponent<ShadowDistanceAdjuster>();
    Child(rt, "Atlas Switcher", nullptr)->AddComponent<atlasSwitcher>();  // goes again when one lives on
    // The light baked for this level's ground, ledges and props (none at the lowest quality).
    LevelLightmap::Load(level, engine::PlayerPrefs::GetInt(StorageKeys::graphicsQuality, 3));
    AddUnderground(rt, decoration, level, look);

    engine::GameObject* sign = Child(rt, "Sign", nullptr);
    PlaceBox(sign, level.sign);
    auto* signBody = sign->AddComponent<engine::Rigidbody>();
    signBody->mass = signMass;
    AddBox(sign, level.sign, false);
    sign->AddComponent<engine::MeshFilter>(engine::Primitives::Box(glm::vec3(level.sign.size, level.sign.depth)));
    sign->AddComponent<engine::MeshRenderer>();
    Paint(sign, {"Props/paint_blue"});
    sign->AddComponent<signController>();

    engine::GameObject* camera = Child(rt, "Main Camera", nullptr);
    camera->transform().SetPosition(glm::vec3(level.start.x + 4.0f, level.start.y + 1.5f, -14.0f));
    camera->AddComponent<engine::Camera>()->skyMaterial = engine::Resources::Load<engine::Material>(look.sky);
    camera->AddComponent<CameraFollow>();

    engine::GameObject* uiRoot = Child(rt, "UI Root", nullptr);
    BuildRidingControls(rt, uiRoot);
    BuildLevelHud(rt, uiRoot);
    BuildLevelPanel(rt, uiRoot);

    // The level's music track and ambience loop, at the volumes they fade in to.
    engine::GameObject* music = Child(rt, "Level Music", nullptr);
    auto* musicController = music->AddComponent<LevelMusicController>();
    auto& sounds = rt.Service<engine::AudioSystem>().sounds;
    musicController->music = music->AddComponent<engine::AudioSource>();
    musicController->music->clip = sounds.Get("level_music");
    musicController->music->volume = 0.5f;
    musicController->ambience = music->AddComponent<engine::AudioSource>();
    musicController->ambience->clip = sounds.Get("ambience");
    musicController->ambience->volume = 0.4f;
    for (engine::AudioSource* source : {musicController->music, musicController->ambience}) source->loop = true;

    BuildLevelPlayer(rt, level);
}

namespace {

constexpr const char* mainMenuScene = "Main Menu";

// Reads and checks a level file (and a tutorial's lesson) and gives the builder of its scene,
// or none with error saying why.
engine::Runtime::SceneBuilder LevelSceneBuilder(const std::string& path, const std::string& scene, std::string& error) {
    auto level = LoadLevelFile(path, error);
    if (!level) return {};
    auto data = std::make_shared<const LevelData>(std::move(*level));
    if (IsTutorialScene(scene)) {
        // A tutorial is a level plus its lesson, kept in a file of its own.
        auto lesson = LoadTutorialFile(TutorialFilePath(scene), error);
        if (!lesson) return {};
        auto tutorial = std::make_shared<const TutorialData>(std::move(*lesson));
        return [data, tutorial](engine::Runtime& rt) {
            BuildLevelScene(rt, *data);
            BuildTutorialScene(rt, *data, *tutorial);
        };
    }
    return [data](engine::Runtime& rt) { BuildLevelScene(rt, *data); };
}

}  // namespace

std::string RegisterLevelFile(engine::Runtime& runtime, const std::string& path, std::string& error) {
    std::string scene = std::filesystem::path(path).stem().string();
    engine::Runtime::SceneBuilder builder = LevelSceneBuilder(path, scene, error);
    if (!builder) return {};
    runtime.RegisterScene(scene, std::move(builder));
    return scene;
}

std::vector<std::string> RegisterLevelScenes(engine::Runtime& runtime) {
    std::vector<std::string> names;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(LevelFolder(), ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // Read and checked when the level opens, not at every start: the level tools and the
        // tests check every shipped file. A file that fails then is refused with its message
        // and the game goes back to the main menu instead of opening an empty scene.
        std::string scene = file.stem().string();
        runtime.RegisterScene(scene, [path = file.string(), scene](engine::Runtime& rt) {
            std::string error;
            engine::Runtime::SceneBuilder builder = LevelSceneBuilder(path, scene, error);
            if (!builder) {
                engine::Log::Error("level", "refused: " + error);
                rt.LoadScene(mainMenuScene);
                return;
            }
            builder(rt);
        });
        names.push_back(scene);
    }
    return names;
}

}  // namespace dirtline
