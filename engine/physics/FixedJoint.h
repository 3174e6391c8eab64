#pragma once
// Holds the two bodies in the relative pose they have when the joint is made.
#include "engine/physics/Joint.h"

namespace engine {

class FixedJoint : public Joint {
public:
    btTypedConstraint* CreateConstraint(btRigidBody& a, btRigidBody& b, const btTransform& frameA,
                                        const btTransform& frameB) const override;
};

}  // namespace engine
