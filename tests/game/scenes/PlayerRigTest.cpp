// The player rig: every part the game finds by name, the riding body and ragdoll, the clips on
// "riderAndBike", and poses that read as their tricks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animation.h"
#include "engine/core/Engine.h"
#include "engine/effects/TrailRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Projector.h"
#include "game/scenes/PlayerRig.h"

using namespace engine;
using dirtline::BuildPlayerRig;

namespace {

// Base names of the trick clips: a base has a _start and an _end clip, and the ones Loopable
// accepts also have a _middle.
const std::vector<std::string> kTrickBases = {"turndown", "motowhip", "onefootcan", "nofootcan", "table",
                                              "onehandtable", "nothing", "supermanseat", "toboggan", "cliffhanger",
                                              "oldschool", "suicide", "xup", "barspin", "tailwhip", "decade",
                                              "bikeflip"};
bool Loopable(const std::string& base) {
    return base == "barspin" || base == "tailwhip" || base == "decade" || base == "bikeflip";
}

// Two quaternions of opposite sign are the same rotation, hence the absolute dot product. It is
// the cosine of half the angle: a half turn gives 0, acos gives 90 degrees, doubled 180. The clamp
// keeps a rounding error above 1 from making acos return NaN. Results lie between 0 and 180, so a
// whole turn reads as 0.
float AngleBetween(const glm::quat& a, const glm::quat& b) {
    float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
    return 2.0f * std::acos(std::min(1.0f, d)) * Mathf::Rad2Deg;
}

// Builds a new rig for each test and records its rest pose before a clip has played. The tests
// then pose it with Pose and compare against that record with Turned, Moved and ExpectRestPose, or
// measure hands and feet against the grips and pedals with Dist.
class Rig : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoToStderr(false);
        player = BuildPlayerRig(runtime, start);
        Log::SetEchoToStderr(true);
        anim = Part("riderAndBike")->GetComponent<Animation>();
        ASSERT_TRUE(anim);
        // Both grips have the same name, as have both pedals, so the side decides: negative z is
        // the rider's left.
        for (Transform* child : Part("bike_mdl:Bars")->transform().children())
            if (child->gameObject().name == "bike_mdl:Grip") (child->position().z < 0 ? leftGrip : rightGrip) = child;
        for (Transform* child : Part("bike_mdl:Cranks")->transform().children())
            if (child->gameObject().name == "bike_mdl:Pedal") (child->position().z < 0 ? leftPedal : rightPedal) = child;
        ASSERT_TRUE(leftGrip && rightGrip && leftPedal && rightPedal);
        // Has to happen before the first clip is sampled, or the comparisons would be made against
        // a posed rig.
        for (GameObject* bone : Bones()) rest.push_back({bone->transform().localPosition(), bone->transform().localRotation()});
    }

    // A part anywhere under the player, by name.
    GameObject* Part(const std::string& name) const { return Below(player->transform(), name); }
    // Searches depth first and returns the first match, or null. For a name used twice, such as
    // the grips, it finds just one of them.
    static GameObject* Below(Transform& t, const std::string& name) {
        if (t.gameObject().name == name) return &t.gameObject();
        for (Transform* c : t.children())
            if (GameObject* found = Below(*c, name)) return found;
        return nullptr;
    }
    // The order matters: entry i here belongs to rest[i], so a part added to the list is recorded
    // and compared without further changes, as long as both come from this method.
    std::vector<GameObject*> Bones() const {
        std::vector<GameObject*> out;
        for (const char* n : {"HipControl", "SpineLower", "SpineUpper", "Neck", "Head", "LeftUpperArm", "LeftForearm",
                              "LeftHand", "RightUpperArm", "RightForearm", "RightHand", "LeftThigh", "LeftShin",
                              "LeftFoot", "RightThigh", "RightShin", "RightFoot", "PlacementControl", "Bike",
                              "bike_mdl:Bars", "bike_mdl:Frame", "bike_mdl:Cranks"})
            out.push_back(Part(n));
        return out;
    }
    // Poses the rig with one clip at a clip time.
    void Pose(const std::string& clip, float time) {
        // Stopping first leaves the new clip as the one being played. With its speed at 0 and its
        // time set by hand, Sample applies exactly that moment of the clip.
        anim->Stop();
        ASSERT_TRUE(anim->Play(clip)) << clip;
        anim->State(clip)->speed = 0.0f;
        anim->State(clip)->time = time;
        anim->Sample();
    }
    float Length(const std::string& clip) const { return anim->State(clip)->length(); }
    // Measured between world positions, so it stays meaningful when the hand and the grip hang
    // under different parents.
    float Dist(const char* part, Transform* target) const {
        return glm::length(Part(part)->transform().position() - target->position());
    }
    // How far, in degrees, a part is turned from its rest pose.
    float Turned(const char* part) const {
        // Compares local rotations, so a part carried round by a turning parent still reads as 0.
        // A name that is not in Bones gives -1.
        auto bones = Bones();
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i]->name == part) return AngleBetween(bones[i]->transform().localRotation(), rest[i].second);
        return -1.0f;
    }
    // Offset from the rest position in the parent's space. An unknown name gives NaN, which fails
    // either comparison the tests make with it.
    glm::vec3 Moved(const char* part) const {
        auto bones = Bones();
        for (size_t i = 0; i < bones.size(); ++i)
            if (bones[i]->name == part) return bones[i]->transform().localPosition() - rest[i].first;
        return glm::vec3(NAN);
    }
    // Allows 1 degree and 0.005 units for each part, and names the part that is off.
    void ExpectRestPose(const std::string& what) const {
        auto bones = Bones();
        for (size_t i = 0; i < bones.size(); ++i) {
            EXPECT_LT(AngleBetween(bones[i]->transform().localRotation(), rest[i].second), 1.0f) << what << ": " << bones[i]->name;
            EXPECT_LT(glm::length(bones[i]->transform().localPosition() - rest[i].first), 0.005f) << what << ": " << bones[i]->name;
        }
    }

    Runtime runtime;
    // Away from the origin, so a part placed in world coordinates instead of relative to the rig
    // shows up in the position checks.
    glm::vec3 start{12.0f, 3.0f, 0.0f};
    GameObject* player = nullptr;
    Animation* anim = nullptr;
    Transform *leftGrip = nullptr, *rightGrip = nullptr, *leftPedal = nullptr, *rightPedal = nullptr;
    // Local position and rotation of the parts, in the order of Bones.
    std::vector<std::pair<glm::vec3, glm::quat>> rest;
};

}  // namespace

TEST_F(Rig, HasEveryPartTheGameFindsByName) {
    EXPECT_EQ(player->name, "2. Player");
    EXPECT_EQ(GameObject::Find("2. Player"), player);
    EXPECT_NEAR(glm::length(player->transform().position() - start), 0.0f, 1e-5f);
    for (const char* name :
         {"riderAndBike", "Rider", "PlacementControl", "HipControl", "SpineLower", "Head", "Neck", "LeftFootBall",
          "RightFootBall", "rider_collider", "bike_mdl:frontTire", "bike_mdl:RearTire", "bike_mdl:FrontWheelControl",
          "bike_mdl:RearWheelControl", "bike_mdl:FrontWheel", "bike_mdl:RearWheel", "front_peg", "back_peg",
          "handlebar_collider", "Bike", "Blob Shadow Projector (Rider)", "Air Pump Trail", "Ground Pump Trail"})
        EXPECT_TRUE(Part(name)) << name;
    EXPECT_EQ(Part("Rider")->transform().parent(), &Part("riderAndBike")->transform());
    EXPECT_EQ(Part("HipControl")->transform().parent(), &Part("PlacementControl")->transform());
    EXPECT_TRUE(Part("Blob Shadow Projector (Rider)")->GetComponent<Projector>());
    EXPECT_TRUE(Part("Air Pump Trail")->GetComponent<TrailRenderer>());
    EXPECT_TRUE(Part("Ground Pump Trail")->GetComponent<TrailRenderer>());
    // Grind detection: a collider on layer 16 near the front wheel and one on layer 19 near the back.
    int front = 0, back = 0;
    for (Collider* c : player->GetComponentsInChildren<Collider>(true)) {
        // The ride goes towards positive x, so a positive offset from the start is the front half.
        // A collider on the wrong half is not counted, and swapped layers would give 0 for both.
        float x = c->transform().position().x - start.x;
        if (c->gameObject().layer == 16 && x > 0) ++front;
        if (c->gameObject().layer == 19 && x < 0) ++back;
    }
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);
}

TEST_F(Rig, CarriesTheRidingBodyWheelCollidersAndRagdoll) {
    auto* body = player->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_FLOAT_EQ(body->mass, 1.5f);
    EXPECT_FLOAT_EQ(body->drag, 0.12f);
    EXPECT_FLOAT_EQ(body->angularDrag, 10.0f);
    // The body is built frozen; the level ride relies on this when the bike waits for its first
    // pump.
    EXPECT_TRUE(body->isKinematic);
    // The ride takes place in the x-y plane, and this constraint keeps the body from drifting
    // sideways out of it.
    EXPECT_TRUE(HasConstraint(body->constraints, RigidbodyConstraints::FreezePositionZ));
    for (const char* wheel : {"bike_mdl:FrontWheelControl", "bike_mdl:RearWheelControl"}) {
        Transform& t = Part(wheel)->transform();
        EXPECT_TRUE(Part(wheel)->GetComponent<SphereCollider>()) << wheel;
        EXPECT_GT(t.forward().x, 0.999f) << wheel << ": forward along the ride";
        EXPECT_GT(t.up().y, 0.999f) << wheel << ": up away from the ground";
        // The wheel colliders move with the player's body and have to resolve to it, not to a body
        // of their own.
        EXPECT_EQ(Part(wheel)->GetComponentInParent<Rigidbody>(), body) << wheel << " is part of the riding body";
    }
    // The wheels sit a radius above the ground line, the tyres on the axles.
    EXPECT_NEAR(Part("bike_mdl:frontTire")->transform().position().y, start.y, 1e-5f);
    // The front has the larger x, in line with the direction of the ride.
    EXPECT_GT(Part("bike_mdl:frontTire")->transform().position().x, Part("bike_mdl:RearTire")->transform().position().x);
    for (const char* box : {"rider_collider", "LeftFootBall", "RightFootBall", "SpineLower", "handlebar_collider"})
        EXPECT_TRUE(Part(box)->GetComponent<BoxCollider>()) << box;
    EXPECT_TRUE(Part("Head")->GetComponent<SphereCollider>());
    int bodies = 0, joints = 0;
    for (auto* rb : Part("HipControl")->GetComponentsInChildren<Rigidbody>(true)) {
        // The ragdoll's bodies start out kinematic, so the animation can pose the limbs without
        // the physics pulling at them.
        EXPECT_TRUE(rb->isKinematic) << rb->gameObject().name;
        ++bodies;
    }
    for (auto* j : Part("HipControl")->GetComponentsInChildren<CharacterJoint>(true)) {
        EXPECT_TRUE(j->connectedBody) << j->gameObject().name;
        ++joints;
    }
    // 1 hip + 1 spine + 1 head + 8 limb parts + 2 foot balls = 13.
    EXPECT_EQ(bodies, 13);  // hip, spine, head, eight limb parts, two foot balls
    // Ten joints for 13 bodies means that at least three bodies carry no joint.
    EXPECT_EQ(joints, 10);
    // As built, the foot ball already takes part in collisions while the head does not.
    EXPECT_TRUE(Part("LeftFootBall")->GetComponent<Rigidbody>()->detectCollisions);
    EXPECT_FALSE(Part("Head")->GetComponent<Rigidbody>()->detectCollisions);
}

TEST_F(Rig, HasEveryClipTheRidingAndTricksPlayWithAPositiveLength) {
    std::vector<std::string> names = {"Idle", "Idle_Hopon", "pedal", "Leaning", "Idle_Barspin", "skid"};
    for (const auto& base : kTrickBases) {
        names.push_back(base + "_start");
        names.push_back(base + "_end");
        if (Loopable(base)) names.push_back(base + "_middle");
    }
    // 6 riding clips + 17 tricks x 2 + 4 middles = 44. A new trick changes this number and the
    // clip count below.
    EXPECT_EQ(names.size(), 44u);
    for (const auto& n : names) {
        // Fatal on purpose of order: the length below is read through the clip's state, so the
        // clip has to exist first.
        ASSERT_TRUE(anim->HasClip(n)) << n;
        EXPECT_GT(Length(n), 0.1f) << n;
    }
    // Equal to the size of the list above, so a clip that is not in the list fails here.
    EXPECT_EQ(anim->GetClipCount(), 44);
    EXPECT_EQ(anim->clip, "Idle");
}

TEST_F(Rig, TheLevelLeaningPoseIsTheRestPoseWithHandsOnGripsAndFeetOnPedals) {
    anim->Play("Leaning");
    // Nearly stopped but still playing: the pose is reached through ordinary frames instead of
    // Pose, and two frames at this speed move the clip by far less than the tolerances.
    anim->State("Leaning")->speed = 0.00001f;
    // 31 / 62 = 0.5, the middle of the clip, which is the level pose between nose down at 0 and
    // nose up at the end.
    anim->State("Leaning")->SetNormalizedTime(31.0f / 62.0f);
    runtime.RunFrames(2);
    ExpectRestPose("Leaning at frame 31");
    EXPECT_LT(Dist("LeftHand", leftGrip), 0.02f);
    EXPECT_LT(Dist("RightHand", rightGrip), 0.02f);
    EXPECT_LT(Dist("LeftFootBall", leftPedal), 0.04f);
    EXPECT_LT(Dist("RightFootBall", rightPedal), 0.04f);
    // Nose down sits the rider back, nose up puts him over the bars; hands stay on the bars.
    Pose("Leaning", 0.0f);
    // The hip moves back, towards negative x, at the start of the clip and forward at its end.
    EXPECT_LT(Moved("HipControl").x, -0.1f);
    EXPECT_LT(Dist("LeftHand", leftGrip), 0.02f);
    Pose("Leaning", Length("Leaning"));
    EXPECT_GT(Moved("HipControl").x, 0.1f);
    EXPECT_LT(Dist("RightHand", rightGrip), 0.02f);
    EXPECT_LT(Dist("RightFootBall", rightPedal), 0.04f);
}

TEST_F(Rig, EveryTrickEndsBackInTheRidingPose) {
    for (const auto& base : kTrickBases) {
        // Sampled at the very end of the clip. A pose that is off here would show as a jump when
        // riding goes on.
        Pose(base + "_end", Length(base + "_end"));
        ExpectRestPose(base + "_end");
    }
    // These two are not tricks but have to end in the same pose.
    for (const char* clip : {"Idle_Hopon", "pedal"}) {
        Pose(clip, Length(clip));
        ExpectRestPose(clip);
    }
}

TEST_F(Rig, LoopableTricksTurnTheirPartAWholeTurnPerPass) {
    struct Case {
        const char* base;
        const char* part;  // the part that turns
        const char* still;  // a part that must not
    } cases[] = {
        {"barspin", "bike_mdl:Bars", "bike_mdl:Frame"},
        {"tailwhip", "bike_mdl:Frame", "bike_mdl:Bars"},
        {"decade", "PlacementControl", "Bike"},
        {"bikeflip", "Bike", "PlacementControl"},
    };
    for (const auto& c : cases) {
        std::string middle = std::string(c.base) + "_middle";
        Pose(middle, 0.0f);
        float atStart = Turned(c.part);
        Pose(middle, Length(middle) * 0.5f);
        // Turned cannot exceed 180, so 170 means within 10 degrees of a half turn. This check
        // shows that the part really goes round, because start and end look alike.
        EXPECT_GT(Turned(c.part), 170.0f) << middle << " half way";
        // Local rotations make this possible: the part that stays still may be moved by a parent,
        // but must not turn by itself.
        EXPECT_LT(Turned(c.still), 1.0f) << middle;
        Pose(middle, Length(middle));
        // After a whole turn the angle is back at its first value, so the loop can repeat without
        // a jump.
        EXPECT_LT(std::fabs(Turned(c.part) - atStart), 1.0f) << middle << " ends where it began, one turn on";
        // The last pose of _start has to match the first of _middle, or the part would snap when
        // the loop begins.
        Pose(std::string(c.base) + "_start", Length(std::string(c.base) + "_start"));
        EXPECT_LT(std::fabs(Turned(c.part) - atStart), 1.0f) << c.base << "_start hands over to the middle";
    }
    // The bars spin about the steering axis, so the front wheel turns edge-on half way.
    Pose("barspin_middle", Length("barspin_middle") * 0.25f);
    // The axle is a unit vector, so a z share below 0.5 (the cosine of 60 degrees) means it points
    // more than 60 degrees away from the z axis.
    glm::vec3 axle = Part("bike_mdl:FrontWheel")->transform().right();
    EXPECT_LT(std::fabs(axle.z), 0.5f);
    // In a tailwhip the hands stay on the bars while the frame goes round.
    Pose("tailwhip_middle", Length("tailwhip_middle") * 0.5f);
    // The grips belong to the bars, so a small distance shows that the hand did not go along with
    // the frame.
    EXPECT_LT(Dist("LeftHand", leftGrip), 0.03f);
}

TEST_F(Rig, HeldTricksReadAsThemselvesAtTheirPeak) {
    // A held trick is at its fullest where its _start clip ends, so that is the moment sampled.
    auto peak = [&](const std::string& base) { Pose(base + "_start", Length(base + "_start")); };
    peak("table");
    EXPECT_GT(Turned("Bike"), 60.0f);  // the bike laid flat
    EXPECT_LT(Dist("LeftHand", leftGrip), 0.03f);
    peak("onehandtable");
    EXPECT_GT(Turned("Bike"), 60.0f);
    // The left hand off and the right hand on is what sets this apart from the plain table above.
    EXPECT_GT(Dist("LeftHand", leftGrip), 0.25f);
    EXPECT_LT(Dist("RightHand", rightGrip), 0.03f);
    peak("onefootcan");  // one leg over the top tube
    EXPECT_GT(Dist("RightFootBall", rightPedal), 0.3f);
    // The right foot has crossed the middle plane to the left side, where z is smaller than at the
    // start.
    EXPECT_LT(Part("RightFootBall")->transform().position().z, start.z);
    // The left foot stays on its pedal here; in nofootcan, next, both are off.
    EXPECT_LT(Dist("LeftFootBall", leftPedal), 0.04f);
    peak("nofootcan");
    EXPECT_GT(Dist("RightFootBall", rightPedal), 0.3f);
    EXPECT_GT(Dist("LeftFootBall", leftPedal), 0.3f);
    peak("nothing");  // hands and feet off
    for (auto [part, target] : {std::pair{"LeftHand", leftGrip}, {"RightHand", rightGrip}})
        EXPECT_GT(Dist(part, target), 0.3f) << part;
    for (auto [part, target] : {std::pair{"LeftFootBall", leftPedal}, {"RightFootBall", rightPedal}})
        EXPECT_GT(Dist(part, target), 0.3f) << part;
    peak("supermanseat");  // stretched off the back
    EXPECT_LT(Moved("HipControl").x, -0.3f);
    EXPECT_GT(Moved("HipControl").y, 0.1f);
    EXPECT_GT(Dist("LeftFootBall", leftPedal), 0.5f);
    peak("xup");  // bars half a turn round, arms crossed onto them
    EXPECT_GT(Turned("bike_mdl:Bars"), 165.0f);
    EXPECT_LT(Dist("LeftHand", leftGrip), 0.15f);  // on the bar, inside the grip
    // Left is normally negative z, so the left hand at +0.08 and the right at -0.08 means the arms
    // are crossed.
    EXPECT_GT(Part("LeftHand")->transform().position().z, start.z + 0.08f);
    EXPECT_LT(Part("RightHand")->transform().position().z, start.z - 0.08f);
    peak("turndown");  // bars turned down, the bike rolled
    EXPECT_GT(Turned("bike_mdl:Bars"), 45.0f);
    EXPECT_GT(Turned("Bike"), 30.0f);
    peak("suicide");  // hands behind the back
    // Smaller x is further back, so the hand is behind the hip.
    EXPECT_LT(Part("LeftHand")->transform().position().x, Part("HipControl")->transform().position().x);
    peak("cliffhanger");  // hands off, feet on the bars
    // The foot is measured against the grip instead of the pedal, since it stands on the bars.
    EXPECT_LT(Dist("LeftFootBall", leftGrip), 0.12f);
    EXPECT_GT(Dist("LeftHand", leftGrip), 0.4f);
}

TEST_F(Rig, LooksAndPaintsSwapMaterialsByName) {
    // Takes the top tube's material as the sample for the bike's paint, and gives an empty pointer
    // if there is no such part.
    auto paintOf = [&]() {
        for (auto* r : Part("Bike")->GetComponentsInChildren<MeshRenderer>())
            if (r->gameObject().name == "bike_mdl:TopTube") return r->sharedMaterial();
        return std::shared_ptr<Material>();
    };
    ASSERT_TRUE(paintOf());
    EXPECT_EQ(paintOf()->name, "Bike texs/bike_mat_1");
    dirtline::ApplyBikePaint(*player, 10);
    EXPECT_EQ(paintOf()->name, "Bike texs/bike_mat_10");
    // A paint number of 11 is ignored and the paint set before it stays.
    dirtline::ApplyBikePaint(*player, 11);
    EXPECT_EQ(paintOf()->name, "Bike texs/bike_mat_10");

    auto shirt = [&]() {
        for (auto* r : Part("Rider")->GetComponentsInChildren<MeshRenderer>())
            if (r->gameObject().name == "Torso") return r->sharedMaterial()->color();
        return glm::vec4(-1);
    };
    glm::vec4 first = shirt();
    // The rig as built counts as the first look, so the loop starts at 2.
    std::vector<glm::vec4> seen{first};
    for (int look = 2; look <= dirtline::kRiderLooks; ++look) {
        dirtline::ApplyRiderLook(*player, look);
        // Compares with the colours of all looks so far, not just the previous one, so two looks
        // cannot share a shirt.
        for (const auto& s : seen) EXPECT_NE(shirt(), s) << "look " << look;
        seen.push_back(shirt());
    }
    // Asking for look 7 has to leave the shirt as the last look of the loop set it.
    dirtline::ApplyRiderLook(*player, 7);
    EXPECT_EQ(shirt(), seen.back());
}
