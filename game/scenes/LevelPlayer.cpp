#include "game/scenes/LevelPlayer.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/achievements/AchievementManager.h"
#include "game/controls/inputManager.h"
#include "game/dressing/particleManager.h"
#include "game/presentation/AnimationController.h"
#include "game/presentation/AudioController.h"
#include "game/presentation/BikeHitAudioController.h"
#include "game/progression/challengeController.h"
#include "game/riding/EndOfLevelController.h"
#include "game/riding/RidingLayers.h"
#include "game/riding/bikeController.h"
#include "game/riding/bikeState.h"
#include "game/riding/crash_collision.h"
#include "game/riding/endOfLevelCollider.h"
#include "game/riding/pegCollision.h"
#include "game/riding/physicsController.h"
#include "game/riding/ragdollController.h"
#include "game/riding/rail_collider.h"
#include "game/savedata/GameData.h"
#include "game/savedata/StorageKeys.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/PlayerRig.h"
#include "game/tricks/ScoreController.h"
#include "game/tricks/trickController.h"

namespace dirtline {

namespace {

constexpr float pegContactRadius = 0.05f;

// The part of the rig with this name, at any depth below the player.
engine::GameObject* Named(engine::GameObject& root, const char* name) {
    for (engine::Transform* child : root.transform().children()) {
        if (child->gameObject().name == name) return &child->gameObject();
        if (engine::GameObject* found = Named(child->gameObject(), name)) return found;
    }
    return nullptr;
}

// A trigger volume under a part that follows the riding body (not a ragdoll bone).
template <class C>
engine::GameObject* AddVolume(engine::Runtime& rt, engine::GameObject* parent, const char* name, glm::vec3 localPos,
                              glm::vec3 size) {
    engine::GameObject* o = rt.CreateObject(name, &parent->transform());
    o->transform().SetLocalPosition(localPos);
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->size = size;
    box->isTrigger = true;
    o->AddComponent<C>();
    return o;
}

}  // namespace

engine::GameObject* BuildLevelPlayer(engine::Runtime& rt, const LevelData& level) {
    // The rider and the bike paint the player chose in the main menu (0, never chosen, is the first).
    GameData& data = GameData::Main();
    const int look = data.GetInt(StorageKeys::riderModel, 0);
    const int paint = data.GetInt(StorageKeys::bikeModel, 0);
    engine::GameObject* player =
        BuildPlayerRig(rt, glm::vec3(level.start, 0.0f), look >= 1 && look <= kRiderLooks ? look : 1,
                       paint >= 1 && paint <= kBikePaints ? paint : 1);
    if (!player) return nullptr;
    engine::GameObject* riderAndBike = Named(*player, "riderAndBike");

    // The rider's body touching the ground is a crash: a head and a torso volume that turn
    // and spin with the rider (they sit on the model, not on the ragdoll's bones).
    if (riderAndBike) {
        AddVolume<crash_collision>(rt, riderAndBike, "Head Crash Volume", glm::vec3(0.15f, 1.45f, 0.0f),
                                   glm::vec3(0.3f, 0.3f, 0.3f));
        AddVolume<crash_collision>(rt, riderAndBike, "Body Crash Volume", glm::vec3(0.0f, 1.0f, 0.0f),
                                   glm::vec3(0.35f, 0.4f, 0.3f));
        // The rail-side volume reaches a little past both wheels, so that whatever a wheel runs
        // into is inside it.
        AddVolume<rail_collider>(rt, riderAndBike, "Rail Side Volume", glm::vec3(0.0f, 0.05f, 0.0f),
                                 glm::vec3(1.7f, 0.6f, 0.6f))
            ->layer = ridingLayers::RailSideVolume;
    }
    std::vector<engine::SphereCollider*> pegContacts;
    for (const char* peg : {"front_peg", "back_peg"})
        if (engine::GameObject* o = Named(*player, peg)) {
            // The peg's crash volume meets grind surfaces only: it sits on the peg contacts'
            // layer (the bike's own layer passes through rails, so a volume there never fires).
            o->layer = ridingLayers::PegContact;
            auto* sphere = o->AddComponent<engine::SphereCollider>();
            sphere->radius = 0.08f;
            sphere->isTrigger = true;
            o->AddComponent<pegCollision>();
            engine::GameObject* contact = rt.CreateObject("Peg Contact", &o->transform());
            contact->layer = ridingLayers::PegContact;
            auto* solid = contact->AddComponent<engine::SphereCollider>();
            solid->radius = pegContactRadius;
            pegContacts.push_back(solid);
        }

    const RidingMaterials materials = RidingMaterials::Make();
    for (engine::SphereCollider* c : pegContacts) c->sharedMaterial = materials.normal;
    for (const char* wheel : {"bike_mdl:FrontWheelControl", "bike_mdl:RearWheelControl"})
        if (engine::GameObject* o = Named(*player, wheel))
            for (engine::Collider* c : o->GetComponents<engine::Collider>()) c->sharedMaterial = materials.normal;

    player->AddComponent<inputManager>();
    player->AddComponent<bikeState>();
    player->AddComponent<trickController>();
    player->AddComponent<ScoreController>();
    auto* controller = player->AddComponent<bikeController>();
    controller->forceAdjustment = level.forceAdjustment;
    controller->maxManualRotationSpeed = level.maxManualRotationSpeed;
    auto* animationController = player->AddComponent<AnimationController>();
    animationController->neckJoint = Named(*player, "Neck");
    animationController->frontWheel = Named(*player, "bike_mdl:FrontWheel");
    animationController->backWheel = Named(*player, "bike_mdl:RearWheel");
    animationController->bikeAnims = riderAndBike;
    animationController->spineJoint = Named(*player, "SpineUpper");
    player->AddComponent<particleManager>();
    auto* ragdoll = player->AddComponent<ragdollController>();
    ragdoll->ragdoll = Named(*player, "HipControl");
    ragdoll->bike = Named(*player, "Bike");
    ragdoll->playerObj = player;
    ragdoll->riderAnims = riderAndBike;
    ragdoll->centerOfGravity = player;
    ragdoll->normalMaterial = materials.normal;
    ragdoll->crashMaterial = materials.crash;
    ragdoll->bailMaterial = materials.bail;
    player->AddComponent<physicsController>();
    player->AddComponent<challengeController>();
    player->AddComponent<EndOfLevelController>();
    // The achievements count this run; a level opened directly makes their manager itself.
    AchievementManager::Ensure(rt);
    AchievementManager::ConnectPlayer(*player);

    // The riding noises, the landings and the pumps; after a crash, a thud whenever the bike or
    // the rider's hip, torso or head hits something.
    auto* audio = player->AddComponent<AudioController>();
    auto& sounds = rt.Service<engine::AudioSystem>().sounds;
    auto source = [&](const char* clip, bool loop) {
        auto* s = player->AddComponent<engine::AudioSource>();
        s->clip = sounds.Get(clip);
        s->loop = loop;
        return s;
    };
    audio->crashSound = source("crash", false);
    audio->wheelNoise = source("wheel_roll", true);
    audio->grindSound = source("grind", true);
    audio->freewheelNoise = source("freewheel", true);
    audio->skidNoise = source("skid", false);
    audio->bikeHitNoise = source("bike_hit", false);
    audio->landingNoise = source("landing_thud", false);
    audio->pumpNoise = source("pump_creak", false);
    player->AddComponent<BikeHitAudioController>();
    for (const char* bone : {"HipControl", "SpineLower", "Head"})
        if (engine::GameObject* o = Named(*player, bone)) o->AddComponent<BikeHitAudioController>();
    return player;
}

void AddFinishLine(engine::GameObject& finish) { finish.AddComponent<endOfLevelCollider>(); }

}  // namespace dirtline
