#include "engine/physics/PhysicsStepper.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How far a body may fall in one substep: a body falling faster gets more substeps, so it
// never sinks far into what it lands on before its contacts are solved. A shallower sink also
// means a smaller push back out of the ground (a speed of depth × erp / step that the body
// keeps), which at a landing is a few tenths of a metre per second: cutting finer changes the
// ride by that much.
constexpr float kFallPerSubstep = 0.03f;
// How far any point of a body may travel in one substep. A wheel running fast into ground that
// rises under it (a kink, the foot of a transition, a landing slope met at speed) sinks by about
// the way it travels in a substep times the sine of the rise, however little it falls.
constexpr float kTravelPerSubstep = 0.25f;
constexpr float kErp = 0.2f;  // Bullet's error reduction per step of 0.02 s
// Deeper than this, a contact is pushed out by moving the body, not by giving it a speed it
// keeps: a landing caught a few centimetres deep would otherwise leave the ground with a push
// of about 10 m/s per metre of depth (a dropped ball bounces, a wheel hops), and how deep a
// contact is caught depends on how the step was cut.
constexpr float kKeptPushDepth = 0.005f;
}  // namespace

PhysicsWorld::Stepper::Stepper(State& s, Contacts& c)
    : world(s.world), gravity(s.gravity), bodies(s.bodies), contacts(c) {
    world.getSolverInfo().m_splitImpulsePenetrationThreshold = -kKeptPushDepth;
}

int PhysicsWorld::Stepper::SubstepsFor(float dt, int least, int most) const {
    least = std::max(least, 1);
    most = std::max(most, least);
    const float g = glm::length(gravity);
    if (most <= least || !(g > 0.0f)) return most;
    const btVector3 down = ToBt(gravity / g);
    float fastest = 0.0f;
    float travel = 0.0f;
    for (const auto& [id, b] : bodies) {
        if (!b->inWorld || !b->body->isActive() || !b->rb || b->rb->isKinematic) continue;
        // The body's lowest point may fall faster than its centre while it turns.
        btVector3 centre;
        btScalar reach = 0.0f;
        b->body->getCollisionShape()->getBoundingSphere(centre, reach);
        // Gravity keeps pulling through the step: what the point falls at by its end counts.
        const float fall =
            b->body->getLinearVelocity().dot(down) + b->body->getAngularVelocity().length() * reach + g * dt;
        fastest = std::max(fastest, fall);
        const float speed = b->body->getLinearVelocity().length() + b->body->getAngularVelocity().length() * reach;
        travel = std::max(travel, speed);
    }
    const int n = static_cast<int>(
        std::max(std::ceil(fastest * dt / kFallPerSubstep), std::ceil(travel * dt / kTravelPerSubstep)));
    return std::clamp(n, least, most);
}

void PhysicsWorld::Stepper::Step(float dt, int least, int most) {
    const int n = SubstepsFor(dt, least, most);
    lastSubsteps = n;
    // Shallow penetrations are pushed out by a speed of depth × erp / step; over n substeps
    // that speed would be n times as large (a landing would bounce), so each substep
    // corrects its share and a step as a whole corrects as one step by dt does.
    world.getSolverInfo().m_erp = kErp / static_cast<float>(n);
    contacts.ClearTouches();
    if (n <= 1) {
        world.stepSimulation(dt, 0);
        contacts.GatherTouches(0);
        return;
    }
    const float h = dt / static_cast<float>(n);
    kinematicWays.clear();
    for (auto& [id, b] : bodies) {
        if (!b->inWorld || !Alive(b->rb) || !b->rb->isKinematic) continue;
        const btTransform& from = b->body->getInterpolationWorldTransform();
        const btTransform& to = b->body->getWorldTransform();
        if (!SameBits(from, to)) kinematicWays.push_back({b->body.get(), from, to});
    }
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            for (auto& [id, b] : bodies) {
                if (!b->inWorld || !Alive(b->rb) || b->rb->isKinematic) continue;
                if (!b->stepForce.isZero()) b->body->applyCentralForce(b->stepForce);
                if (!b->stepTorque.isZero()) b->body->applyTorque(b->stepTorque);
            }
        const float share = static_cast<float>(i + 1) / static_cast<float>(n);
        for (const KinematicWay& k : kinematicWays) {
            btTransform t;
            t.setOrigin(k.from.getOrigin().lerp(k.to.getOrigin(), share));
            t.setRotation(k.from.getRotation().slerp(k.to.getRotation(), share));
            k.body->setWorldTransform(i + 1 == n ? k.to : t);
        }
        world.stepSimulation(h, 0);
        contacts.GatherTouches(i);
    }
}

}  // namespace engine
