#include "game/dressing/menu_background_controller.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Resources.h"
#include "game/dressing/runtimeCombine.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"

namespace dirtline {

namespace {

// One hill of a backdrop: a squashed sphere sunk into the ground, by its material.
struct Hill {
    float x, z, width, height;  // height above the ground
    const char* material;
};

// Far rows first; every hill reaches below the ground so no gap shows under it.
// The low hill between the two near ones of the woods fills the notch where their slopes would
// meet at the ground, in the middle of the main menu's view.
const Hill kWoods[] = {{-70, 40, 90, 7.8, "Backdrop/hills_far"}, {10, 46, 110, 10.2, "Backdrop/hills_far"},
                       {90, 42, 100, 7.2, "Backdrop/hills_far"}, {-35, 12, 70, 4.2, "Backdrop/hills_near"},
                       {40, 16, 80, 5.4, "Backdrop/hills_near"}, {10, 14, 80, 2.8, "Backdrop/hills_near"}};
const Hill kCanyon[] = {{-80, 40, 70, 9.0, "Backdrop/mesa_far"}, {0, 48, 90, 12.0, "Backdrop/mesa_far"},
                        {85, 44, 80, 8.4, "Backdrop/mesa_far"},  {-30, 14, 60, 4.8, "Backdrop/mesa"},
                        {45, 18, 70, 6.0, "Backdrop/mesa"}};
const Hill kRanch[] = {{-70, 44, 120, 5.4, "Backdrop/hills_far"}, {60, 46, 130, 6.6, "Backdrop/hills_far"},
                       {-20, 14, 120, 2.4, "Backdrop/fields"},     {70, 16, 90, 3.0, "Backdrop/fields"}};
const Hill kPeak[] = {{-60, 50, 80, 18.0, "Backdrop/peak_far"}, {30, 56, 100, 22.2, "Backdrop/peak_far"},
                      {100, 52, 70, 15.0, "Backdrop/peak_far"}, {-20, 18, 70, 6.6, "Backdrop/peak"},
                      {55, 22, 60, 7.8, "Backdrop/peak"}};

template <size_t N>
void BuildHills(engine::Runtime& rt, engine::Transform& parent, const Hill (&hills)[N]) {
    auto mesh = engine::Primitives::Sphere(0.5f, 32, 16);
    for (const Hill& h : hills) {
        engine::GameObject* o = rt.CreateObject("Hill", &parent);
        // Half the sphere stands above the ground line.
        o->transform().SetLocalPosition({h.x, 0.0f, h.z});
        o->transform().SetLocalScale({h.width, h.height * 2.0f, h.width * 0.35f});
        o->AddComponent<engine::MeshFilter>(mesh);
        o->AddComponent<engine::MeshRenderer>(engine::Resources::Load<engine::Material>(h.material))->isStatic = true;
    }
}

}  // namespace

int menu_background_controller::ChosenBackground() {
    GameData& data = GameData::Main();
    if (data.GetInt(StorageKeys::UnlockWorld(5)) == 1) return 1;
    for (int world = 4; world >= 2; --world)
        if (data.GetInt(StorageKeys::UnlockWorld(world)) == 1) return world;
    return 1;
}

const char* menu_background_controller::BackdropName(int type) {
    switch (type) {
        case 1: return "1. Woodland Background";
        case 2: return "1. Desert Background";
        case 3: return "1. Ranch Background";
        case 4: return "1. Mountain Background";
        default: return "";
    }
}

void menu_background_controller::PlaceBackdrop() {
    if (placed_) return;
    placed_ = true;
    backgroundType = ChosenBackground();
    const glm::vec3 at[] = {woodlandPosition, desertPosition, ranchPosition, mountainPosition};
    engine::GameObject* backdrop = runtime().CreateObject(BackdropName(backgroundType));
    backdrop->transform().SetPosition(at[backgroundType - 1]);
    backdrop->AddComponent<runtimeCombine>();
    switch (backgroundType) {
        case 2: BuildHills(runtime(), backdrop->transform(), kCanyon); break;
        case 3: BuildHills(runtime(), backdrop->transform(), kRanch); break;
        case 4: BuildHills(runtime(), backdrop->transform(), kPeak); break;
        default: BuildHills(runtime(), backdrop->transform(), kWoods); break;
    }
}

}  // namespace dirtline
