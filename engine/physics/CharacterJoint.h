#pragma once
// A ball joint with limits, for ragdoll limbs: twist about `axis` between lowTwistLimit and
// highTwistLimit, swing about swingAxis within ±swing1Limit, and about the third axis
// (axis × swingAxis) within ±swing2Limit. Angles in degrees.
#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint : public Joint {
public:
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    SoftJointLimit lowTwistLimit{-20.0f};
    SoftJointLimit highTwistLimit{70.0f};
    SoftJointLimit swing1Limit{40.0f};
    SoftJointLimit swing2Limit{40.0f};

    btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                        const btTransform& frameB) const override;
    glm::vec3 secondaryAxis() const override { return swingAxis; }
};

}  // namespace engine
