#pragma once
// Turns about `axis` only; with useLimits, between limits.min and limits.max (degrees).
#include "engine/physics/Joint.h"

namespace engine {

struct JointLimits {
    float min = 0.0f;
    float max = 0.0f;
    float bounciness = 0.0f;
};

class HingeJoint : public Joint {
public:
    bool useLimits = false;
    JointLimits limits;

    btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                        const btTransform& frameB) const override;
};

}  // namespace engine
