#pragma once
// A fixed step cut into Bullet substeps: how many (from how fast the awake bodies fall), and the
// substeps themselves, with the step's forces put back before each and kinematic bodies moved a
// share of their way in each.
#include <vector>

#include "engine/physics/PhysicsContacts.h"

namespace engine {

class PhysicsWorld::Stepper {
public:
    Stepper(State& state, Contacts& contacts);
    Stepper(const Stepper&) = delete;
    Stepper& operator=(const Stepper&) = delete;

    struct KinematicWay {
        btRigidBody* body;
        btTransform from, to;
    };
    std::vector<KinematicWay> kinematicWays;
    int lastSubsteps = 1;

    // Bullet steps n times by dt / n. Bullet clears the forces after each of its steps, so the
    // forces of this step are put back before every later substep; a kinematic body is moved
    // a share of its way before each, so it pushes with the speed of its motion throughout.
    //
    // Substeps for this step: enough that no point of an awake body falls more than
    // kFallPerSubstep in one (its centre's fall plus what its turning adds), from `least` to
    // `most`.
    int SubstepsFor(float dt, int least, int most) const;

    void Step(float dt, int least, int most);

private:
    btDiscreteDynamicsWorld& world;
    const glm::vec3& gravity;
    std::map<uint32_t, std::unique_ptr<BodyRec>>& bodies;
    Contacts& contacts;
};

}  // namespace engine
