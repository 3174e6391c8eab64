/*
 * Builds one row of measurements after each physics step and turns the rows into CSV text. The
 * constructor hooks Record into the physics world and the destructor unhooks it. Record reads the
 * world, the player's body, its bikeState and its controls, and measures both wheels and both pegs
 * with rays against the ground layers. Header and Line each spell out the column order on their
 * own, so a column added to one must be added at the same place in the other.
 */
#include "game/riding/RideTrace.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/riding/RideControls.h"
#include "game/riding/bikeState.h"

namespace dirtline {

namespace {

// A layer mask with bits 13 and 18 set: 8192 + 262144 = 270336, which are Ground and ManualPad in
// RidingLayers.h.
constexpr int wheelGroundLayers = 270336;  // ground and manual pads (the wheels pass through rails)
// The wheel mask plus bit 9 (Grind): 270336 + 512 = 270848.
constexpr int pegGroundLayers = 270848;    // grind surfaces, ground and manual pads
constexpr float rayReach = 200.0f;
// Eight rays either side plus the middle one make 17, reaching 8 * 10 = 80 degrees from straight
// down.
constexpr int fanRays = 8;  // either side of straight down
constexpr float fanStepDegrees = 10.0f;

engine::SphereCollider* SolidSphere(engine::GameObject& player, const char* objectName) {
    for (auto* c : player.GetComponentsInChildren<engine::SphereCollider>())
        if (!c->isTrigger && c->gameObject().name == objectName) return c;
    return nullptr;
}

// The peg's solid contact sits on a child of the peg object.
engine::SphereCollider* PegSphere(engine::GameObject& player, const char* pegName) {
    for (auto* c : player.GetComponentsInChildren<engine::SphereCollider>())
        if (!c->isTrigger && c->transform().parent() && c->transform().parent()->gameObject().name == pegName) return c;
    return nullptr;
}

// A null sphere gives a contact that touches nothing at kNoGround, so a rig without the named part
// still yields a full row. Otherwise clearance is the shortest ray hit less the world radius: a
// hit at 0.35 with a radius of 0.30 gives 0.05, and a hit at 0.25 gives -0.05.
RideTrace::Contact Measure(engine::PhysicsWorld& world, engine::SphereCollider* sphere, int groundLayers) {
    RideTrace::Contact out;
    out.clearance = RideTrace::kNoGround;
    if (!sphere) return out;
    out.touching = world.IsTouching(*sphere);
    const glm::vec3 centre = sphere->transform().TransformPoint(sphere->center);
    const glm::vec3 scale = sphere->transform().lossyScale();
    // The collider stays a sphere under uneven scaling, so the largest axis sets its size; the
    // absolute value keeps a mirrored part's radius positive.
    const float radius = sphere->radius * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
    // The nearest ground along a fan of rays from the centre, from straight down to nearly
    // level either way: at a lip or on a slope the ground nearest the wheel is not straight below.
    float nearest = rayReach;
    // Tells a miss on all rays from a real distance; without it a miss would read as rayReach less
    // the radius instead of kNoGround.
    bool any = false;
    for (int i = -fanRays; i <= fanRays; ++i) {
        const float a = glm::radians(fanStepDegrees * static_cast<float>(i));
        engine::RaycastHit hit;
        if (world.Raycast(centre, glm::vec3(std::sin(a), -std::cos(a), 0.0f), &hit, rayReach, groundLayers)) {
            nearest = std::min(nearest, hit.distance);
            any = true;
        }
    }
    if (any) out.clearance = nearest - radius;
    return out;
}

// The buffer bounds each number to 47 characters; snprintf cuts off longer text rather than
// overrunning.
void Put(std::string& s, const char* fmt, double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, fmt, v);
    s += buf;
}

}  // namespace

RideTrace::RideTrace(engine::Runtime& runtime) : runtime_(runtime) {
    // The callback holds this object's address, which is why the class can't be copied and must
    // remove the listener before it goes.
    listener_ = runtime_.Service<engine::PhysicsWorld>().AddStepListener([this] { Record(); });
}

RideTrace::~RideTrace() {
    // Looked up with FindService because there may be no physics world left to unhook from.
    if (auto* world = runtime_.FindService<engine::PhysicsWorld>()) world->RemoveStepListener(listener_);
}

void RideTrace::Record() {
    Row r;
    r.step = step_++;
    r.time = engine::Time::fixedTime;
    auto& world = runtime_.Service<engine::PhysicsWorld>();
    r.awakeBodies = world.AwakeBodyCount();
    glm::vec3 lo, hi;
    // lo and hi are read only when the call reports bounds; otherwise both columns stay 0.
    if (world.DynamicBodyBounds(lo, hi)) {
        r.lowestBodyY = lo.y;
        r.farthestBodyZ = std::max(std::fabs(lo.z), std::fabs(hi.z));
    }
    engine::GameObject* player = runtime_.Find("2. Player");
    const bikeState* s = player ? player->GetComponent<bikeState>() : nullptr;
    // A step without a player or its state still adds a row, so step numbers run on without gaps,
    // and the run count starts afresh.
    if (!player || !s) {
        runStep_ = -1;
        r.runStep = -1;
        rows_.push_back(r);
        return;
    }
    // The first active step gives -1 + 1 = 0, the next 1; an idle step drops it back to -1.
    runStep_ = s->isActive ? runStep_ + 1 : -1;
    r.runStep = runStep_;
    if (const auto* body = player->GetComponent<engine::Rigidbody>()) {
        r.position = body->position();
        r.velocity = body->velocity;
        r.angularVelocity = body->angularVelocity.z;
    } else {
        r.position = player->transform().position();
    }
    r.angle = player->transform().eulerAngles().z;
    r.frontWheel = Measure(world, SolidSphere(*player, "bike_mdl:FrontWheelControl"), wheelGroundLayers);
    r.backWheel = Measure(world, SolidSphere(*player, "bike_mdl:RearWheelControl"), wheelGroundLayers);
    r.frontPeg = Measure(world, PegSphere(*player, "front_peg"), pegGroundLayers);
    r.backPeg = Measure(world, PegSphere(*player, "back_peg"), pegGroundLayers);
    r.isActive = s->isActive;
    r.hasCrashed = s->hasCrashed;
    r.isRagdoll = s->isRagdoll;
    r.hasFinishedLevel = s->hasFinishedLevel;
    r.fwInAir = s->fwInAir;
    r.bwInAir = s->bwInAir;
    r.fpInAir = s->fpInAir;
    r.bpInAir = s->bpInAir;
    r.isPumping = s->isPumping;
    r.isManualling = s->isManualling;
    r.isNoseManualling = s->isNoseManualling;
    // Five separate grind flags are folded into one column.
    r.isGrinding = s->isPegging || s->isIcepicking || s->isNosepicking || s->isFeebling || s->isSmithing;
    r.isSpinning = s->isSpinning;
    r.isTricking = s->isTricking;
    if (const auto* in = player->GetComponent<RideControls>()) {
        r.pump = in->pumpCtrl;
        r.lean = in->leanCtrl;
    }
    rows_.push_back(r);
}

std::string RideTrace::Header() {
    std::string h = "step,time,run_step,x,y,z,vx,vy,angle,angular_velocity";
    for (const char* part : {"front_wheel", "back_wheel", "front_peg", "back_peg"})
        h += std::string(",") + part + "_touching," + part + "_clearance";
    h += ",is_active,has_crashed,is_ragdoll,has_finished_level,fw_in_air,bw_in_air,fp_in_air,bp_in_air";
    h += ",is_pumping,is_manualling,is_nose_manualling,is_grinding,is_spinning,is_tricking,pump,lean";
    h += ",awake_bodies,lowest_body_y,farthest_body_z";
    return h;
}

// Writes 37 fields in Header's order. Only the first goes through Put directly, since num and flag
// put a comma before their value. The z velocity is kept in the row but isn't written.
std::string RideTrace::Line(const Row& r) {
    std::string s;
    s.reserve(256);
    auto num = [&s](const char* fmt, double v) {
        s += ',';
        Put(s, fmt, v);
    };
    auto flag = [&s](bool b) { s += b ? ",1" : ",0"; };
    Put(s, "%.0f", static_cast<double>(r.step));
    num("%.4f", r.time);
    num("%.0f", static_cast<double>(r.runStep));
    num("%.6f", r.position.x);
    num("%.6f", r.position.y);
    num("%.6f", r.position.z);
    num("%.6f", r.velocity.x);
    num("%.6f", r.velocity.y);
    num("%.4f", r.angle);
    num("%.6f", r.angularVelocity);
    for (const Contact* c : {&r.frontWheel, &r.backWheel, &r.frontPeg, &r.backPeg}) {
        flag(c->touching);
        num("%.5f", c->clearance);
    }
    for (bool b : {r.isActive, r.hasCrashed, r.isRagdoll, r.hasFinishedLevel, r.fwInAir, r.bwInAir, r.fpInAir,
                   r.bpInAir, r.isPumping, r.isManualling, r.isNoseManualling, r.isGrinding, r.isSpinning,
                   r.isTricking, r.pump})
        flag(b);
    num("%.4f", r.lean);
    num("%.0f", r.awakeBodies);
    num("%.4f", r.lowestBodyY);
    num("%.4f", r.farthestBodyZ);
    return s;
}

std::string RideTrace::Csv() const {
    std::string out = Header() + "\n";
    for (const Row& r : rows_) out += Line(r) + "\n";
    return out;
}

}  // namespace dirtline
