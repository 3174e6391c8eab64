#pragma once
// A touch area: a box on an interface object that the UI camera hit-tests touches and the
// mouse against. It follows the rectangle of the widget on its object unless told otherwise.
// Disabling the component switches the area off.
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

class UIBoxCollider : public Component {
public:
    bool matchWidget = true;       // use the widget's rectangle when the object has one
    glm::vec3 center{0.0f};        // otherwise this box, in local units
    glm::vec3 size{100.0f, 100.0f, 0.0f};
    // The box in local units: x0, y0, x1, y1.
    glm::vec4 localBox() const;
    // The inverse of the area's place in its root (toRoot), kept while that place stays the
    // same to the bit: a still interface is gathered every frame while a panel is up.
    const glm::mat4& FromRoot(const glm::mat4& toRoot) const;

private:
    mutable bool haveInverse_ = false;
    mutable glm::mat4 invertedFrom_{1.0f};
    mutable glm::mat4 inverse_{1.0f};
};

}  // namespace engine
