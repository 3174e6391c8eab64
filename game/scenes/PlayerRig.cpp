/*
 * Builds the rider, the bike and their physics out of primitives, as one object tree under "2.
 * Player". A builder object holds the origin, the shared materials and a table of bones while it
 * makes the drawn bike, then the rider with a switched-off ragdoll, then the wheel colliders, and
 * last the shadow, trails and animation. Positions are mostly given in rig space, whose origin
 * lies midway between the axles, with x along the ride, y up and z to the rider's right. The look
 * and paint functions can later recolour a finished rig, finding its parts by object path and
 * material name, so those names are part of the contract.
 */
#include "game/scenes/PlayerRig.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Projector.h"
#include "engine/render/Resources.h"
#include "game/presentation/shadowController.h"

namespace dirtline {

using engine::GameObject;
using engine::Material;
using glm::vec3;

namespace {

// The bike's key points in rig space. The clip maker (tools/animations/make_clips.py) poses
// the same rig; the rider's rest pose below is its riding pose (hands on the grips, feet on
// the pedals with the cranks level).
constexpr vec3 kRearAxle{-0.5f, 0.0f, 0.0f};
constexpr vec3 kFrontAxle{0.5f, 0.0f, 0.0f};
constexpr vec3 kBottomBracket{-0.08f, 0.02f, 0.0f};
constexpr vec3 kHeadTop{0.30f, 0.40f, 0.0f};
constexpr vec3 kHeadBottom{0.36f, 0.24f, 0.0f};
constexpr vec3 kSeatCluster{-0.22f, 0.40f, 0.0f};
constexpr vec3 kSeat{-0.26f, 0.47f, 0.0f};
constexpr vec3 kGrip{0.22f, 0.68f, 0.26f};  // the right grip; the left mirrors z
// Crank length and the pedals' distance from the middle. With the cranks level the right pedal
// lies at (-0.25, 0.02, 0.13), and the right foot ball's offsets in the bone table add up to
// (-0.25, 0.05, 0.13), just above it. Move the pedals and the leg bones have to follow.
constexpr float kCrank = 0.17f;
constexpr float kPedalZ = 0.13f;

// Rest local positions of the rider's bones (identity rotations), from the clip maker.
struct Bone {
    // The bone's name, which is also its object's name and its key in the builder's table. A
    // "Left" prefix, "Forearm" and "Hand" in it steer how its position is worked out.
    const char* name;
    const char* parent;  // "" for PlacementControl
    vec3 local;
};
// A parent has to stand before its children, since each bone looks its parent up among those
// already made. With no rotations at rest, a bone's place in the rig is the plain sum of the
// offsets down its chain.
constexpr std::array<Bone, 19> kBones{{
    {"HipControl", "", {-0.08f, 0.82f, 0.0f}},
    {"SpineLower", "HipControl", {0.0f, 0.05f, 0.0f}},
    {"SpineUpper", "SpineLower", {0.19f, 0.16f, 0.0f}},
    {"Neck", "SpineUpper", {0.15f, 0.12f, 0.0f}},
    {"Head", "Neck", {0.07f, 0.10f, 0.0f}},
    {"LeftUpperArm", "SpineUpper", {0.10f, 0.09f, -0.19f}},
    {"LeftForearm", "LeftUpperArm", {0.0f, 0.0f, 0.0f}},  // filled from the arm solution below
    {"LeftHand", "LeftForearm", {0.0f, 0.0f, 0.0f}},
    {"RightUpperArm", "SpineUpper", {0.10f, 0.09f, 0.19f}},
    {"RightForearm", "RightUpperArm", {0.0f, 0.0f, 0.0f}},
    {"RightHand", "RightForearm", {0.0f, 0.0f, 0.0f}},
    {"LeftThigh", "HipControl", {0.0f, -0.03f, -0.10f}},
    {"LeftShin", "LeftThigh", {0.28035f, -0.30362f, -0.07498f}},
    {"LeftFoot", "LeftShin", {-0.20035f, -0.36638f, 0.04498f}},
    {"LeftFootBall", "LeftFoot", {0.09f, -0.07f, 0.0f}},
    {"RightThigh", "HipControl", {0.0f, -0.03f, 0.10f}},
    {"RightShin", "RightThigh", {0.06463f, -0.40774f, 0.07726f}},
    {"RightFoot", "RightShin", {-0.32463f, -0.26226f, -0.04726f}},
    {"RightFootBall", "RightFoot", {0.09f, -0.07f, 0.0f}},
}};
// Elbow and wrist of the riding pose (the right arm; the left mirrors z).
constexpr vec3 kElbow{0.16586f, 0.91420f, 0.35910f};
constexpr vec3 kShoulder{0.21f, 1.12f, 0.19f};

// The lean of the head tube in degrees about z. The tube runs 0.06 in x over 0.16 in y, so the
// angle is about 20.6; turned by it, an object's own y axis points up along the tube.
float SteerTilt() {
    return std::atan2(kHeadBottom.x - kHeadTop.x, kHeadTop.y - kHeadBottom.y) * engine::Mathf::Rad2Deg;
}

// Side 1 keeps the point on the right, side -1 moves it to the left.
vec3 Mirror(vec3 v, float side) { return {v.x, v.y, v.z * side}; }

// The look of the rider: six outfits.
struct RiderLook {
    glm::vec4 shirt, pants, skin, helmet, shoes, gloves;
};
// Looks are numbered from 1, so look 1 is entry 0. The colours of a row stand in the order of the
// struct's fields.
constexpr std::array<RiderLook, kRiderLooks> kLooks{{
    {{0.90f, 0.55f, 0.12f, 1}, {0.20f, 0.24f, 0.32f, 1}, {0.93f, 0.74f, 0.60f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.15f, 0.15f, 0.17f, 1}, {0.12f, 0.12f, 0.12f, 1}},
    {{0.15f, 0.35f, 0.80f, 1}, {0.45f, 0.45f, 0.48f, 1}, {0.80f, 0.60f, 0.45f, 1}, {0.10f, 0.10f, 0.12f, 1}, {0.90f, 0.90f, 0.90f, 1}, {0.85f, 0.20f, 0.15f, 1}},
    {{0.20f, 0.60f, 0.30f, 1}, {0.62f, 0.55f, 0.40f, 1}, {0.55f, 0.38f, 0.26f, 1}, {0.95f, 0.50f, 0.10f, 1}, {0.35f, 0.22f, 0.12f, 1}, {0.20f, 0.20f, 0.20f, 1}},
    {{0.12f, 0.12f, 0.14f, 1}, {0.10f, 0.10f, 0.12f, 1}, {0.96f, 0.80f, 0.68f, 1}, {0.85f, 0.12f, 0.12f, 1}, {0.85f, 0.12f, 0.12f, 1}, {0.85f, 0.12f, 0.12f, 1}},
    {{0.95f, 0.80f, 0.15f, 1}, {0.12f, 0.18f, 0.40f, 1}, {0.40f, 0.27f, 0.18f, 1}, {0.95f, 0.80f, 0.15f, 1}, {0.10f, 0.10f, 0.10f, 1}, {0.12f, 0.18f, 0.40f, 1}},
    {{0.55f, 0.25f, 0.70f, 1}, {0.92f, 0.92f, 0.94f, 1}, {0.88f, 0.68f, 0.55f, 1}, {0.10f, 0.65f, 0.62f, 1}, {0.10f, 0.65f, 0.62f, 1}, {0.92f, 0.92f, 0.94f, 1}},
}};
// Paints for when the material registry has none.
constexpr std::array<glm::vec4, kBikePaints> kPaints{{
    {0.80f, 0.15f, 0.13f, 1}, {0.13f, 0.35f, 0.80f, 1}, {0.15f, 0.62f, 0.25f, 1}, {0.95f, 0.78f, 0.10f, 1},
    {0.10f, 0.10f, 0.12f, 1}, {0.92f, 0.92f, 0.94f, 1}, {0.95f, 0.45f, 0.10f, 1}, {0.55f, 0.20f, 0.70f, 1},
    {0.10f, 0.70f, 0.75f, 1}, {0.95f, 0.40f, 0.65f, 1},
}};

// Rider part kinds; each carries a material named "Rider look/<kind>" so a look can be swapped.
enum class Wear { Shirt, Pants, Skin, Helmet, Shoes, Gloves };
// Indexed by the kind's number, so the order has to match the enum above and the colour list in
// LookMaterial. A new kind also needs the sixes in the loops and arrays raised.
constexpr std::array<const char*, 6> kWearNames{"shirt", "pants", "skin", "helmet", "shoes", "gloves"};
// ApplyRiderLook recognises the parts to recolour by this prefix and the kind's name.
constexpr const char* kWearPrefix = "Rider look/";

// Makes a new material at each call; sharing one between parts is up to the caller.
std::shared_ptr<Material> Lit(const std::string& name, glm::vec4 color) {
    auto m = std::make_shared<Material>(name, Material::Shader::Lit);
    m->SetColor(color);
    return m;
}

// Needs a look from 1 to kRiderLooks, which the callers check first; anything else would read
// outside the table. The name holds the kind but not the look: look 2 with Wear::Helmet gives the
// near-black helmet colour under "Rider look/helmet", so a later swap still finds the part.
std::shared_ptr<Material> LookMaterial(int look, Wear wear) {
    const RiderLook& l = kLooks[static_cast<size_t>(look - 1)];
    const glm::vec4 colors[] = {l.shirt, l.pants, l.skin, l.helmet, l.shoes, l.gloves};
    return Lit(std::string(kWearPrefix) + kWearNames[static_cast<size_t>(wear)], colors[static_cast<int>(wear)]);
}

// Holds what the steps of one build share, and is thrown away when the rig is done. The objects
// are created through the runtime and stay after it; the pointers kept here are only for finding
// them again during the build.
class RigBuilder {
public:
    // A paint out of range becomes paint 1. The look is used as it comes, so it has to be checked
    // before. One material is made for each kind of clothing and shared by all parts of that kind.
    RigBuilder(engine::Runtime& runtime, vec3 origin, int look, int paint)
        : runtime_(runtime), origin_(origin), look_(look) {
        paint_ = BikePaintMaterial(runtime, paint >= 1 && paint <= kBikePaints ? paint : 1);
        chrome_ = Lit("Bike parts/chrome", {0.70f, 0.72f, 0.75f, 1});
        black_ = Lit("Bike parts/black", {0.08f, 0.08f, 0.09f, 1});
        tyre_ = Lit("Bike parts/tyre", {0.11f, 0.11f, 0.12f, 1});
        for (int w = 0; w < 6; ++w) wear_[static_cast<size_t>(w)] = LookMaterial(look_, static_cast<Wear>(w));
    }

    GameObject* Build();

private:
    // Places an object by its rig position whatever its parent's place or turn: the parent is set
    // first, then position and rotation are given as absolute values. A child of the tilted bars
    // therefore stands upright unless a rotation is passed. The layer is copied from the parent at
    // this moment, so a parent's layer has to be set before its children are made.
    GameObject* Make(const std::string& name, GameObject* parent, vec3 rigPos, glm::quat rigRot = glm::quat(1, 0, 0, 0)) {
        GameObject* o = runtime_.CreateObject(name, parent ? &parent->transform() : nullptr);
        o->transform().SetPosition(origin_ + rigPos);
        o->transform().SetRotation(rigRot);
        if (parent) o->layer = parent->layer;
        return o;
    }
    // Unlike Make, takes position and angles relative to the parent, which may not be null. Bones
    // and colliders that hang from a bone use it.
    GameObject* Local(const std::string& name, GameObject* parent, vec3 localPos, vec3 localEuler = vec3(0)) {
        GameObject* o = runtime_.CreateObject(name, &parent->transform());
        o->transform().SetLocalPosition(localPos);
        o->transform().SetLocalEulerAngles(localEuler);
        o->layer = parent->layer;
        return o;
    }
    // A drawn solid placed in rig space under a part.
    GameObject* Solid(GameObject* parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                      std::shared_ptr<Material> material, vec3 rigPos, glm::quat rigRot = glm::quat(1, 0, 0, 0)) {
        // Gets a mesh and a renderer but no collider: the shapes the physics uses are added apart
        // from the drawn ones.
        GameObject* o = Make(name, parent, rigPos, rigRot);
        o->AddComponent<engine::MeshFilter>(std::move(mesh));
        o->AddComponent<engine::MeshRenderer>(std::move(material));
        return o;
    }
    // A round solid (cylinder or capsule, upright in its own space) from a to b.
    glm::quat Along(vec3 a, vec3 b) {
        // Finds the shortest turn from straight up to the direction from a to b. The two points
        // must differ, since a zero length has no direction to normalize.
        vec3 d = glm::normalize(b - a);
        vec3 up(0, 1, 0);
        float c = glm::dot(up, d);
        // Pointing straight down, both the real part and the cross product below shrink to nothing
        // and leave no axis, so a half turn about x is given instead.
        if (c < -0.9999f) return glm::angleAxis(engine::Mathf::PI, vec3(1, 0, 0));
        vec3 axis = glm::cross(up, d);
        // One plus the cosine beside the cross product is the wanted rotation up to its length.
        // For a direction along +x the cosine is 0 and the cross product (0, 0, -1); normalized,
        // that is a turn of -90 degrees about z, which lays the y axis along x.
        glm::quat q(1.0f + c, axis.x, axis.y, axis.z);
        return glm::normalize(q);
    }
    // The cylinder is as long as the gap between the points and centred halfway, so its flat ends
    // lie on a and b.
    GameObject* Tube(GameObject* parent, const std::string& name, vec3 a, vec3 b, float r,
                     std::shared_ptr<Material> m) {
        return Solid(parent, name, engine::Primitives::Cylinder(r, glm::length(b - a), 12), std::move(m), (a + b) * 0.5f,
                     Along(a, b));
    }
    // The height is longer than the gap by two radii, so the round caps are centred on a and b and
    // neighbouring limbs overlap at the joint instead of leaving a notch.
    GameObject* Limb(GameObject* parent, const std::string& name, vec3 a, vec3 b, float r, std::shared_ptr<Material> m) {
        return Solid(parent, name, engine::Primitives::Capsule(r, glm::length(b - a) + 2 * r, 12, 4), std::move(m),
                     (a + b) * 0.5f, Along(a, b));
    }
    // Despite the name the result is in rig space: the object's world position less the origin,
    // ready to be passed back to Solid or Limb.
    vec3 World(GameObject* o) const { return o->transform().position() - origin_; }

    void BuildBike(GameObject* riderAndBike);
    void BuildWheel(GameObject* wheel, vec3 axle, const std::string& prefix);
    void BuildRider(GameObject* riderAndBike);
    void BuildWheelControls(GameObject* player);
    void Ragdoll(GameObject* bone, float mass, GameObject* connectedTo);

    engine::Runtime& runtime_;
    vec3 origin_;
    int look_;
    std::shared_ptr<Material> paint_, chrome_, black_, tyre_;
    std::array<std::shared_ptr<Material>, 6> wear_;
    // Bones by name, filled by BuildRider as it walks the table. Lookups with at() throw on an
    // unknown name, while the square brackets would quietly add a null entry.
    std::map<std::string, GameObject*> bones_;
};

// Hangs the drawn parts under the wheel object, so they turn with it. The axle is a rig position
// and the parts are set with absolute rotations, so the wheel's own starting yaw does not show in
// them.
void RigBuilder::BuildWheel(GameObject* wheel, vec3 axle, const std::string& prefix) {
    glm::quat side = engine::AngleAxis(90.0f, vec3(1, 0, 0));  // round solids face the camera
    Solid(wheel, prefix + "Tyre", engine::Primitives::Torus(0.27f, 0.032f, 28, 8), tyre_, axle, side);
    Solid(wheel, prefix + "Rim", engine::Primitives::Torus(0.235f, 0.012f, 28, 6), chrome_, axle, side);
    Solid(wheel, prefix + "Hub", engine::Primitives::Cylinder(0.025f, 0.12f, 10), chrome_, axle, side);
    // Each tube runs right across the wheel, so nine of them 20 degrees apart show eighteen
    // spokes; a half turn is enough, as the other half would repeat them. They end at 0.23, just
    // within the rim's 0.235.
    for (int i = 0; i < 9; ++i) {
        float a = static_cast<float>(i) * engine::Mathf::PI / 9.0f;
        vec3 d(std::cos(a), std::sin(a), 0.0f);
        Tube(wheel, prefix + "Spoke", axle - d * 0.23f, axle + d * 0.23f, 0.004f, chrome_);
    }
}

// The frame and the bars are separate children of the steering axis, so either can turn without
// the other. All three pivot at the top of the head tube and share its lean, which makes a turn
// about their own y axis a turn about the steering line. ApplyBikePaint finds the bike by the path
// "riderAndBike/Bike".
void RigBuilder::BuildBike(GameObject* riderAndBike) {
    float tilt = SteerTilt();
    glm::quat tiltQ = engine::EulerToQuat({0, 0, tilt});
    GameObject* bike = Make("Bike", riderAndBike, vec3(0));
    GameObject* steer = Make("bike_mdl:SteeringAxis", bike, kHeadTop, tiltQ);
    GameObject* bars = Make("bike_mdl:Bars", steer, kHeadTop, tiltQ);
    GameObject* frame = Make("bike_mdl:Frame", steer, kHeadTop, tiltQ);

    // Rear half: the frame, seat, rear wheel and cranks.
    const float stay = 0.055f;
    Tube(frame, "bike_mdl:TopTube", kHeadTop, kSeatCluster, 0.022f, paint_);
    Tube(frame, "bike_mdl:DownTube", kHeadBottom, kBottomBracket, 0.026f, paint_);
    Tube(frame, "bike_mdl:SeatTube", kBottomBracket, kSeatCluster, 0.022f, paint_);
    Tube(frame, "bike_mdl:HeadTube", kHeadTop + vec3(-0.01f, 0.03f, 0), kHeadBottom, 0.03f, paint_);
    // Left at -1, right at 1. At the axle the stays stand 0.055 out from the middle, close to the
    // end of the hub at 0.06, and so pass beside the tyre instead of through it.
    for (float s : {-1.0f, 1.0f}) {
        Tube(frame, "bike_mdl:ChainStay", kBottomBracket + vec3(0, 0, s * 0.03f), kRearAxle + vec3(0, 0, s * stay), 0.014f, paint_);
        Tube(frame, "bike_mdl:SeatStay", kSeatCluster + vec3(0, 0, s * 0.02f), kRearAxle + vec3(0, 0, s * stay), 0.012f, paint_);
    }
    Tube(frame, "bike_mdl:SeatPost", kSeatCluster, kSeat + vec3(0.02f, -0.01f, 0), 0.013f, chrome_);
    Solid(frame, "bike_mdl:Seat", engine::Primitives::Box({0.22f, 0.045f, 0.085f}), black_, kSeat,
          engine::EulerToQuat({0, 0, 8.0f}));
    GameObject* rearHub = Make("bike_mdl:RearHub", frame, kRearAxle);
    // Turned 180 degrees about y, the rear wheel has its axle along its own z, whereas the front
    // wheel's 90 degrees put the axle along its own x. Code that spins the wheels has to use a
    // different axis for each.
    GameObject* rearWheel = Make("bike_mdl:RearWheel", rearHub, kRearAxle, engine::EulerToQuat({0, 180, 0}));
    BuildWheel(rearWheel, kRearAxle, "bike_mdl:Rear");
    for (float s : {-1.0f, 1.0f})
        Solid(rearHub, "bike_mdl:BackPeg", engine::Primitives::Cylinder(0.022f, 0.1f, 10), chrome_,
              kRearAxle + vec3(0, 0, s * 0.11f), engine::AngleAxis(90.0f, vec3(1, 0, 0)));
    GameObject* crankHub = Make("bike_mdl:CrankHub", frame, kBottomBracket);
    GameObject* cranks = Make("bike_mdl:Cranks", crankHub, kBottomBracket);
    Solid(cranks, "bike_mdl:Sprocket", engine::Primitives::Cylinder(0.075f, 0.012f, 20), chrome_,
          kBottomBracket + vec3(0, 0, 0.05f), engine::AngleAxis(90.0f, vec3(1, 0, 0)));
    for (float s : {-1.0f, 1.0f}) {
        // The minus sign sets the cranks opposite each other: the right pedal is behind the bottom
        // bracket at x -0.25 and the left one ahead of it at 0.09, under the two foot balls of the
        // rest pose.
        vec3 pedal = kBottomBracket + vec3(kCrank * -s, 0.0f, kPedalZ * s);
        Tube(cranks, "bike_mdl:CrankArm", kBottomBracket + vec3(0, 0, s * 0.06f), pedal - vec3(0, 0, s * 0.04f), 0.012f, black_);
        Solid(cranks, "bike_mdl:Pedal", engine::Primitives::Box({0.1f, 0.022f, 0.09f}), black_, pedal + vec3(0, 0.01f, 0));
    }

    // Front end: fork, front wheel, stem and bars turn together about the steering axis.
    for (float s : {-1.0f, 1.0f})
        Tube(bars, "bike_mdl:ForkLeg", kHeadBottom + vec3(0, 0, s * 0.04f), kFrontAxle + vec3(0, 0, s * stay), 0.015f, paint_);
    vec3 clamp = kHeadTop + vec3(-0.015f, 0.06f, 0);
    Tube(bars, "bike_mdl:Stem", kHeadTop, clamp, 0.02f, black_);
    vec3 barTop = kGrip;
    for (float s : {-1.0f, 1.0f}) {
        vec3 riserLow = clamp + vec3(0, 0, s * 0.05f);
        // The riser ends 0.09 inward of the grip's centre, at z 0.17 on the right; the grip itself
        // covers 0.21 to 0.31.
        vec3 riserTop = Mirror(barTop, s) + vec3(0.0f, 0.0f, -s * 0.09f);
        Tube(bars, "bike_mdl:BarRiser", riserLow, riserTop, 0.011f, chrome_);
        Tube(bars, "bike_mdl:Grip", Mirror(barTop, s) - vec3(0, 0, s * 0.05f), Mirror(barTop, s) + vec3(0, 0, s * 0.05f),
             0.017f, black_);
    }
    // Runs between the inner ends of the grips, from z -0.21 to 0.21, and joins the tops of both
    // risers on its way.
    Tube(bars, "bike_mdl:CrossBar", Mirror(barTop, -1) + vec3(0, 0, 0.05f), barTop - vec3(0, 0, 0.05f), 0.011f, chrome_);
    Tube(bars, "bike_mdl:BarBrace", clamp + vec3(-0.02f, 0.12f, -0.12f), clamp + vec3(-0.02f, 0.12f, 0.12f), 0.008f, chrome_);
    // A child of the bars, so that the front wheel and its pegs steer with them.
    GameObject* frontHub = Make("bike_mdl:FrontHub", bars, kFrontAxle);
    GameObject* frontWheel = Make("bike_mdl:FrontWheel", frontHub, kFrontAxle, engine::EulerToQuat({0, 90, 0}));
    BuildWheel(frontWheel, kFrontAxle, "bike_mdl:Front");
    for (float s : {-1.0f, 1.0f})
        Solid(frontHub, "bike_mdl:FrontPeg", engine::Primitives::Cylinder(0.022f, 0.1f, 10), chrome_,
              kFrontAxle + vec3(0, 0, s * 0.11f), engine::AngleAxis(90.0f, vec3(1, 0, 0)));
}

// The centre of mass and inertia of a block of even density of the given size around centre,
// with the body's mass.
void BlockMass(engine::Rigidbody& body, vec3 centre, vec3 size) {
    // Uses the formula for a solid box: about each axis, a twelfth of the mass times the sum of
    // the squares of the other two sides. The mass must be set before the call. For the hips, 0.8
    // and sides 0.22, 0.18 and 0.3 give about 0.0082, 0.0092 and 0.0054.
    const vec3 sq = size * size;
    body.SetCenterOfMass(centre);
    body.SetInertiaTensorRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    body.SetInertiaTensor(body.mass / 12.0f * vec3(sq.y + sq.z, sq.x + sq.z, sq.x + sq.y));
}

// Gives a bone a body that stays switched off, and a joint to the body it hangs from. That other
// bone has to have its body already, so calls go from the hip outwards. With a null connection, as
// for the hip, there is no joint and the bone is the ragdoll's root.
void RigBuilder::Ragdoll(GameObject* bone, float mass, GameObject* connectedTo) {
    auto* body = bone->AddComponent<engine::Rigidbody>();
    body->mass = mass;
    // A limb's joints and muscles resist its turning: a thrown rider's limbs still swing, and
    // a rider lying on the ground stops twitching and falls asleep soon.
    body->angularDrag = 1.0f;
    // Kinematic, the body follows the animated bone instead of gravity, and without collision
    // detection its colliders touch nothing. Both flags have to be changed to set the ragdoll
    // free.
    body->isKinematic = true;  // the ragdoll is off while riding
    body->detectCollisions = false;
    if (connectedTo) {
        auto* joint = bone->AddComponent<engine::CharacterJoint>();
        joint->connectedBody = connectedTo->GetComponent<engine::Rigidbody>();
        joint->axis = vec3(0, 0, 1);  // bends in the riding plane
        joint->swingAxis = vec3(1, 0, 0);
    }
}

// Works in three passes: all bones, then the drawn solids placed from the bones' positions, then
// bodies, colliders and joints. The later passes look bones up by name, so the first has to be
// complete.
void RigBuilder::BuildRider(GameObject* riderAndBike) {
    GameObject* rider = Make("Rider", riderAndBike, vec3(0));
    // Set before any child is made, since the bones and everything under them copy their layer
    // from here.
    rider->layer = kRiderLayer;
    GameObject* placement = Make("PlacementControl", rider, vec3(0));
    bones_["PlacementControl"] = placement;
    for (const Bone& b : kBones) {
        GameObject* parent = b.parent[0] ? bones_.at(b.parent) : placement;
        vec3 local = b.local;
        std::string name = b.name;
        float side = name.rfind("Left", 0) == 0 ? -1.0f : 1.0f;
        // The table holds zeros for forearms and hands; here they get the step from shoulder to
        // elbow and from elbow to grip. The hand thus ends on the grip, as long as kShoulder
        // agrees with the table.
        if (name.find("Forearm") != std::string::npos) local = Mirror(kElbow - kShoulder, side);
        if (name.find("Hand") != std::string::npos) local = Mirror(kGrip - kElbow, side);
        bones_[name] = Local(name, parent, local);
    }
    // Gives a bone's rest position in rig space, which is what Solid and Limb expect.
    auto at = [&](const char* n) { return World(bones_.at(n)); };
    auto& w = wear_;
    auto wear = [&](Wear k) { return w[static_cast<size_t>(k)]; };

    // The look: a rider of capsules in a helmet.
    GameObject* hip = bones_["HipControl"];
    Solid(hip, "Pelvis", engine::Primitives::Capsule(0.11f, 0.34f, 12, 4), wear(Wear::Pants), at("HipControl") + vec3(0, -0.01f, 0),
          engine::AngleAxis(90.0f, vec3(1, 0, 0)));
    Limb(bones_["SpineLower"], "Torso", at("SpineLower") + vec3(0.02f, 0.03f, 0), at("Neck") - vec3(0.03f, 0.02f, 0), 0.13f,
         wear(Wear::Shirt));
    // Both ends are drawn in by 0.04, to z -0.15 and 0.15; with the 0.07 caps the piece reaches
    // 0.22 on each side, just past the arm joints at 0.19.
    Limb(bones_["SpineUpper"], "Shoulders", Mirror(at("RightUpperArm"), -1) + vec3(-0.02f, 0, 0.04f),
         at("RightUpperArm") + vec3(-0.02f, 0, -0.04f), 0.07f, wear(Wear::Shirt));
    Limb(bones_["Neck"], "NeckSkin", at("Neck"), at("Head") - vec3(0.02f, 0.04f, 0), 0.045f, wear(Wear::Skin));
    vec3 head = at("Head");
    Solid(bones_["Head"], "Face", engine::Primitives::Sphere(0.095f, 16, 10), wear(Wear::Skin), head);
    GameObject* helmet = Solid(bones_["Head"], "Helmet", engine::Primitives::Sphere(0.118f, 18, 12), wear(Wear::Helmet),
                               head + vec3(-0.015f, 0.03f, 0));
    helmet->transform().SetLocalScale({1.08f, 0.92f, 1.0f});
    Solid(bones_["Head"], "Visor", engine::Primitives::Box({0.1f, 0.02f, 0.2f}), wear(Wear::Helmet), head + vec3(0.1f, 0.07f, 0),
          engine::EulerToQuat({0, 0, -12.0f}));
    for (const char* s : {"Left", "Right"}) {
        std::string side = s;
        Limb(bones_[side + "UpperArm"], side + "Sleeve", at((side + "UpperArm").c_str()), at((side + "Forearm").c_str()), 0.048f,
             wear(Wear::Shirt));
        Limb(bones_[side + "Forearm"], side + "ForearmSkin", at((side + "Forearm").c_str()), at((side + "Hand").c_str()), 0.038f,
             wear(Wear::Skin));
        Solid(bones_[side + "Hand"], side + "Glove", engine::Primitives::Sphere(0.045f, 10, 8), wear(Wear::Gloves),
              at((side + "Hand").c_str()));
        Limb(bones_[side + "Thigh"], side + "ThighCloth", at((side + "Thigh").c_str()), at((side + "Shin").c_str()), 0.068f,
             wear(Wear::Pants));
        Limb(bones_[side + "Shin"], side + "ShinCloth", at((side + "Shin").c_str()), at((side + "Foot").c_str()), 0.055f,
             wear(Wear::Pants));
        vec3 ankle = at((side + "Foot").c_str()), ball = at((side + "FootBall").c_str());
        // The shoe sits about midway between ankle and ball of the foot and is tipped 30 degrees
        // down towards the toes, near the slope between those two points.
        Solid(bones_[side + "Foot"], side + "Shoe", engine::Primitives::Box({0.2f, 0.07f, 0.09f}), wear(Wear::Shoes),
              (ankle + ball) * 0.5f + vec3(0.01f, -0.005f, 0), engine::EulerToQuat({0, 0, -30.0f}));
    }

    // The ragdoll: kinematic bodies while riding, set free by the crash code.
    Ragdoll(hip, 0.8f, nullptr);
    // The pelvis meets the ground through two balls side by side, as wide as the hips: a ball
    // against the ground's triangles is a few sums, a box a search for the closest points of
    // each pair. The body keeps the mass, centre and inertia of the block of the hips.
    for (float s : {-1.0f, 1.0f}) {
        // Centred 0.06 to each side with radius 0.09, the balls together span 0.30 across and 0.18
        // in height, the same as the block whose mass values are set below.
        auto* ball = hip->AddComponent<engine::SphereCollider>();
        ball->radius = 0.09f;
        ball->center = {0.0f, 0.0f, s * 0.06f};
    }
    BlockMass(*hip->GetComponent<engine::Rigidbody>(), vec3(0.0f), {0.22f, 0.18f, 0.3f});
    Ragdoll(bones_["SpineLower"], 0.8f, hip);
    auto* spineBox = bones_["SpineLower"]->AddComponent<engine::BoxCollider>();
    spineBox->size = {0.2f, 0.2f, 0.28f};
    spineBox->center = {0.05f, 0.06f, 0};
    // The upper spine gets a collider but no body or joint of its own; the nearest body above it
    // is the lower spine's. Direction 2 lays the capsule along z, across the shoulders.
    auto* chest = bones_["SpineUpper"]->AddComponent<engine::CapsuleCollider>();
    chest->radius = 0.12f;
    chest->height = 0.4f;
    chest->direction = 2;
    GameObject* riderCollider = Local("rider_collider", bones_["SpineLower"], {0.1f, 0.14f, 0});
    auto* riderBox = riderCollider->AddComponent<engine::BoxCollider>();
    riderBox->size = {0.3f, 0.42f, 0.36f};
    Ragdoll(bones_["Head"], 0.3f, bones_["SpineLower"]);
    auto* headBall = bones_["Head"]->AddComponent<engine::SphereCollider>();
    headBall->radius = 0.12f;
    // One limb section, named without its side. The child is the next bone, which gives the
    // section its length; the parent is the bone it is jointed to, with an empty string for the
    // hip.
    struct LimbBody {
        const char* bone;
        const char* child;
        const char* parent;
        float mass, radius;
    };
    for (const char* s : {"Left", "Right"}) {
        std::string side = s;
        const LimbBody limbs[] = {
            {"UpperArm", "Forearm", "SpineLower", 0.15f, 0.05f}, {"Forearm", "Hand", "UpperArm", 0.12f, 0.04f},
            {"Thigh", "Shin", "", 0.35f, 0.07f},                  {"Shin", "Foot", "Thigh", 0.25f, 0.055f},
        };
        // The upper arm stands before the forearm and the thigh before the shin, because Ragdoll
        // fetches the parent's body at once and would otherwise join the limb to nothing.
        for (const LimbBody& l : limbs) {
            GameObject* bone = bones_[side + l.bone];
            // The hip and the spine have no side in their names; the others get one. For the left
            // forearm, "UpperArm" becomes "LeftUpperArm".
            std::string parentName = l.parent[0] == '\0' ? "HipControl" : (std::string(l.parent) == "SpineLower" ? "SpineLower" : side + l.parent);
            Ragdoll(bone, l.mass, bones_[parentName]);
            // The child's offset from this bone is the bone's own length and direction. For the
            // right thigh it is 0.42 long, so with radius 0.07 the capsule is 0.56 high and
            // centred halfway down the thigh.
            vec3 d = bones_[side + l.child]->transform().localPosition();
            auto* capsule = bone->AddComponent<engine::CapsuleCollider>();
            capsule->radius = l.radius;
            capsule->height = glm::length(d) + 2 * l.radius;
            capsule->center = d * 0.5f;
            capsule->direction = 1;  // limbs hang roughly along y in the rest pose
        }
        GameObject* ball = bones_[side + "FootBall"];
        // Made here and not through Ragdoll, which would switch collision detection off. The body
        // is kinematic and has no joint, so it goes where the foot bone takes it.
        auto* ballBody = ball->AddComponent<engine::Rigidbody>();
        ballBody->mass = 0.08f;
        ballBody->isKinematic = true;  // the feet keep their contacts while riding
        auto* ballBox = ball->AddComponent<engine::BoxCollider>();
        ballBox->size = {0.12f, 0.07f, 0.09f};
    }
}

// Makes the shapes the bike rides on, apart from the drawn wheels. They hang from the player and
// not from "riderAndBike", which carries the animation, so clips that move the bike's parts leave
// these colliders where they are.
void RigBuilder::BuildWheelControls(GameObject* player) {
    // Forward (+z of the control) along the ride, up away from the ground.
    glm::quat forward = engine::EulerToQuat({0, 90, 0});
    struct Wheel {
        const char* control;
        const char* tyre;
        const char* peg;
        const char* detector;
        int detectorLayer;
        vec3 axle;
    };
    const Wheel wheels[] = {
        {"bike_mdl:FrontWheelControl", "bike_mdl:frontTire", "front_peg", "front_grind_detector", 16, kFrontAxle},
        {"bike_mdl:RearWheelControl", "bike_mdl:RearTire", "back_peg", "back_grind_detector", 19, kRearAxle},
    };
    for (const Wheel& w : wheels) {
        GameObject* control = Make(w.control, player, w.axle, forward);
        control->layer = kBikeLayer;
        auto* sphere = control->AddComponent<engine::SphereCollider>();
        sphere->radius = kRigWheelRadius;
        Make(w.tyre, control, w.axle, forward);
        Make(w.peg, control, w.axle + vec3(0, 0, -0.11f), forward);
        // The detector's centre is 0.05 above the lowest point of the wheel and its box is 0.1
        // high, so its underside is level with the bottom of the wheel.
        GameObject* detector = Make(w.detector, control, w.axle + vec3(0, -kRigWheelRadius + 0.05f, 0), forward);
        detector->layer = w.detectorLayer;
        auto* box = detector->AddComponent<engine::BoxCollider>();
        // The box is turned with the control, so its x side lies across the track: 0.3 wide across
        // and 0.16 long in the direction of the ride.
        box->size = {0.3f, 0.1f, 0.16f};
    }
    // Multiplying by (1, 1, 0) drops the grip's z, which puts the box in the middle at (0.22,
    // 0.66, 0). Its 0.6 width then reaches nearly to the outer ends of both grips.
    GameObject* bars = Make("handlebar_collider", player, kGrip * vec3(1, 1, 0) + vec3(0, -0.02f, 0));
    bars->layer = kBikeLayer;
    auto* box = bars->AddComponent<engine::BoxCollider>();
    box->size = {0.12f, 0.12f, 0.6f};
}

// Puts the whole rig together and returns its root. The root's layer is set before anything is
// hung under it, as the children copy it, and the animation is added last, when the parts under it
// exist.
GameObject* RigBuilder::Build() {
    // The rider's bodies overlap the bike and each other in the riding pose, so these layer pairs
    // must not collide, or the parts would push each other apart once the ragdoll is free. The
    // setting is for whole layers, not just for this rig.
    engine::Physics::IgnoreLayerCollision(kBikeLayer, kRiderLayer, true);
    engine::Physics::IgnoreLayerCollision(kRiderLayer, kRiderLayer, true);

    GameObject* player = runtime_.CreateObject("2. Player");
    player->transform().SetPosition(origin_);
    player->layer = kBikeLayer;
    auto* body = player->AddComponent<engine::Rigidbody>();
    body->mass = 1.5f;
    body->drag = 0.12f;
    body->angularDrag = 10.0f;
    body->isKinematic = true;  // held until the run starts
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    // Leaves movement along x and y and rotation about z: the ride stays in one upright plane and
    // the bike can only pitch.
    body->constraints = engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotationX |
                        engine::RigidbodyConstraints::FreezeRotationY;
    // Set by hand, with the centre of mass at the rig's origin midway between the axles, so the
    // handling does not rest on the shapes and places of the colliders.
    body->SetInertiaTensor({1, 1, 1});
    body->SetCenterOfMass({0, 0, 0});

    GameObject* riderAndBike = Make("riderAndBike", player, vec3(0));
    BuildBike(riderAndBike);
    BuildRider(riderAndBike);
    BuildWheelControls(player);

    // Starts 3 above the rig and is pitched 90 degrees to face straight down; the follow height
    // below is the same 3.
    GameObject* shadow = Make("Blob Shadow Projector (Rider)", player, vec3(-0.05f, 3.0f, 0),
                              engine::EulerToQuat({90, 0, 0}));
    auto* projector = shadow->AddComponent<engine::Projector>();
    projector->orthographicSize = 0.55f;
    projector->farClipPlane = 30.0f;
    projector->material = runtime_.Service<engine::Resources>().LoadMaterial("Shadows/blob_shadow");
    // Off until a crash throws the rider clear; it then follows the rider's hip.
    projector->SetEnabled(false);
    auto* follow = shadow->AddComponent<shadowController>();
    follow->riderOrBike = 1;
    follow->shadowHeight = 3.0f;
    auto trailMaterial = runtime_.Service<engine::Resources>().LoadMaterial("Effects/pump_trail");
    for (const char* name : {"Air Pump Trail", "Ground Pump Trail"}) {
        // The two trails are told apart by the first letter of their names: the air trail starts
        // 0.1 above the rear axle, the ground trail 0.03 above the bottom of the wheel. Renaming
        // them can change their heights.
        GameObject* trail = Make(name, player, kRearAxle + vec3(0, name[0] == 'A' ? 0.1f : -kRigWheelRadius + 0.03f, 0));
        auto* ribbon = trail->AddComponent<engine::TrailRenderer>();
        ribbon->emitting = false;
        ribbon->time = 0.35f;
        ribbon->startWidth = 0.12f;
        // With no material found the ribbon keeps the one it has.
        if (trailMaterial) ribbon->SetSharedMaterial(trailMaterial);
    }

    auto* animation = riderAndBike->AddComponent<engine::Animation>();
    int clips = runtime_.Service<engine::AnimationLibrary>().AddFolderTo(*animation, AnimationsFolder());
    // Missing clips are reported but do not stop the build: the caller still gets a complete rig
    // in its rest pose.
    if (clips == 0) engine::Log::Error("rig", "no rider clips were found in " + AnimationsFolder());
    animation->clip = "Idle";
    return player;
}

}  // namespace

// The start position is that of the axles' line, not of the ground, so a caller who wants the
// wheels on the ground adds kRigWheelRadius to its height, as the main menu does. A look out of
// range becomes look 1; the builder treats the paint the same way.
GameObject* BuildPlayerRig(engine::Runtime& runtime, const glm::vec3& startPosition, int riderLook, int bikePaint) {
    if (riderLook < 1 || riderLook > kRiderLooks) riderLook = 1;
    RigBuilder builder(runtime, startPosition, riderLook, bikePaint);
    return builder.Build();
}

// Gives null for a number out of range. Otherwise a material already registered under the path
// wins, and a plain colour is used only when there is none. That one is registered too, so later
// calls for the same paint share it.
std::shared_ptr<Material> BikePaintMaterial(engine::Runtime& runtime, int paint) {
    if (paint < 1 || paint > kBikePaints) return nullptr;
    std::string path = "Bike texs/bike_mat_" + std::to_string(paint);
    auto& resources = runtime.Service<engine::Resources>();
    if (resources.HasMaterial(path)) return resources.LoadMaterial(path);
    auto m = Lit(path, kPaints[static_cast<size_t>(paint - 1)]);
    resources.RegisterMaterial(path, m);
    return m;
}

// A look out of range, or an object without a rider at the expected path, is left as it is. One
// new set of six materials is shared by this rider's parts; materials are replaced, not edited, so
// another rider wearing the old ones keeps them.
void ApplyRiderLook(GameObject& player, int look) {
    if (look < 1 || look > kRiderLooks) return;
    engine::Transform* rider = player.transform().Find("riderAndBike/Rider");
    if (!rider) return;
    std::array<std::shared_ptr<Material>, 6> materials;
    for (int w = 0; w < 6; ++w) materials[static_cast<size_t>(w)] = LookMaterial(look, static_cast<Wear>(w));
    for (auto* r : rider->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        auto m = r->sharedMaterial();
        if (!m) continue;
        // The kind is read from the name of the material the part wears now. The new material
        // bears the same name, so the look can be changed again and again; a part with any other
        // material is passed over.
        for (int w = 0; w < 6; ++w)
            if (m->name == std::string(kWearPrefix) + kWearNames[static_cast<size_t>(w)])
                r->SetSharedMaterial(materials[static_cast<size_t>(w)]);
    }
}

// Does nothing when the paint number is out of range or the bike is not found. The search takes in
// inactive objects as well, so hidden parts are painted along with the rest.
void ApplyBikePaint(GameObject& player, int paint) {
    auto material = BikePaintMaterial(player.runtime(), paint);
    engine::Transform* bike = player.transform().Find("riderAndBike/Bike");
    if (!material || !bike) return;
    for (auto* r : bike->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
        auto m = r->sharedMaterial();
        // Only materials whose name begins with "Bike texs/" are replaced. Chrome, black and tyre
        // parts are named "Bike parts/..." and so keep their own.
        if (m && m->name.rfind("Bike texs/", 0) == 0) r->SetSharedMaterial(material);
    }
}

// In the content folder the game runs on (which already takes DIRTLINE_CONTENT_DIR when no
// --content-dir is given), so that the clips come from the same folder as everything else.
std::string AnimationsFolder() { return engine::Resources::ContentRoot() + "/animations"; }

}  // namespace dirtline
